#pragma once
// The bug loading screen: before a farm day whose waves bring pests whose pictures are not
// loaded yet, it prepares every kind the day will send on a worker thread (a temporary pest
// of each kind loads its animations into the game's caches) while it shows the loading bar
// and the walking bug (LoadingScreenBase). The farm day skips its update while it is shown.
// When it is done it pops itself. A kind that fails to load is no error: the preparation ends
// with the bar full and the screen leaves as after success; the kinds already prepared keep
// their pictures.
#include <functional>
#include <memory>
#include <set>
#include <string>

#include "game/frontend/LoadingScreenBase.h"

namespace Nimb {
class MemoryImage;
}

namespace zorel {
namespace green_vale {

class Farm;
class Game;
class GameSession;

class BugsLoadingScreen : public LoadingScreenBase {
 public:
  // The shortest time for the bar to fill, unless "root/loading" gives "fill_time".
  static constexpr float default_fill_time = 5.0f;
  // Where the bar starts before the first kind is done.
  static constexpr float first_progress = 0.33f;

  BugsLoadingScreen(GameSession* session, const std::set<std::string>& bug_kinds);
  // The same with another preparation on the worker (prepare_bug_kinds, below).
  using Preparation = std::function<void(Farm* farm, const std::set<std::string>& bug_kinds, LoadingJob& job)>;
  BugsLoadingScreen(GameSession* session, const std::set<std::string>& bug_kinds, Preparation prepare);
  // A screen deleted before it finished (at shut-down) is not shown any more either.
  ~BugsLoadingScreen() override;

  void on_disable() override;

 private:
  void on_step_() override { move_bug_to_bar_(); }
  void on_done_() override;
  const char* failure_location_() const override { return "green_vale::BugsLoadingScreen::on_calculate"; }

  std::shared_ptr<Nimb::MemoryImage> bug_image_;
  Game* game_;
  std::set<std::string> bug_kinds_;
};

// Prepares each kind in ascending order with a temporary pest of the farm: its kind, then its
// animations; the progress is the share of kinds done. Ends early when the job is asked to
// stop; a set without kinds is done at once.
void prepare_bug_kinds(Farm* farm, const std::set<std::string>& bug_kinds, LoadingJob& job);

// Creates the screen, keeps it (deleting an older one), pushes it modally and marks it shown.
void show_bugs_loading(GameSession* session, const std::set<std::string>& bug_kinds);
// The screen is shown: from its show until it has finished.
bool is_bugs_loading_shown();
// Deletes the kept screen, if any (shut-down).
void delete_bugs_loading();

}  // namespace green_vale
}  // namespace zorel
