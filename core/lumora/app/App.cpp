#include "core/lumora/app/App.h"

#include <thread>

#include "core/FileSystem.h"
#include "core/LockStep.h"
#include "core/Log.h"
#include "core/Profiler.h"
#include "core/lumora/app/AppImpl.h"
#include "core/lumora/app/ConfigFiles.h"
#include "core/lumora/app/PathManager.h"
#include "core/lumora/app/ResourceManager.h"
#include "core/lumora/config/Config.h"
#include "core/lumora/config/ConfigKeys.h"
#include "core/lumora/properties/LumoraPropertyManager.h"
#include "core/lumora/properties/PropertyValueSelecters.h"
#include "core/lumora/properties/PropertyWnd.h"
#include "core/lumora/sound/SoundCache.h"
#include "engine/app/SystemInfo.h"
#include "engine/audio/DSoundManager.h"
#include "engine/base/Random15.h"
#include "engine/swrender/DDInterface.h"
#include "engine/widget/WidgetManager.h"

namespace zorel {
namespace lumora {

namespace {
// In the background the program sleeps this long per update once it has been there for
// the grace time, so that it does not keep a processor busy behind another program.
constexpr int64_t background_grace_ms = 5000;
constexpr uint32_t background_sleep_ms = 10;

// The application whose updates the stopwatches count in lock-step (one per process).
App* lock_step_app = nullptr;
int64_t update_ticks() {
  const App* app = lock_step_app;
  if (app == nullptr) return 0;
  return static_cast<int64_t>(app->mUpdateCount) * app->mFrameTime * (Stopwatch::frequency() / 1000);
}
}  // namespace

App_Impl_::App_Impl_(App* owner) : app(owner) {
  update_watch = Stopwatch();
  // The main thread is not pinned to one processor here: the monotonic clock does not need it.
  frame_rate.restart();
  set_property_managers(&managers);
  stepper.set_cursor_step([this](float seconds) {
    Nimb::DDInterface* display = app->mDDInterface;
    if (display != nullptr && display->mCursorDrawer) display->mCursorDrawer->Update(seconds);
  });
}

App_Impl_::~App_Impl_() {
  managers.remove(common_property_manager_id);
  managers.remove(lang_property_manager_id);
  if (property_managers() == &managers) set_property_managers(nullptr);
}

void App_Impl_::tick() {
  ProfileScope scope("App_Impl_::tick()");
  {
    ProfileScope fps("fps update");
    frame_rate.update();
  }
  if (app->mVariableTimeStep) {
    stepper.clock().variable_step(app->mUpdateAppStepTime, [this] { stepper.step(); });
  } else {
    stepper.tick(now_ms());
  }
  if (app->is_ready()) app->Shutdown();
}

std::string App_Impl_::config_name_or_default() const {
  if (!config_name.empty()) return config_name;
  PathString base;
  if (module_base_name(base) > 0) return base.c_str();
  return "config";
}

void App_Impl_::load_configuration() {
  if (configuration_loaded) return;
  configuration_loaded = true;
  load_config_files(config_file_paths(config_name_or_default()));
}

App::App() : impl_(new App_Impl_(this)) {
  delete mResourceManager;
  impl_->resource_manager = new ResourceManager(this);
  mResourceManager = impl_->resource_manager;
}

App::~App() {
  // A group still loading ahead loads through this application: it stops while all of it stands.
  impl_->resource_manager->stop_loading_ahead();
  if (PropertyWnd::instance().is_visible() && config_keys::save_window_pos.get()) impl_->save_window_position();
  clear_property_value_selecters();
  PropertyWnd::destroy();
  // The editor leaves the widgets before they are deleted: it is not theirs to delete.
  impl_->visual_holders.deactivate();
  if (visual_holders_manager() == &impl_->visual_holders) set_visual_holders_manager(nullptr);
  impl_->restore_window_proc();
  if (mWidgetManager) mWidgetManager->RemoveAllWidgets(true, true);
  // A store that was never loaded holds nothing of the player's: writing it would wipe the
  // user's file.
  save_user_configuration();
  if (lock_step_app == this) {
    Stopwatch::set_tick_source(nullptr);
    lock_step_app = nullptr;
    if (impl_->lock_step_set_here) set_lock_step(false);
  }
  impl_.reset();
  // The engine deletes the sound manager, and the instances the cache keeps with it, after this
  // destructor: the cache lets them go now, while they stand, so that a later application in
  // this process neither touches them nor counts the old ids.
  reset_sound_cache();
}

void App::Init() {
  impl_->load_configuration();
  impl_->stepper.clock().configure(step_ms_from_seconds(config_keys::dt.get()), config_keys::dt_fixed.get());
  mAllowSleep = config_keys::allow_sleep.get();
  set_visual_holders_manager(config_keys::use_visual_property_holders.get() ? &impl_->visual_holders : nullptr);

  NimbAppBase::Init();
  // A demo repeats a run update for update, and a scripted player's runs repeat one another:
  // in lock-step the steps follow the engine's updates, never the wall clock, so that a
  // replay or a second run makes the same steps at the same input.
  const bool demo = mRecordingDemoBuffer || mPlayingDemoBuffer;
  if (demo) {
    set_lock_step(true);
    impl_->lock_step_set_here = true;
  } else if (lock_step()) {
    // A scripted run's random numbers start from the seed it gives, not the time of day.
    mRandSeed = lock_step_seed();
    Nimb::SeedRandom(mRandSeed);
    Nimb::SeedRand15(mRandSeed);
    // Nor does the engine's loading thread's pace on the machine reach its updates.
    mLoadingThreadEndsBeforeLoop = true;
  }
  if (lock_step()) {
    if (!impl_->clock) impl_->clock = [this] { return static_cast<int64_t>(mUpdateCount) * mFrameTime; };
    // The game's stopwatches (tips after a wait, the helper's pauses, power-ups, pulses)
    // count the same updates.
    lock_step_app = this;
    Stopwatch::set_tick_source(&update_ticks);
  }

  impl_->stepper.set_screen_system(get_screen_system());
  impl_->managers.add(common_property_manager_id, impl_->common_properties_path);
  impl_->managers.add(lang_property_manager_id, impl_->language_properties_path);
  if (auto* sounds = dynamic_cast<Nimb::DSoundManager*>(mSoundManager)) sounds->SetCacheFolder(user_file_path("cached"));
}

void App::MakeWindow() {
  NimbAppBase::MakeWindow();
  impl_->install_window_proc();
  impl_->track_mouse(platform::TME_HOVER | platform::TME_LEAVE);
  if (mIsWindowed) impl_->fit_and_centre_window();
}

bool App::DoUpdateFrames() {
  impl_->tick();
  return NimbAppBase::DoUpdateFrames();
}

void App::DoMainLoop() { NimbAppBase::DoMainLoop(); }

bool App::UpdateApp() {
  ProfileScope scope("App::UpdateApp()");
  {
    ProfileScope base("Base_::UpdateApp()");
    NimbAppBase::UpdateApp();
  }
  const int64_t now = impl_->now_ms();
  if (!mActive && impl_->inactive_since_ms < 0) impl_->inactive_since_ms = now;
  if (mActive) impl_->inactive_since_ms = -1;
  if (!mActive && now - impl_->inactive_since_ms > background_grace_ms) {
    ProfileScope sleep("sleep");
    Sleep(background_sleep_ms);
  }
  return true;
}

ScreenSystem* App::screen_system() const { return impl_->stepper.screen_system(); }
ResourceManager* App::resource_manager() const { return impl_->resource_manager; }
int64_t App::update_step_ms() const { return impl_->stepper.clock().frame_time_ms(); }
float App::frame_time_s() const { return impl_->stepper.frame_time_s(); }
float App::frame_rate() const { return impl_->frame_rate.frames_per_second(); }
float App::lowest_frame_rate() const { return impl_->frame_rate.lowest_frame_rate(); }

void App::set_common_properties_path(const std::string& path) { impl_->common_properties_path = path; }
void App::set_language_properties_path(const std::string& path) { impl_->language_properties_path = path; }
void App::set_config_name(const std::string& name) { impl_->config_name = name; }

std::string App::user_config_path() const { return config_file_paths(impl_->config_name_or_default()).user; }

void App::load_configuration() { impl_->load_configuration(); }

bool App::save_user_configuration() {
  return impl_->configuration_loaded && save_user_config(config_file_paths(impl_->config_name_or_default()));
}

void App::set_update_clock(std::function<int64_t()> clock) { impl_->clock = std::move(clock); }

void App::tick() { impl_->tick(); }

}  // namespace lumora
}  // namespace zorel
