/*
 * Listens to game events and turns them into progress on the current user's medals. A manager
 * registers itself on construction, but its medal and thresholds are bound only by load_levels,
 * which the event handlers trigger; until then the progress checks find no medal and do nothing.
 * Events move a counter, a check compares it with the threshold of the medal's present level, and
 * a gain queues the medal's name in the game. The kinds differ in when they check and when their
 * counter restarts.
 */
#include "game/progress/MedalManagers.h"

#include "core/lumora/properties/LumoraPropertyHolder.h"
#include "core/lumora/properties/ValueUpdaters.h"
#include "game/state/Game.h"
#include "game/state/GameServices.h"

namespace zorel {
namespace green_vale {

// The game must not be null, as it is used at once. The two names are kept as pointers, so they
// must outlive the manager; the kinds here pass string literals.
MedalManager::MedalManager(Game* game, const char* medal_name, const char* threshold_attribute, int default_threshold)
    : game_(game),
      medal_name_(medal_name),
      threshold_attribute_(threshold_attribute),
      default_threshold_(default_threshold),
      game_alive_(game->lifetime()) {
  game_->get_event_listeners().add_listener(this);
}

MedalManager::~MedalManager() {
  // A farm, and its manager with it, may outlive the game it was made for.
  if (!game_alive_.expired()) game_->get_event_listeners().remove_listener(this);
}

void MedalManager::load_levels() {
  if (loaded_) return;
  // Set before the lookup, so a user without this medal is not searched for again on every update.
  loaded_ = true;
  MedalList* medals = GameServices::get().user_medals(game_->get_session());
  medal_ = medals ? find_medal(*medals, medal_name_) : nullptr;
  levels_.clear();
  if (!medal_) return;
  for (unsigned i = 0; i < medal_->level_count(); ++i) {
    auto level = std::make_shared<LevelData>();
    level->holder = std::make_shared<lumora::LumoraPropertyHolder>(
        std::string("root/trophy_room_screen/medals/") + medal_name_ + "/level_" + std::to_string(i), true);
    // The updater keeps writing to this address. Each LevelData has its own heap block, so the
    // address holds while levels_ grows.
    level->holder->get_int(threshold_attribute_, default_threshold_,
                           properties::make_value_updater<int>(&level->threshold));
    levels_.push_back(level);
  }
}

int MedalManager::threshold(unsigned level) const { return level < levels_.size() ? levels_[level]->threshold : 0; }

// The medal's present level is the index of the next one's threshold: a medal at level 0 is
// measured against levels_[0]. The can_progress_ test also guards the use of medal_.
bool MedalManager::reaches_next_level_(int progress) const {
  if (!can_progress_()) return false;
  const unsigned level = medal_->get_level();
  return level < levels_.size() && progress >= levels_[level]->threshold;
}

void MedalManager::queue_medal_() { game_->add_gained_medal(medal_name_); }

// The level itself does not change here, so without the reset the same count would queue the same
// medal again at the next check. Any excess is lost: a count of 12 against a threshold of 10
// restarts at 0, not 2.
void CountingMedalManager::check_gain_() {
  CountedMedal* medal = counted_();
  if (!medal || !reaches_next_level_(medal->get_count())) return;
  medal->reset_count();
  queue_medal_();
}

GatherProductMedalManager::GatherProductMedalManager(Game* game)
    : CountingMedalManager(game, "gather_product", "products_count", 10) {}

void GatherProductMedalManager::on_update(float) { load_levels(); }

void GatherProductMedalManager::on_product_harvest(void*, InventoryItem* product) {
  CountedMedal* medal = progressing_();
  if (!medal || !product) return;
  const std::string name = GameServices::get().item_name(*product);
  // A medal at level 0 counts names ending in '1'. The medal has three levels and progressing_
  // admits only those below the last, so the number is 1 to 3 and its first digit is the whole of
  // it.
  const std::string digit = std::to_string(medal_->get_level() + 1);
  if (!name.empty() && name.back() == digit[0]) medal->increase_count();
}

void GatherProductMedalManager::on_day_end() {
  if (is_loaded()) check_gain_();
}

void StreakMedalManager::on_update(float) { load_levels(); }

// The flag is needed besides the reset: without it the day's end would count the very day that
// broke the run.
void StreakMedalManager::break_streak_() {
  CountedMedal* medal = progressing_();
  if (!medal) return;
  medal->reset_count();
  broken_today_ = true;
}

void StreakMedalManager::on_day_end() {
  if (!is_loaded()) return;
  // Cleared before the plant test below, so a break never carries over into the next day, even on
  // a farm left without plants.
  if (broken_today_) {
    broken_today_ = false;
    return;
  }
  // A day with no plant on the farm had nothing to keep from harm: it proves nothing, and
  // neither counts nor breaks the run.
  if (!game_ || !GameServices::get().farm_has_plants(*game_)) return;
  if (CountedMedal* medal = progressing_()) {
    medal->increase_count();
    check_gain_();
  }
}

DontHitVegetationMedalManager::DontHitVegetationMedalManager(Game* game)
    : StreakMedalManager(game, "dont_hit_vegetation", "care_days", 10) {}

void DontHitVegetationMedalManager::on_vegetation_hit(Vegetation*, float) { break_streak_(); }  // any damage

DontDieVegetationMedalManager::DontDieVegetationMedalManager(Game* game)
    : StreakMedalManager(game, "dont_die_vegetation", "care_days", 10) {}

void DontDieVegetationMedalManager::on_vegetation_die(Vegetation* plant) {
  if (!plant || !progressing_()) return;
  // Only a plant whose water time has run out breaks the run; other deaths leave it as it was.
  if (GameServices::get().water_time_left(*plant) > 0.0f) return;  // not dead of thirst
  break_streak_();
}

TargetClicksMedalManager::TargetClicksMedalManager(Game* game)
    : MedalManager(game, "target_clicks", "min_clicks", 20) {}

void TargetClicksMedalManager::on_update(float) {
  if (!is_loaded()) load_levels();
}

// Loads first, because medal_ is empty until then and the day's reset would be skipped.
void TargetClicksMedalManager::on_day_start() {
  load_levels();
  TargetClicksMedal* medal = medal_of_kind_();
  if (medal && can_progress_()) medal->reset_day();
}

// One click without a target fails the whole day: fail zeroes the clicks, and count_click then
// ignores later hits until reset_day.
void TargetClicksMedalManager::end_click() {
  TargetClicksMedal* medal = medal_of_kind_();
  if (!medal) return;
  if (target_hit_) {
    medal->count_click();
  } else {
    medal->fail();
  }
}

void TargetClicksMedalManager::on_day_end() {
  TargetClicksMedal* medal = medal_of_kind_();
  if (!is_loaded() || !medal || medal->is_failed()) return;
  if (reaches_next_level_(medal->get_clicks())) queue_medal_();
}

BugKillMedalManager::BugKillMedalManager(Game* game) : CountingMedalManager(game, "bug_kill", "bugs_kill", 10) {}

void BugKillMedalManager::on_update(float) { load_levels(); }

// Kills are only counted here; the threshold is checked at the day's end.
void BugKillMedalManager::on_bug_die(Bug*) {
  if (CountedMedal* medal = progressing_()) medal->increase_count();
}

void BugKillMedalManager::on_day_end() {
  if (is_loaded()) check_gain_();
}

FastReactionMedalManager::FastReactionMedalManager(Game* game)
    : CountingMedalManager(game, "fast_reaction", "fast_moves", 10) {}

void FastReactionMedalManager::on_update(float) { load_levels(); }

void FastReactionMedalManager::on_fast_pour() {
  if (CountedMedal* medal = progressing_()) medal->increase_count();
}

void FastReactionMedalManager::on_fast_gather() {
  if (CountedMedal* medal = progressing_()) medal->increase_count();
}

void FastReactionMedalManager::on_day_end() {
  CountedMedal* medal = progressing_();
  if (!is_loaded() || !medal) return;
  // Must come before the reset below, which would otherwise leave nothing to check.
  check_gain_();
  medal->reset_count();  // only the fast moves of one day count
}

TradeMedalManager::TradeMedalManager(Game* game) : CountingMedalManager(game, "trade_medal", "money", 10) {}

void TradeMedalManager::on_update(float) { load_levels(); }

void TradeMedalManager::on_day_start() {
  CountedMedal* medal = progressing_();
  if (is_loaded() && medal) medal->reset_count();
}

// Money may come in before the first update, so the medal is loaded here if needed. With a
// threshold of 10, a single earning of 25 queues one medal and restarts the count at 0.
void TradeMedalManager::on_money_earned(int amount) {
  if (!is_loaded()) on_update(0);
  auto* medal = dynamic_cast<TradeMedal*>(progressing_());
  if (!medal) return;
  medal->add_count(amount);
  check_gain_();
}

BouqetMedalManager::BouqetMedalManager(Game* game, const std::string& location)
    : CountingMedalManager(game, "bouqet_medal", "bouqet_count", 10), location_(location) {}

// No on_update loads this kind: it is bound at the game's start or, failing that, at the first
// sale on its own farm.
void BouqetMedalManager::on_game_start() { load_levels(); }

void BouqetMedalManager::on_bouquet_sold(void*) {
  if (game_->get_current_location().name != location_) return;  // another farm's manager
  if (!is_loaded()) on_game_start();
  CountedMedal* medal = progressing_();
  if (!medal) return;
  medal->increase_count();
  check_gain_();
}

}  // namespace green_vale
}  // namespace zorel
