/*
 * Checks the log from the entry down to the file: how prefixes and continuation lines are laid
 * out, how files are named and rotated, and which entries the settings let through. Layout tests
 * use either a private OwnLog or the default log watched through a LogTail. The gate and the
 * defaults are shared by the whole process, so a test that changes them has to put them back. The
 * last part feeds settings text to a LogSettingsTable and probes the resulting limits.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <sys/resource.h>

#include <climits>
#include <csignal>
#include <cstdlib>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "core/Log.h"
#include "core/support/CoreTestEnv.h"

using namespace zorel;

namespace {

// A log stream of its own over a file in a temporary folder.
struct OwnLog {
  // The order of these members matters: path needs folder, and stream needs buffer and path.
  // Destruction runs in reverse, so the stream goes before its buffer and the folder goes last.
  coretest::TempFolder folder;
  std::string path = folder / "own.log";
  LogFileBuf buffer;
  LogStream stream{&buffer, path.c_str(), open_mode::trunc};
  // Reads the file from disk, so text still held in the buffer is not seen; flush before calling
  // this.
  std::string text() { return coretest::read_file(path); }
};

// Saves and restores the process-wide gate and defaults around a test.
struct SettingsGuard {
  LogSettings global = log_settings().global();
  LogSettings defaults = log_settings().defaults();
  // Runs on every way out of the test, including a failed ASSERT. Records of named channels are
  // not covered.
  ~SettingsGuard() {
    log_settings().global() = global;
    log_settings().defaults() = defaults;
  }
};

}  // namespace

// A flush in the middle does not end the entry, so " still second" continues its line. Only a new
// line inside the entry gets the indent, here 12 blanks for "[] warning: ", and only a new entry
// gets the prefix.
TEST(LogLayout, ContinuationLinesAreIndentedByThePrefixWidth) {
  OwnLog log;
  LogCategory channel(log.stream, log_flag_warning);
  channel.entry() << "first\nsecond" << std::flush << " still second\nthird" << std::endl;
  channel.entry() << "next entry" << std::endl;
  const std::string pad(std::string("[] warning: ").size(), ' ');
  EXPECT_EQ(log.text(), "[] warning: first\n" + pad + "second still second\n" + pad + "third\n" +
                            "[] warning: next entry\n");
}

TEST(LogLayout, DefaultChannelsHaveEmptyBracketsAndTheirLevelWord) {
  coretest::LogTail tail;
  default_error_log().entry() << "e" << std::endl;
  default_warning_log().entry() << "w" << std::endl;
  default_info_log().entry() << "i" << std::endl;
  EXPECT_EQ(tail.text(), "[] error: e\n[] warning: w\n[] i\n");
}

// named_entry puts its own name in the brackets for that one entry, although the channel it is
// called on has none.
TEST(LogLayout, NamedChannelsAndNamedEntries) {
  coretest::LogTail tail;
  LogCategory channel("LumoraWrapper.PathManager", log_flag_info);
  channel.entry() << "path" << std::endl;
  log_write(io_error_log(), "broken") << std::endl;
  default_info_log().named_entry("animationA3d", 0) << "cached" << std::endl;
  EXPECT_EQ(tail.text(), "[LumoraWrapper.PathManager] path\n[zorel.io] error: broken\n[animationA3d] cached\n");
}

// The pending text goes out before the other prefix, which keeps the order of the entries. No line
// break is inserted, so both end up on one line.
TEST(LogLayout, TextOfAnotherChannelIsWrittenUnderItsOwnPrefix) {
  OwnLog log;
  LogCategory errors(log.stream, log_flag_error);
  LogCategory infos(log.stream, log_flag_info);
  errors.entry() << "half";  // no flush: still buffered when the next entry begins
  infos.entry() << "other" << std::endl;
  EXPECT_EQ(log.text(), "[] error: half[] other\n");
}

// A null file name leaves the stream without a file: writing to it is allowed, and it simply
// reports fail().
TEST(LogLayout, AStreamWithoutFileNameWritesNothing) {
  LogFileBuf buffer;
  LogStream stream(&buffer, nullptr, open_mode::out);
  LogCategory trace(stream, log_flag_info);
  trace.entry() << "<object tag=\"x\">" << std::endl;
  EXPECT_TRUE(buffer.file_name().empty());
  EXPECT_TRUE(buffer.opened_path().empty());
  EXPECT_TRUE(stream.fail());
}

// These names follow the executable, so renaming the test program changes the expected strings.
TEST(LogFile, NamedAfterTheProgram) {
  EXPECT_STREQ(log_file_name(), "test_core.log");
  EXPECT_STREQ(log_ini_file_name(), "test_core.log.ini");
}

// The previous log takes the place of any older game.prev.log, so a single earlier run is kept.
// Without the move, trunc would wipe "old run".
TEST(LogFile, AnExistingLogIsMovedAsideFirst) {
  coretest::TempFolder folder;
  coretest::write_file(folder / "game.log", "old run\n");
  coretest::write_file(folder / "game.prev.log", "older run\n");
  {
    LogFileBuf buffer;
    LogStream stream(&buffer, (folder / "game.log").c_str(), open_mode::trunc);
    LogCategory channel(stream, log_flag_info);
    channel.entry() << "new run" << std::endl;
  }
  EXPECT_EQ(coretest::read_file(folder / "game.log"), "[] new run\n");
  EXPECT_EQ(coretest::read_file(folder / "game.prev.log"), "old run\n");
}

// A full disk: the default log's writes fail, and the file layer reports that failure on a
// channel of the same log. The log must go quiet and say so once, not write about its own
// failure until the stack runs out.
TEST(LogFileDeathTest, ADefaultLogThatCannotWriteGoesQuietAndSaysSoOnce) {
  // The threadsafe style starts the test program afresh for the child, so the signal setting and
  // the size limit below do not touch the other tests.
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  auto fill_a_small_disk = [] {
    // By default SIGXFSZ kills a process that writes past its file size limit. When it is ignored,
    // the write returns an error instead, which is what a full disk looks like to the log.
    std::signal(SIGXFSZ, SIG_IGN);
    // Each entry takes 3 + 200 + 1 = 204 bytes, so 65536 bytes are used up after about 321 of the
    // 2000 entries, and the rest run against a log that cannot write.
    rlimit limit{64 * 1024, 64 * 1024};
    setrlimit(RLIMIT_FSIZE, &limit);
    std::string line(200, 'x');
    // Information only: errors also go to the terminal, whose captured copy is a file too.
    for (int i = 0; i < 2000; ++i) default_info_log().entry() << line << std::endl;
    // Getting here with code 0 shows that the failing writes neither crashed the process nor
    // recursed without end.
    std::exit(0);
  };
  auto said_once = [](const std::string& err) {
    size_t first = err.find("cannot be written");
    return first != std::string::npos && err.find("run.log") != std::string::npos &&
           err.find("cannot be written", first + 1) == std::string::npos;
  };
  EXPECT_EXIT(fill_a_small_disk(), ::testing::ExitedWithCode(0), ::testing::Truly(said_once));
}

TEST(LogThreads, EntriesOfTwoThreadsNeverInterleave) {
  OwnLog log;
  LogCategory channel(log.stream, log_flag_info);
  auto writer = [&](char who) {
    for (int i = 0; i < 200; ++i) {
      // The entry is a named variable so that it lives through the yield. The other thread must
      // wait until it is destroyed, not just until the next flush.
      LogEntry entry = channel.entry();
      entry << who << i << " a" << std::flush;
      std::this_thread::yield();
      entry << "\n" << who << i << " b" << std::endl;
    }
  };
  std::thread a(writer, 'A'), b(writer, 'B');
  a.join();
  b.join();
  std::istringstream lines(log.text());
  std::string first, second;
  int entries = 0;
  while (std::getline(lines, first) && std::getline(lines, second)) {
    ASSERT_EQ(first.substr(0, 3), "[] ");
    // Cuts the id out between "[] " and " a": "[] A17 a" has 8 characters, so 8 - 5 = 3 are taken
    // from position 3, giving "A17".
    std::string id = first.substr(3, first.size() - 5);
    ASSERT_EQ(first.substr(first.size() - 2), " a");
    ASSERT_EQ(second, "   " + id + " b");
    ++entries;
  }
  // Two threads with 200 entries each. The count also catches entries lost at the end, which the
  // loop alone would not notice.
  EXPECT_EQ(entries, 400);
}

TEST(LogConfigure, DisablingStopsEveryEntryOfValueZeroOrMore) {
  SettingsGuard guard;
  coretest::LogTail tail;
  // The value is INT_MIN + 1, and a negative argument stands for the same "below" limit as in the
  // settings: the highest value still allowed becomes INT_MIN. An ordinary entry has value 0 and
  // is refused.
  configure_logs(log_flag_error | log_flag_warning | log_flag_info, -2147483647);
  EXPECT_EQ(log_settings().global().maximum[0].load(), INT_MIN);
  EXPECT_EQ(log_settings().defaults().maximum[2].load(), INT_MIN);
  EXPECT_FALSE(default_info_log().entry());
  EXPECT_FALSE(default_error_log().make_entry(1));
  EXPECT_TRUE(default_error_log().make_entry(INT_MIN));
  // The file is off; errors and warnings of value 0 still reach the terminal, nothing else.
  testing::internal::CaptureStderr();
  exception_log().entry() << "cannot read 'broken.xml'" << std::endl;
  default_warning_log().entry() << "'odd.xml' is odd" << std::endl;
  default_info_log().entry() << "just so" << std::endl;
  default_error_log().make_entry(1) << "a trace" << std::endl;
  const std::string terminal = testing::internal::GetCapturedStderr();
  EXPECT_EQ(terminal, "[exception] error: cannot read 'broken.xml'\n[] warning: 'odd.xml' is odd\n");
  EXPECT_EQ(tail.text(), "");
}

// The argument is the first value refused, so 3 stores a maximum of 2. A later 10 would mean 9,
// which is above 2 and therefore changes nothing. The error level is not named and stays at
// INT_MAX.
TEST(LogConfigure, OnlyLowersTheLevelsNamed) {
  SettingsGuard guard;
  configure_logs(log_flag_info, 3);
  EXPECT_EQ(log_settings().global().maximum[2].load(), 2);
  EXPECT_EQ(log_settings().global().maximum[0].load(), INT_MAX);
  configure_logs(log_flag_info, 10);  // never raises
  EXPECT_EQ(log_settings().defaults().maximum[2].load(), 2);
  EXPECT_TRUE(default_info_log().make_entry(2));
  EXPECT_FALSE(default_info_log().make_entry(3));
}

TEST(LogSuspend, ASuspendedGateWritesNothing) {
  coretest::LogTail tail;
  // suspend is a counter, so each increment needs its own decrement; a missing one would silence
  // later tests. Entries made meanwhile are dropped, not kept for later.
  log_settings().global().suspend.fetch_add(1);
  default_error_log().entry() << "hidden" << std::endl;
  log_settings().global().suspend.fetch_sub(1);
  default_error_log().entry() << "shown" << std::endl;
  EXPECT_EQ(tail.text(), "[] error: shown\n");
}

// ---- the settings file ----

namespace {

struct Probe {
  const char* record;  // "!", "*" or a channel name
  int level;
  int value;
  bool passes;
};

// Asks a single record and does not combine it with the global gate. A name without a record falls
// back to the defaults, as "y" does in the table below.
bool passes(LogSettingsTable& table, const std::string& record, int level, int value) {
  LogSettings* settings = record == "!" ? &table.global() : record == "*" ? &table.defaults() : table.find(record);
  if (!settings) settings = &table.defaults();
  return settings->allows(level, value);
}

}  // namespace

// A limit of -N allows values up to N - 1, so "=-3" passes 2 and stops 3, and "-*" stops 0 but
// passes -1. A leading "-" only lowers and "+" only raises: "-5 +3" stays at 4, while "-5 =+7"
// ends at 7. A level word on its own line also holds for the setting on the next line.
TEST(LogSettingsFile, TableOfSettings) {
  struct Case {
    const char* text;
    std::vector<Probe> probes;
  } cases[] = {
      {"[zorel.io]\ninfo =-3\n",
       {{"zorel.io", 2, 3, false}, {"zorel.io", 2, 2, true}, {"zorel.io", 0, 3, true}, {"exception", 2, 3, true}}},
      {"[!]\n-*\n", {{"!", 0, 0, false}, {"!", 2, 0, false}, {"!", 2, -1, true}}},
      {"[*]\n-*\n[exception]\n=*\n", {{"exception", 0, 100, true}, {"zorel.io", 0, 0, false}, {"*", 1, 0, false}}},
      {"[zorel.io]\nerror 5\n", {{"zorel.io", 0, 1000, true}}},
      {"[a]\nwarning ; a note\n=-1\n", {{"a", 1, 1, false}, {"a", 1, 0, true}, {"a", 0, 1, true}}},
      {"[a]\nwarning // a note\n-1\n", {{"a", 1, 1, false}, {"a", 2, 1, true}}},
      {"[a]\nwarning\n#pragma x\n=-1\n", {{"a", 1, 1, false}, {"a", 0, 1, false}}},
      {"[a]\ninformation X =-1\n", {{"a", 2, 1, false}, {"a", 0, 1, false}}},
      {"[a]\n=0\n", {{"a", 0, 0, true}, {"a", 0, 1, false}}},
      {"[a]\n=x\n", {{"a", 1, 0, true}, {"a", 1, 1, false}}},
      {"[a]\n-5 +3\n", {{"a", 0, 4, true}, {"a", 0, 5, false}}},
      {"[a]\n-5 =+7\n", {{"a", 0, 7, true}, {"a", 0, 8, false}}},
      {"[a]\n=-* *\n", {{"a", 0, 1000, true}}},
      {"[ 'b\\tc' ]\n=-1\n", {{"b\tc", 0, 1, false}, {"b\tc", 0, 0, true}}},
      {"[\"q]\"]\n=-1\n", {{"q]", 0, 1, false}}},
      {"[x]\n=-5\n[*]\n=-2\n", {{"x", 0, 1, true}, {"x", 0, 2, false}}},
      {"[*]\n=-2\n[x]\n+7\n", {{"x", 0, 7, true}, {"y", 0, 2, false}}},
      {"=-1\n", {{"*", 0, 1000, true}, {"!", 0, 1000, true}}},
  };
  // Each text gets a fresh table, so cases cannot affect each other. A [*] section also lowers
  // records that already exist, as [x] shows, and a new record starts from the current defaults.
  // Settings ahead of the first section have no effect.
  for (const Case& c : cases) {
    LogSettingsTable table;
    std::istringstream in(c.text);
    EXPECT_TRUE(table.read(in).empty()) << c.text;
    for (const Probe& p : c.probes)
      EXPECT_EQ(passes(table, p.record, p.level, p.value), p.passes)
          << c.text << " [" << p.record << "] level " << p.level << " value " << p.value;
  }
}

// Line numbers in the reports start at 1. A bad line costs only itself: "=-4" still applies to a
// after the bad "+=", and "=-2" still reaches b.
TEST(LogSettingsFile, MalformedLinesAreReportedAndSkipped) {
  LogSettingsTable table;
  std::istringstream in("[a]\n+= 3\n=-4\n[broken\n[b]\n-=\n=-2\n");
  std::vector<std::string> problems = table.read(in);
  ASSERT_EQ(problems.size(), 3u);
  EXPECT_EQ(problems[0], "line 2: NOT IMPLEMENTED");
  EXPECT_EQ(problems[1], "line 4: unterminated section name");
  EXPECT_EQ(problems[2], "line 6: NOT IMPLEMENTED");
  EXPECT_FALSE(passes(table, "a", 0, 4));
  EXPECT_TRUE(passes(table, "a", 0, 3));
  EXPECT_FALSE(passes(table, "b", 0, 2));
}

// The record is shared by name while each channel keeps its own level, so "info=-3" stops value 3
// on one and not on the other. Both channels exist before the text is read, so new settings reach
// them too. The record stays in the process-wide table, so no other test should use this name.
TEST(LogSettingsFile, ChannelsShareTheRecordOfTheirName) {
  LogCategory error_channel("shared.record.test", log_flag_error);
  LogCategory info_channel("shared.record.test", log_flag_info);
  EXPECT_EQ(error_channel.level(), log_level_error);
  EXPECT_EQ(info_channel.level(), log_level_info);
  std::istringstream in("[shared.record.test]\ninfo=-3\n");
  {
    // The table belongs to the whole process, so it is changed only while holding the log's lock.
    std::lock_guard<std::recursive_mutex> lock(log_lock());
    log_settings().read(in);
  }
  EXPECT_FALSE(info_channel.make_entry(3));
  EXPECT_TRUE(error_channel.make_entry(3));
}

// When several flags are set, the most severe one decides: 6 is warning plus info and gives
// warning. No flags at all counts as info.
TEST(LogSettingsFile, LevelFromFlags) {
  EXPECT_EQ(log_level_from_flags(7), log_level_error);
  EXPECT_EQ(log_level_from_flags(6), log_level_warning);
  EXPECT_EQ(log_level_from_flags(4), log_level_info);
  EXPECT_EQ(log_level_from_flags(0), log_level_info);
}
