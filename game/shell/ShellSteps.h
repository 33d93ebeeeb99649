#pragma once
// Every call the game's main function makes into the rest of the program, one operation
// per start-up and shut-down step, so that the order of the steps (the whole value of the
// main function) can be checked with a recording stand-in.
#include <string>

namespace zorel {
namespace green_vale {

// The developer's switches of the application configuration, read after its loading.
struct DebugSwitches {
  bool use_patches = true;
  bool disable_log = true;
  bool show_load_progress = true;
};

class ShellSteps {
 public:
  virtual ~ShellSteps() = default;

  // Start-up.
  virtual void enable_text_property_holders() = 0;
  virtual void open_profiler_scope() = 0;
  virtual void construct_app() = 0;
  virtual void set_app_size_and_3d() = 0;
  virtual void init_app() = 0;
  virtual DebugSwitches debug_switches() = 0;
  virtual void register_xml_patches() = 0;
  virtual void switch_logs_off() = 0;
  virtual void set_window_icon() = 0;
  virtual void make_window() = 0;
  virtual void set_data_folders() = 0;
  virtual void load_property_files() = 0;
  virtual void configure_skins() = 0;
  // False, with the missing files reported, when the game's data documents are not there.
  virtual bool check_game_data() = 0;
  virtual void create_skin() = 0;           // with show_load_progress: resources later
  virtual void create_skin_and_load() = 0;  // without: the group "Common" at once
  virtual void create_common_skin() = 0;
  virtual void apply_options() = 0;
  virtual void set_title() = 0;
  virtual void init_sw_draw_table() = 0;
  virtual void create_session() = 0;
  // The guarded block.
  virtual void push_first_screen(bool logo) = 0;
  virtual void start_menu_music() = 0;
  virtual void make_difficulty_current() = 0;
  virtual void run_main_loop() = 0;
  virtual void drop_difficulty() = 0;
  virtual void report_error(const std::exception& error) = 0;

  // Shut-down.
  virtual void clear_a3d_caches() = 0;
  virtual void delete_front_end_screens() = 0;
  virtual void save_full_screen_option() = 0;
  virtual void clear_image_cache() = 0;
  virtual void save_text_file() = 0;
  virtual void write_profile_report() = 0;
  // save: the run went well, so the user and the autosave are saved first.
  virtual void destroy_session(bool save) = 0;
  virtual void destroy_app() = 0;
  virtual void close_profiler_scope() = 0;
};

// Start-up, the main loop and shut-down through the steps; answers 0, or 1 when an error
// ended the run or the game's data was missing.
int run_game(ShellSteps& steps);

}  // namespace green_vale
}  // namespace zorel
