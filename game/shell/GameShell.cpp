#include "game/shell/GameShell.h"

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "core/ErrorReport.h"
#include "core/Log.h"
#include "core/Profiler.h"
#include "core/lumora/app/PathManager.h"
#include "core/lumora/app/ResourceManager.h"
#include "core/lumora/config/ConfigKeys.h"
#include "core/lumora/gui/Control.h"
#include "core/lumora/skins/Skin.h"
#include "core/lumora/skins/SkinSetup.h"
#include "engine/app/AppDataPath.h"
#include "engine/gfx/MemoryImage.h"
#include "engine/res/PakInterface.h"
#include "engine/gfx/SWDrawTable.h"
#include "game/app/App.h"
#include "game/shell/AppGameServices.h"
#include "game/app/AppOptionsTarget.h"
#include "game/shell/AppSessionScreens.h"
#include "game/road/OpenedFromRoad.h"
#include "game/app/DataPaths.h"
#include "game/app/GameResourceManager.h"
#include "game/app/Options.h"
#include "game/app/PropertyFiles.h"
#include "game/app/ResourceGroups.h"
#include "game/app/ScreenHolders.h"
#include "game/shell/ShellSteps.h"
#include "game/app/XmlPatches.h"
#include "game/state/DifficultParams.h"
#include "game/frontend/LoadingScreen.h"
#include "game/frontend/LogoScreen.h"
#include "game/frontend/MainMenuScreen.h"
#include "game/session/GameSession.h"
#include "game/session/HighScores.h"
#include "game/session/SessionScreens.h"
#include "game/state/SavedClasses.h"
#include "platform/MessagePump.h"
#include "platform/Text.h"
#include "platform/WinMessages.h"
#include "platform/Window.h"

namespace zorel {
namespace green_vale {

namespace {

constexpr int screen_width = 800;
constexpr int screen_height = 600;
// The window icon, a picture of the data folder (any extension the image loader knows).
constexpr char window_icon[] = "data/icon";

class ApplicationShellSteps : public ShellSteps {
 public:
  ApplicationShellSteps(std::string command_line, ShellHooks hooks)
      : command_line_(std::move(command_line)), hooks_(std::move(hooks)) {}

  void enable_text_property_holders() override { lumora::enable_text_property_holders(true); }
  void open_profiler_scope() override { profile_ = std::make_unique<ProfileScope>("MainThread"); }
  void construct_app() override {
    app_ = std::make_unique<App>();
    app_->SetCommandLine(command_line_);
  }
  void set_app_size_and_3d() override {
    app_->mWidth = screen_width;
    app_->mHeight = screen_height;
    app_->mIs3DPreferred = true;
  }
  void init_app() override { app_->Init(); }
  DebugSwitches debug_switches() override {
    namespace keys = lumora::config_keys;
    switches_.use_patches = keys::use_patches.get();
    switches_.disable_log = keys::disable_log.get();
    switches_.show_load_progress = keys::show_load_progress.get();
    return switches_;
  }
  void register_xml_patches() override { discover_xml_patches(); }
  // Every kind of line, each above the lowest level: nothing passes.
  void switch_logs_off() override {
    configure_logs(7, static_cast<int>(0x80000001u));
    // Without the logs no profile report is written, so the scopes measure nothing.
    set_profiling(false);
  }
  void set_window_icon() override {
    app_->set_window_icon(std::unique_ptr<Nimb::MemoryImage>(app_->GetImage(window_icon, true)));
  }
  void make_window() override {
    make_window_as_options_say(*app_);
  }
  void set_data_folders() override {
    Nimb::SetAppDataFolder("\\Zorel57\\GreenValeGrand\\");
    const std::string publisher = publisher_folder();
    set_profiles_publisher(publisher);
    lumora::set_path_postfix(app_->mCompanyName + "/" + app_->mProductName + "/" + publisher + "/");
  }
  void load_property_files() override { green_vale::load_property_files(*app_, switches_.use_patches); }
  void configure_skins() override {
    const std::string language = language_id();
    const std::string& root = data_root();
    lumora::set_skin_file(root + "/" + language + "/skin_" + language + ".xml");
    lumora::set_skin_language(language);
    lumora::set_text_file(root + "/" + language + "/" + language + ".xml");
    lumora::set_resource_manifest(root + "/resource.xml");
    lumora::set_screen_dimensions(screen_width, screen_height);
    // The game's data names every picture, animation and particle file by its path from the
    // working folder ("data/..."), the way the data checker resolves them.
    lumora::set_data_folder("");
  }
  bool check_game_data() override {
    const std::vector<std::string> missing = missing_game_data();
    if (missing.empty()) return true;
    const std::string message =
        missing_game_data_message(missing, Nimb::GetProcessPakInterface(), std::filesystem::current_path().string());
    zorel::report_error(message.c_str(), "Green Vale", 0, nullptr);
    return false;
  }
  void create_skin() override { lumora::create_skin(app_->resource_manager()); }
  void create_skin_and_load() override { lumora::create_skin_and_load(app_->resource_manager(), front_end_group); }
  void create_common_skin() override {
    lumora::set_common_skin_file(data_root() + "/common_skin.xml");
    lumora::create_common_skin(app_->resource_manager());
  }
  void apply_options() override {
    green_vale::apply_options(*app_);
  }
  void set_title() override {
    if (lumora::Skin* skin = lumora::skin()) app_->mTitle = skin->text("root/app/@title");
    platform::SetWindowTitle(app_->GetMainWindow(), platform::WideToUtf8(app_->mTitle));
  }
  void init_sw_draw_table() override { Nimb::InitSWDrawTable(); }
  void create_session() override {
    session_ = std::make_unique<GameSession>(app_.get(), session_screens_);
    game_services_.set_session(session_.get());
    GameServices::install(&game_services_);
    install_opened_from_road();
  }

