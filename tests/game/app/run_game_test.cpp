// The order of the start-up and shut-down steps of the game's main function, per developer
// switch, with a stand-in that writes down each step.
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "game/shell/ShellSteps.h"

namespace green_vale = zorel::green_vale;

namespace {

// Overrides the steps of a run so that they append a fixed word to log, which turns a whole run
// into a list of strings that can be compared with expected(). Steps that take a bool write a
// different word for each value, so the argument is checked along with the order. debug_switches()
// leaves no entry, so the moment it is asked for shows only through the steps that depend on it.
class RecordingSteps : public green_vale::ShellSteps {
 public:
  std::vector<std::string> log;
  // The two failure tests leave this as constructed and expect "patches" and "logs_off", so they
  // rely on DebugSwitches starting with its switches on.
  green_vale::DebugSwitches switches;
  bool throw_in_loop = false;
  bool data_found = true;

  void enable_text_property_holders() override { log.push_back("text_holders"); }
  void open_profiler_scope() override { log.push_back("profiler_open"); }
  void construct_app() override { log.push_back("app"); }
  void set_app_size_and_3d() override { log.push_back("size_3d"); }
  void init_app() override { log.push_back("init"); }
  green_vale::DebugSwitches debug_switches() override { return switches; }
  void register_xml_patches() override { log.push_back("patches"); }
  void switch_logs_off() override { log.push_back("logs_off"); }
  void set_window_icon() override { log.push_back("icon"); }
  void make_window() override { log.push_back("window"); }
  void set_data_folders() override { log.push_back("folders"); }
  void load_property_files() override { log.push_back("properties"); }
  void configure_skins() override { log.push_back("skin_setup"); }
  // The entry is written before the answer is given, so "data_check" stands in the log even when
  // false ends the start-up there.
  bool check_game_data() override {
    log.push_back("data_check");
    return data_found;
  }
  void create_skin() override { log.push_back("skin"); }
  void create_skin_and_load() override { log.push_back("skin_and_common"); }
  void create_common_skin() override { log.push_back("common_skin"); }
  void apply_options() override { log.push_back("options"); }
  void set_title() override { log.push_back("title"); }
  void init_sw_draw_table() override { log.push_back("sw_table"); }
  void create_session() override { log.push_back("session"); }
  void push_first_screen(bool logo) override { log.push_back(logo ? "logo" : "main_menu"); }
  void start_menu_music() override { log.push_back("music"); }
  void make_difficulty_current() override { log.push_back("difficulty"); }
  void run_main_loop() override {
    // Logged before the throw, so a failing loop still shows that it was entered. The exception's
    // text comes back through report_error as "report broken".
    log.push_back("loop");
    if (throw_in_loop) throw std::runtime_error("broken");
  }
  void drop_difficulty() override { log.push_back("no_difficulty"); }
  void report_error(const std::exception& error) override { log.push_back(std::string("report ") + error.what()); }
  void clear_a3d_caches() override { log.push_back("a3d_clear"); }
  void delete_front_end_screens() override { log.push_back("screens_gone"); }
  void save_full_screen_option() override { log.push_back("save_full_screen"); }
  void clear_image_cache() override { log.push_back("cache_clear"); }
  void save_text_file() override { log.push_back("save_texts"); }
  void write_profile_report() override { log.push_back("profile_report"); }
  void destroy_session(bool save) override { log.push_back(save ? "session_saved_gone" : "session_gone_unsaved"); }
  void destroy_app() override { log.push_back("app_gone"); }
  void close_profiler_scope() override { log.push_back("profiler_close"); }
};

using Steps = std::vector<std::string>;

// Builds the log of a run whose data is found. With all four arguments false there is no "patches"
// or "logs_off", the start uses "skin_and_common" and "main_menu", and the shut-down gains
// "save_texts" and "profile_report".
Steps expected(bool patches, bool logs_off, bool load_progress, bool failed) {
  Steps s = {"text_holders", "profiler_open", "app", "size_3d", "init"};
  if (patches) s.push_back("patches");
  if (logs_off) s.push_back("logs_off");
  for (const char* step : {"icon", "window", "folders", "properties", "skin_setup", "data_check"}) s.push_back(step);
  s.push_back(load_progress ? "skin" : "skin_and_common");
  for (const char* step : {"common_skin", "options", "title", "sw_table", "session"}) s.push_back(step);
  s.push_back(load_progress ? "logo" : "main_menu");
  // "no_difficulty" comes before any report: the difficulty must be dropped even when the loop
  // throws, and before the error is reported.
  for (const char* step : {"music", "difficulty", "loop", "no_difficulty"}) s.push_back(step);
  if (failed) s.push_back("report broken");
  for (const char* step : {"a3d_clear", "screens_gone", "save_full_screen", "cache_clear"}) s.push_back(step);
  // This step and the next depend on a switch being off, the reverse of the start-up, where the
  // same switches add a step when on.
  if (!patches) s.push_back("save_texts");
  if (!logs_off) s.push_back("profile_report");
  s.push_back(failed ? "session_gone_unsaved" : "session_saved_gone");
  // The application goes after the session, and the profiler scope, opened before the application
  // was made, closes last.
  s.push_back("app_gone");
  s.push_back("profiler_close");
  return s;
}

struct SwitchCase {
  bool use_patches, disable_log, show_load_progress;
};

class RunGameOrder : public ::testing::TestWithParam<SwitchCase> {};

TEST_P(RunGameOrder, StepsFollowTheSwitches) {
  const SwitchCase c = GetParam();
  RecordingSteps steps;
  // The values are matched to members by position. All three are bools, so a reordering in
  // DebugSwitches would still compile and swap their meaning here.
  steps.switches = {c.use_patches, c.disable_log, c.show_load_progress};
  EXPECT_EQ(green_vale::run_game(steps), 0);
  EXPECT_EQ(steps.log, expected(c.use_patches, c.disable_log, c.show_load_progress, false));
}

// Five of the eight combinations: all on, each switch off by itself, and all off together.
INSTANTIATE_TEST_SUITE_P(EverySwitch, RunGameOrder,
                         ::testing::Values(SwitchCase{true, true, true},     // the shipped defaults
                                           SwitchCase{false, true, true},    // developer: patches off
                                           SwitchCase{true, false, true},    // logs on
                                           SwitchCase{true, true, false},    // no loading screens
                                           SwitchCase{false, false, false}));

TEST(RunGame, AFailureInTheLoopIsReportedOnceAndShutDownRunsWithoutSavingTheSession) {
  RecordingSteps steps;
  steps.throw_in_loop = true;
  EXPECT_EQ(green_vale::run_game(steps), 1);
  EXPECT_EQ(steps.log, expected(true, true, true, true));
}

// The missing data comes as a false return and not as an exception, so no "report" entry is
// expected. destroy_session still runs, unsaved, although "session" was never logged: it has to
// cope with a session that was not created.
TEST(RunGame, WithoutItsDataTheRunFailsBeforeAnySkinAndShutsDownWithoutSaving) {
  RecordingSteps steps;
  steps.data_found = false;
  EXPECT_EQ(green_vale::run_game(steps), 1);
  const Steps want = {"text_holders", "profiler_open", "app",        "size_3d",          "init",
                      "patches",      "logs_off",      "icon",       "window",           "folders",
                      "properties",   "skin_setup",    "data_check", "a3d_clear",        "screens_gone",
                      "save_full_screen", "cache_clear", "session_gone_unsaved", "app_gone", "profiler_close"};
  EXPECT_EQ(steps.log, want);
}

}  // namespace
