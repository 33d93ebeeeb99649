#include "game/frontend/LoadingScreen.h"

#include <stdexcept>
#include <thread>

#include "core/Profiler.h"
#include "core/lumora/app/ResourceManager.h"
#include "game/app/App.h"
#include "game/app/GameResourceManager.h"
#include "game/app/ResourceGroups.h"
#include "game/app/ScreenHolders.h"
#include "game/app/StartupClock.h"
#include "game/frontend/MainMenuScreen.h"
#include "game/session/GameSession.h"

namespace zorel {
namespace green_vale {

namespace {

// Loads the group one resource at a time, giving way to the other threads before each,
// until it is done or the screen asks the worker to stop. Giving way is a yield, not a
// millisecond's sleep: a sleep costs a timer's slack per resource (a second or more over the
// group "Common" on a busy machine) while the drawing thread runs on a core of its own.
void load_common_group(lumora::ResourceManager* resources, LoadingJob& job) {
  // The profile report names this thread so, spelling included.
  ProfileScope whole("LoadingSceen.LoadingThread");
  if (!resources) throw std::runtime_error("No resource manager to load the group \"Common\".");
  const int total = resources->start_loading(front_end_group);
  while (!job.stop_requested()) {
    {
      ProfileScope yield("Yield");
      std::this_thread::yield();
    }
    bool more = false;
    {
      ProfileScope next("load_next");
      more = resources->load_next();
    }
    const float done = more ? loaded_fraction(resources->loaded_count(), total) : 1.0f;
    job.set_progress(done);
    if (done >= 1.0f) {
      note_startup_step("group \"Common\" loaded");
      return;
    }
  }
}

}  // namespace

LoadingScreen::LoadingScreen(GameSession* session, lumora::ResourceManager* resources)
    : LoadingScreenBase(session, default_fill_time) {
  ResourceManager& cache = ResourceManager::instance();
  if (choose_bug_([&cache](const std::string& path) { return cache.get_image("loading", path); })) {
    // The group "Loading" of the image cache holds nothing; the bug's own group stays.
    cache.release_group("Loading");
  }
  lumora::ResourceManager* loader = resources ? resources : session->get_app()->resource_manager();
  start_(std::make_unique<LoadingJob>(
      0.0f, [loader](LoadingJob& job) { load_common_group(loader, job); },
      [loader] {
        if (!loader) return std::string();
        // On the worker: the failure kept with its own load, whatever the main thread cleared.
        const std::string own = loader->GetLoadingError();
        return own.empty() ? loader->GetErrorText() : own;
      }));
}

void LoadingScreen::on_disable() {
  lumora::BasicScreen::on_disable();
  // The kept screen is this one: it goes as the screen system pops it.
  if (front_end_screens().loading.get() == this) front_end_screens().loading.reset();
}

void LoadingScreen::on_done_() {
  note_startup_step("loading bar full");
  show_main_menu(session_);
  session_->get_app()->apply_custom_cursor();
}

void prepare_loading(GameSession* session, lumora::ResourceManager* resources) {
  front_end_screens().loading = std::make_unique<LoadingScreen>(session, resources);
}

void show_loading(GameSession* session) {
  auto* shown = dynamic_cast<LoadingScreen*>(front_end_screens().loading.get());
  if (!shown || shown->is_shown()) {
    auto screen = std::make_unique<LoadingScreen>(session);
    shown = screen.get();
    front_end_screens().loading = std::move(screen);
  }
  shown->shown_ = true;
  session->get_app()->farm_screen_system().push_screen(shown);
}

void delete_loading() { front_end_screens().loading.reset(); }

}  // namespace green_vale
}  // namespace zorel
