#include "game/frontend/BugsLoadingScreen.h"

#include "core/lumora/skins/Skin.h"
#include "core/lumora/skins/SkinSetup.h"
#include "engine/gfx/MemoryImage.h"
#include "game/app/App.h"
#include "game/app/GameResourceManager.h"
#include "game/app/ScreenHolders.h"
#include "game/farm/Farm.h"
#include "game/pests/Bug.h"
#include "game/pests/BugAnimationSet.h"
#include "game/session/GameRoot.h"
#include "game/session/GameSession.h"

namespace zorel {
namespace green_vale {

namespace {
bool shown = false;
}  // namespace

void prepare_bug_kinds(Farm* farm, const std::set<std::string>& bug_kinds, LoadingJob& job) {
  int done = 0;
  for (const std::string& kind : bug_kinds) {
    {
      Bug bug(farm);
      bug.set_kind(kind);
      bug.load_animations();
    }
    ++done;
    job.set_progress(static_cast<float>(done) / static_cast<float>(bug_kinds.size()));
    if (job.stop_requested()) return;
  }
  // Without kinds there is nothing to wait for: the bar may fill.
  job.set_progress(1.0f);
}

BugsLoadingScreen::BugsLoadingScreen(GameSession* session, const std::set<std::string>& bug_kinds)
    : BugsLoadingScreen(session, bug_kinds, prepare_bug_kinds) {}

BugsLoadingScreen::BugsLoadingScreen(GameSession* session, const std::set<std::string>& bug_kinds,
                                     Preparation prepare)
    : LoadingScreenBase(session, default_fill_time), game_(session->get_game()), bug_kinds_(bug_kinds) {
  const bool named = choose_bug_([this](const std::string& path) -> Nimb::Image* {
    lumora::Skin* skin = lumora::skin();
    bug_image_ = skin ? skin->shared_image(path) : nullptr;
    return bug_image_.get();
  });
  // The start-up screen's bug picture is not needed any more.
  if (named) ResourceManager::instance().release_group("loading");

  std::shared_ptr<ResourceManager> image_cache = ResourceManager::shared_instance();
  Game* game = session->get_game();
  Farm* farm = game ? game->get_current_farm().get() : nullptr;
  start_(std::make_unique<LoadingJob>(first_progress, [image_cache, farm, bug_kinds, prepare](LoadingJob& job) {
    ResourceManager::set_instance(image_cache);
    // A pest whose pictures cannot be loaded must not stop the farm day: the failure ends the
    // work with the bar full and no error to raise, and the day goes on without those pictures.
    try {
      prepare(farm, bug_kinds, job);
    } catch (...) {
      job.set_progress(1.0f);
    }
  }));
}

BugsLoadingScreen::~BugsLoadingScreen() { shown = false; }

void BugsLoadingScreen::on_disable() {
  lumora::BasicScreen::on_disable();
  // The kept screen is this one: it goes as the screen system pops it.
  if (front_end_screens().bugs_loading.get() == this) front_end_screens().bugs_loading.reset();
}

void BugsLoadingScreen::on_done_() {
  shown = false;
  // The day began while they loaded: they are made ready before it goes on.
  if (game_ != nullptr) make_kinds_ready_to_draw(*game_, bug_kinds_);
}

void show_bugs_loading(GameSession* session, const std::set<std::string>& bug_kinds) {
  auto screen = std::make_unique<BugsLoadingScreen>(session, bug_kinds);
  BugsLoadingScreen* pushed = screen.get();
  front_end_screens().bugs_loading = std::move(screen);
  session->get_app()->farm_screen_system().push_modal_screen(pushed);
  shown = true;
}

bool is_bugs_loading_shown() { return shown; }

void delete_bugs_loading() { front_end_screens().bugs_loading.reset(); }

}  // namespace green_vale
}  // namespace zorel
