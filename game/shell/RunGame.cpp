#include <exception>

#include "game/app/StartupClock.h"
#include "game/shell/ShellSteps.h"

namespace zorel {
namespace green_vale {

namespace {

// The difficulty is current exactly while the guarded block runs, also when it is left by
// an exception.
class CurrentDifficulty {
 public:
  explicit CurrentDifficulty(ShellSteps& steps) : steps_(steps) { steps_.make_difficulty_current(); }
  ~CurrentDifficulty() { steps_.drop_difficulty(); }
  CurrentDifficulty(const CurrentDifficulty&) = delete;
  CurrentDifficulty& operator=(const CurrentDifficulty&) = delete;

 private:
  ShellSteps& steps_;
};

}  // namespace

int run_game(ShellSteps& steps) {
  steps.enable_text_property_holders();
  steps.open_profiler_scope();
  steps.construct_app();
  steps.set_app_size_and_3d();
  steps.init_app();
  note_startup_step("engine and window made");
  const DebugSwitches switches = steps.debug_switches();
  if (switches.use_patches) steps.register_xml_patches();
  if (switches.disable_log) steps.switch_logs_off();
  steps.set_window_icon();
  steps.make_window();
  steps.set_data_folders();
  steps.load_property_files();
  steps.configure_skins();
  note_startup_step("configuration and property files read");
  // Without its data documents the game has nothing to show: the run ends at once, as a
  // failure, with what is missing named.
  bool ran_well = steps.check_game_data();
  if (ran_well) {
    if (switches.show_load_progress) {
      steps.create_skin();
    } else {
      steps.create_skin_and_load();
    }
    steps.create_common_skin();
    note_startup_step("skins made");
    steps.apply_options();
    steps.set_title();
    steps.init_sw_draw_table();
    steps.create_session();
    note_startup_step("session made");

    try {
      steps.push_first_screen(switches.show_load_progress);
      steps.start_menu_music();
      note_startup_step("first screen pushed, music started: the window shows");
      CurrentDifficulty difficulty(steps);
      steps.run_main_loop();
    } catch (const std::exception& error) {
      ran_well = false;
      steps.report_error(error);
    }
  }

  steps.clear_a3d_caches();
  steps.delete_front_end_screens();
  steps.save_full_screen_option();
  steps.clear_image_cache();
  // Nothing named by a data file is opened or started at exit.
  // The language text file is the installed data: only a developer's run (patches off)
  // writes it back.
  if (!switches.use_patches) steps.save_text_file();
  if (!switches.disable_log) steps.write_profile_report();
  // After a failed run the state may be broken: the last good user file and autosave stay.
  steps.destroy_session(ran_well);
  steps.destroy_app();
  steps.close_profiler_scope();
  // A run ended by an error is no success for whoever started the program.
  return ran_well ? 0 : 1;
}

}  // namespace green_vale
}  // namespace zorel
