/*
 * Checks the tree of timed scopes and the text report made from it. A fake clock replaces the real
 * one, so a test decides how long each scope lasts and can compare the report exactly. A scope
 * starts when constructed and stops when destroyed, and its time goes to a node under the scope
 * that encloses it. The tree, the clock, the on/off switch and the engine's hooks outlive a single
 * test, so they must be put back after use.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <sstream>
#include <string>
#include <thread>

#include "core/Clock.h"
#include "core/Profiler.h"
#include "core/Stopwatch.h"
#include "core/support/CoreTestEnv.h"
#include "engine/app/NimbAppBase.h"
#include "engine/base/ProfileScope.h"

using namespace zorel;

namespace {

// A clock that moves only when the test moves it; one tick is a millisecond.
uint64_t fake_now = 0;
// A plain function, because the profiler takes its clock as a function pointer.
uint64_t fake_ticks() { return fake_now; }

// Scope names in one array, so that their addresses (the order of sibling nodes) rise in
// the order written here.
const char names[] = "warm\0MainThread\0load\0get_pixel";
// The offsets below count the terminating zeros: "warm" takes 5 bytes, so the next name starts at
// 5, and that one takes 11, so "load" starts at 16.
const char* const warm = names;
const char* const main_thread = names + 5;
const char* const load = names + 16;
const char* const get_pixel = names + 21;

class Profiler : public ::testing::Test {
 protected:
  // The tree is reset before each test, so the next scope repeats the cost measurement. With 1000
  // ticks a second, one tick is a millisecond.
  void SetUp() override {
    reset_profiler();
    fake_now = 0;
    set_profile_clock(&fake_ticks, 1000);
  }
  // Profiling is switched on again because a test that stopped halfway may have left it off.
  // Passing a null clock removes the fake one, which would otherwise stay installed for later
  // tests.
  void TearDown() override {
    set_profiling(true);
    reset_profiler();
    set_profile_clock(nullptr, 0);
  }
  static std::string report(float threshold = 0) {
    std::ostringstream out;
    write_profile_report(out, threshold);
    return out.str();
  }
  // The first scope of a run measures the cost of scopes under itself; keep that aside.
  static void warm_up() { ProfileScope scope(warm); }
  // The zeros hold only while the fake clock stands still during the measurement.
  static const char* warm_lines() {
    return "  warm: 0.00%[0.00]. time: 0.00. n: 1. average: 0.00\n"
           "    one_profile_time_measure: 0.00%. time: 0.00. n: 100. average: 0.00\n";
  }
};

}  // namespace

TEST_F(Profiler, ReportOfNestedScopesWithARunningRoot) {
  warm_up();
  ProfileScope root(main_thread);
  fake_now += 100;
  {
    ProfileScope a(load);
    fake_now += 300;
  }
  {
    ProfileScope a(load);
    fake_now += 100;
  }
  fake_now = 1000;
  // The root is still open, so the report has to include its time so far. The number in brackets
  // is the share spent in child scopes: load took 300 + 100 of 1000 ticks, hence 40.00. Total
  // times are in seconds, averages in milliseconds, and a node without children has no brackets.
  EXPECT_EQ(report(), std::string("Time lost on profile: 0\n"
                                  "all: 100.00%[100.00]. time: 1.00\n") +
                          warm_lines() +
                          "  MainThread: 100.00%[40.00]. time: 1.00. n: 1. average: 1000.00\n"
                          "    load: 40.00%. time: 0.40. n: 2. average: 200.00\n");
  // The running root goes on after its checkpoint.
  fake_now = 1500;
  // The root now totals 1500 while load stays at 400, which gives 26.67. Its count is still 1, so
  // reporting on a running scope does not count as another call.
  std::string again = report();
  EXPECT_NE(again.find("  MainThread: 100.00%[26.67]. time: 1.50. n: 1. average: 1500.00\n"), std::string::npos)
      << again;
}

TEST_F(Profiler, TheFirstScopeCarriesTheCostMeasurement) {
  {
    ProfileScope first(main_thread);
    fake_now += 10;
  }
  // Without a warm-up the measuring scopes hang under this scope, so it has brackets although the
  // test opened nothing inside it.
  EXPECT_EQ(report(), "Time lost on profile: 0\n"
                      "all: 100.00%[100.00]. time: 0.01\n"
                      "  MainThread: 100.00%[0.00]. time: 0.01. n: 1. average: 10.00\n"
                      "    one_profile_time_measure: 0.00%. time: 0.00. n: 100. average: 0.00\n");
}

// A total of zero must give zero percentages, not a division by zero.
TEST_F(Profiler, NothingMeasuredPrintsZeros) {
  warm_up();
  EXPECT_EQ(report(), std::string("Time lost on profile: 0\n"
                                  "all: 0.00%[0.00]. time: 0.00\n") +
                          warm_lines());
}

TEST_F(Profiler, ARootLevelScopeIsFiledAtTheTopButCountsInItsEncloser) {
  warm_up();
  {
    ProfileScope outer(main_thread);
    fake_now += 200;
    {
      // The last argument files the scope at the top level, wherever it is opened.
      ProfileScope pixel(get_pixel, false, true);
      fake_now += 200;
    }
  }
  // The clock ran for 400 ticks but the total is 600: the 200 ticks of get_pixel are counted in
  // its own node and again in MainThread, which encloses it. MainThread has 400 / 600 = 66.67% and
  // no brackets, since it has no child node.
  EXPECT_EQ(report(), std::string("Time lost on profile: 0\n"
                                  "all: 100.00%[100.00]. time: 0.60\n") +
                          "  warm: 0.00%[0.00]. time: 0.00. n: 1. average: 0.00\n"
                          "    one_profile_time_measure: 0.00%. time: 0.00. n: 100. average: 0.00\n"
                          "  MainThread: 66.67%. time: 0.40. n: 1. average: 400.00\n"
                          "  get_pixel: 33.33%. time: 0.20. n: 1. average: 200.00\n");
}

// Nodes are told apart by the address of the name, not its characters. A scope name therefore
// needs one stable address, or its times are split over several lines of the report. Here 1 and 3
// ticks give 25% and 75%.
TEST_F(Profiler, SameCharactersAtAnotherAddressMakeAnotherNode) {
  warm_up();
  static const char copies[] = "load\0load";
  {
    ProfileScope a(copies);
    fake_now += 1;
  }
  {
    ProfileScope b(copies + 5);
    fake_now += 3;
  }
  std::string text = report();
  EXPECT_NE(text.find("  load: 25.00%. time: 0.00. n: 1. average: 1.00\n"
                      "  load: 75.00%. time: 0.00. n: 1. average: 3.00\n"),
            std::string::npos)
      << text;
}

TEST_F(Profiler, RestartingAndStoppingTwiceChangeNothing) {
  warm_up();
  {
    ProfileScope scope(load);
    fake_now += 50;
    // The clock is already running, so this must not move the starting point: the scope ends with
    // 50 + 50 = 100 ticks.
    scope.start();
    EXPECT_TRUE(scope.running());
    fake_now += 50;
    EXPECT_EQ(scope.stop(), 0u);
    fake_now += 500;
    // The 500 ticks since the first stop are not added, and neither this call nor the destructor
    // raises the count.
    EXPECT_EQ(scope.stop(), 0u);
    EXPECT_FALSE(scope.running());
  }
  EXPECT_NE(report().find("  load: 100.00%. time: 0.10. n: 1. average: 100.00\n"), std::string::npos);
}

TEST_F(Profiler, ThresholdLeavesOutSmallNodesWithTheirSubtrees) {
  warm_up();
  {
    ProfileScope outer(main_thread);
    fake_now += 900;
    // Declared after outer, so it is destroyed first and closes while its parent is still running.
    ProfileScope inner(load);
    fake_now += 100;
  }
  // load has 10% of the total and falls below 50, but the 10.00 in brackets still includes it. The
  // warm node goes too, together with its measuring child.
  EXPECT_EQ(report(50), "Time lost on profile: 0\n"
                        "all: 100.00%[100.00]. time: 1.00\n"
                        "  MainThread: 100.00%[10.00]. time: 1.00. n: 1. average: 1000.00\n");
}

TEST_F(Profiler, EveryThreadGetsItsOwnTree) {
  warm_up();
  std::thread worker([] {
    ProfileScope scope(load);
    fake_now += 0;
  });
  // The join comes before the report, so the worker's tree must outlive its thread.
  worker.join();
  std::string text = report();
  EXPECT_EQ(text.find("Time lost on profile"), 0u);
  size_t second = text.find("Time lost on profile", 1);
  // Must stop the test here: substr would throw if the second heading were missing.
  ASSERT_NE(second, std::string::npos);
  // The worker's tree has no measuring node, so the cost found on the main thread is not measured
  // again per thread.
  EXPECT_EQ(text.substr(second), "Time lost on profile: 0\n"
                                 "all: 0.00%[0.00]. time: 0.00\n"
                                 "  load: 0.00%. time: 0.00. n: 1. average: 0.00\n");
}

TEST_F(Profiler, TheCostOfProfilingIsTakenOutOfTheTotals) {
  // Every clock read advances the clock by one tick.
  set_profile_clock([] { return ++fake_now; }, 1000);
  {
    // The scope does nothing, so whatever it measures is the profiler's own clock reading.
    ProfileScope scope(main_thread);
  }
  std::string text = report();
  // Each of the 100 measuring scopes reads the clock 7 times: its node is charged 3 ticks
  // and measures 2, so the cost per scope is (701 - 300) / 100 = 4 ticks. The root's start
  // spans the measurement: it is charged 703 + 4 and its stop 2. It measures 2 ticks, which
  // its child's cost of 300 takes back to 0; the time lost is 709 + 300 ticks.
  EXPECT_EQ(text, "Time lost on profile: 1.009\n"
                  "all: 0.00%[0.00]. time: 0.00\n"
                  "  MainThread: 0.00%[0.00]. time: 0.00. n: 1. average: 0.00\n"
                  "    one_profile_time_measure: 0.00%. time: 0.20. n: 100. average: 2.00\n");
}

TEST_F(Profiler, WritesProfileLogInTheCurrentFolder) {
  warm_up();
  coretest::TempFolder folder;
  std::string old = std::filesystem::current_path().string();
  std::filesystem::current_path(folder.path);
  // The old content is longer than the report, so text left over at the end would show a file that
  // was not cut to its new length.
  coretest::write_file("profile.log", "an older report that is longer than the new one\n\n\n\n");
  write_profile_report(0);
  // Go back before the checks, so that a failure cannot leave later tests in the temporary folder.
  std::filesystem::current_path(old);
  // The clock has not moved since the file was written, so a second report gives the same text.
  EXPECT_EQ(coretest::read_file(folder / "profile.log"), report());
}

// ---- clock and stopwatch ----

TEST(Clock, TheMonotonicCounterServesWithoutACycleCounter) {
  EXPECT_FALSE(clock_calibration().uses_time_stamp_counter);
  EXPECT_EQ(static_cast<int64_t>(profile_tick_frequency()), Stopwatch::frequency());
  EXPECT_EQ(cached_profile_tick_frequency(), cached_profile_tick_frequency());
  // The two reads happen in the order written. They may fall within one tick, so equal values are
  // allowed.
  uint64_t a = profile_ticks(), b = profile_ticks();
  EXPECT_LE(a, b);
}


// ---- the engine's scopes ----

TEST_F(Profiler, EngineScopesNestInTheProfilersTree) {
  warm_up();
  {
    ProfileScope root(main_thread);
    fake_now += 100;
    {
      Nimb::ProfileScope engine("D3DInterface::Flush()");
      fake_now += 250;
    }
  }
  std::string text = report();
  EXPECT_NE(text.find("  MainThread: 100.00%[71.43]. time: 0.35. n: 1. average: 350.00\n"
                      "    D3DInterface::Flush(): 71.43%. time: 0.25. n: 1. average: 250.00\n"),
            std::string::npos)
      << text;
}

TEST_F(Profiler, WithoutHooksTheEngineRecordsNothing) {
  warm_up();
  // The hooks are global, so they are installed again below before the first check. A failure then
  // cannot leave the engine unmeasured for later tests.
  Nimb::SetProfilerHooks(nullptr);
  {
    Nimb::ProfileScope engine("RTImage:Create");
    fake_now += 10;
  }
  install_engine_profile_hooks();
  EXPECT_EQ(report().find("RTImage:Create"), std::string::npos);
  // Installed again, the next scope counts.
  {
    Nimb::ProfileScope engine("RTImage:Create");
    fake_now += 10;
  }
  EXPECT_NE(report().find("  RTImage:Create: "), std::string::npos);
}

TEST_F(Profiler, TheMainLoopsScopesAreNamedInTheReport) {
  coretest::fs::path home = coretest::make_temp_folder("gv_profile_app_");
  // Copied into a string at once, because setenv may invalidate the pointer that getenv returned.
  std::string oldHome = std::getenv("HOME") ? std::getenv("HOME") : "";
  // HOME points at the temporary folder for as long as the app lives, and goes back after the app
  // is destroyed.
  setenv("HOME", home.c_str(), 1);
  {
    Nimb::NimbAppBase app;
    app.mNoSoundNeeded = true;
    app.DoUpdateFrames();
    app.ProcessSafeDeleteList();
  }
  setenv("HOME", oldHome.c_str(), 1);
  std::error_code ec;
  coretest::fs::remove_all(home, ec);
  std::string text = report();
  // The line break and exactly two spaces in the search text require the scope to stand at the top
  // level of the tree.
  EXPECT_NE(text.find("\n  UpdateFrames(): "), std::string::npos) << text;
  EXPECT_NE(text.find("\n  NimbAppBase::ProcessSafeDeleteList: "), std::string::npos) << text;
}

// ---- profiling switched off ----

namespace {
int clock_reads = 0;
// Counts its calls, so a test can show that the clock was not read at all, which a report of zero
// time would not prove.
uint64_t counted_ticks() {
  ++clock_reads;
  return fake_now;
}
}  // namespace

TEST_F(Profiler, SwitchedOffScopesReadNoClockAndAddNoNode) {
  warm_up();
  set_profile_clock(&counted_ticks, 1000);
  set_profiling(false);
  // Set to zero after the clock and the switch are changed, so only reads made by the scopes below
  // count.
  clock_reads = 0;
  {
    ProfileScope root(main_thread);
    ProfileScope engine_parent(load);
    Nimb::ProfileScope engine("D3DInterface::Flush()");
    fake_now += 10;
    EXPECT_FALSE(root.running());
    EXPECT_EQ(root.stop(), 0u);
    EXPECT_EQ(root.checkpoint(), 0u);
  }
  // Checked after the block, so the destructors of the three scopes are covered too.
  EXPECT_EQ(clock_reads, 0);
  set_profiling(true);
  EXPECT_EQ(report(), std::string("Time lost on profile: 0\n"
                                  "all: 0.00%[0.00]. time: 0.00\n") +
                          warm_lines());
  // Switched on again, the profiler's and the engine's scopes count.
  {
    ProfileScope root(main_thread);
    Nimb::ProfileScope engine("D3DInterface::Flush()");
    fake_now += 10;
  }
  const std::string text = report();
  EXPECT_NE(text.find("  MainThread: "), std::string::npos) << text;
  // Four spaces place the engine's scope under MainThread, so nesting works again after the
  // switch.
  EXPECT_NE(text.find("    D3DInterface::Flush(): "), std::string::npos) << text;
}

// Switching off affects scopes that start later. One already running must still close, or its node
// would stay open: its 40 ticks show up as 0.04 seconds and one call.
TEST_F(Profiler, AScopeRunningWhenSwitchedOffClosesWithItsTime) {
  warm_up();
  {
    ProfileScope root(main_thread);
    set_profiling(false);
    fake_now += 40;
  }
  set_profiling(true);
  EXPECT_NE(report().find("  MainThread: 100.00%. time: 0.04. n: 1. average: 40.00\n"), std::string::npos) << report();
}