  void push_first_screen(bool logo) override {
    if (hooks_.first_screen) {
      hooks_.first_screen(*session_);
      return;
    }
    // The start-up runs until the main menu has come (MainMenuScreen ends it).
    app_->SetStartingUp(true);
    if (logo)
      show_logo(session_.get());
    else
      show_main_menu(session_.get());
  }
  void start_menu_music() override {
    app_->get_music_player().load_play_list(menu_play_list_path());
    app_->get_music_player().play();
  }
  void make_difficulty_current() override {
    difficulty_ = std::make_unique<DifficultParams>();
    DifficultParams::make_current(difficulty_.get());
  }
  void drop_difficulty() override {
    DifficultParams::make_current(nullptr);
    difficulty_.reset();
  }
  void run_main_loop() override {
    if (hooks_.before_loop) hooks_.before_loop(*session_, *app_);
    app_->Start();
    if (hooks_.before_end) hooks_.before_end(*session_, *app_);
  }
  void report_error(const std::exception& error) override { report_error_for_exception(error, 0, nullptr); }

  void clear_a3d_caches() override {
    if (lumora::Skin* skin = lumora::skin()) skin->clear_a3d_cache();
    if (lumora::Skin* skin = lumora::common_skin()) skin->clear_a3d_cache();
  }
  void delete_front_end_screens() override { front_end_screens().delete_all(); }
  void save_full_screen_option() override { set_full_screen_option(!app_->mIsWindowed); }
  void clear_image_cache() override { ResourceManager::instance().clear(); }
  void save_text_file() override {
    if (lumora::Skin* skin = lumora::skin()) skin->save_text_file();
  }
  void write_profile_report() override { zorel::write_profile_report(0.0f); }
  void destroy_session(bool save) override {
    // After a failed run the last good saves stay as they are.
    if (save && session_) session_->save_on_exit();
    // The session's dialogs go before the session and the application they point at.
    session_screens_.clear();
    game_services_.set_session(nullptr);
    session_.reset();
    GameServices::install(nullptr);
  }
  void destroy_app() override {
    // The skins hold images of the application: they go before it does.
    lumora::release_skin();
    lumora::release_common_skin();
    if (app_) exit_status_ = app_->mExitStatus;
    app_.reset();
  }
  int exit_status() const { return exit_status_; }
  void close_profiler_scope() override { profile_.reset(); }

 private:
  std::string command_line_;
  ShellHooks hooks_;
  DebugSwitches switches_;
  std::unique_ptr<ProfileScope> profile_;
  std::unique_ptr<App> app_;
  AppGameServices game_services_;
  AppSessionScreens session_screens_;
  std::unique_ptr<GameSession> session_;
  std::unique_ptr<DifficultParams> difficulty_;
  int exit_status_ = 0;
};

// What a run finds on the disk is kept for the process: the player's data folder, the product
// folder where the settings and the sound cache go, the profiles folder and the score tables
// read from there. A second run in one process (replays one after another, each in a home of its
// own) finds its own, never the first run's folder and the saves written there.
void forget_earlier_runs() {
  Nimb::ResetAppDataPath();
  lumora::reset_paths();
  reset_data_paths();
  HighScores::reset();
}

}  // namespace

int game_main(const std::string& command_line, const ShellHooks& hooks) {
  forget_earlier_runs();
  register_saved_classes();
  ApplicationShellSteps steps(command_line, hooks);
  const int status = run_game(steps);
  // A run the application ended by a failure (a replay stopped) is no success either.
  return status != 0 ? status : steps.exit_status();
}

}  // namespace green_vale
}  // namespace zorel
