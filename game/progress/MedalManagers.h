#pragma once
// Medal managers turn game events into medal progress, one medal kind each: they advance the
// current user's medal, decide when its next level is reached and queue its name in the
// game (Game::add_gained_medal); the screen that shows the pop-up raises the level. The
// number a level needs comes from "root/trophy_room_screen/medals/" + kind + "/level_" + i
// and follows later edits of that property.
#include <memory>
#include <string>
#include <vector>

#include "game/state/GameEventsListener.h"
#include "game/progress/Medal.h"

namespace zorel {
namespace lumora {
class LumoraPropertyHolder;
}

namespace green_vale {

class Game;

// What every manager shares: the game, the medal of its kind, the level thresholds.
class MedalManager : public GameEventsListener {
 public:
  // Registers the manager in the game's event list.
  MedalManager(Game* game, const char* medal_name, const char* threshold_attribute, int default_threshold);
  ~MedalManager() override;
  MedalManager(const MedalManager&) = delete;
  MedalManager& operator=(const MedalManager&) = delete;

  // Once: finds the current user's medal of the kind and binds the thresholds.
  void load_levels();
  bool is_loaded() const { return loaded_; }
  // The count level i needs; 0 for a level without an entry.
  int threshold(unsigned level) const;

  struct LevelData {
    int threshold = 0;
    std::shared_ptr<lumora::LumoraPropertyHolder> holder;
  };

 protected:
  // The medal exists and is below its last level: only then does progress move.
  bool can_progress_() const { return medal_ && medal_->can_increase(); }
  bool reaches_next_level_(int progress) const;
  void queue_medal_();

  Game* game_;
  std::shared_ptr<Medal> medal_;  // empty until load_levels, or when the user lacks the kind

 private:
  const char* medal_name_;
  const char* threshold_attribute_;
  int default_threshold_;
  bool loaded_ = false;
  std::vector<std::shared_ptr<LevelData>> levels_;
  std::weak_ptr<void> game_alive_;
};

// The counted kinds reach their medal's counter through this.
class CountingMedalManager : public MedalManager {
 public:
  using MedalManager::MedalManager;

 protected:
  CountedMedal* counted_() const { return dynamic_cast<CountedMedal*>(medal_.get()); }
  // Progress moves only for a counted medal below its last level.
  CountedMedal* progressing_() const { return can_progress_() ? counted_() : nullptr; }
  // The gain test on the counter; on a gain the counter restarts and the name is queued.
  void check_gain_();
};

// Products whose name ends in the digit of the next level, gathered since the last level.
class GatherProductMedalManager : public CountingMedalManager {
 public:
  explicit GatherProductMedalManager(Game* game);
  void on_update(float dt) override;
  void on_product_harvest(void* gathered_from, InventoryItem* product) override;
  void on_day_end() override;
};

// Days in a row without a mishap: a day's end counts one more unless the day broke the run.
class StreakMedalManager : public CountingMedalManager {
 public:
  using CountingMedalManager::CountingMedalManager;
  void on_update(float dt) override;
  void on_day_end() override;

 protected:
  // The run starts again; the day's end neither counts nor checks.
  void break_streak_();

 private:
  bool broken_today_ = false;
};

// Days in a row without a plant hit by a pest.
class DontHitVegetationMedalManager : public StreakMedalManager {
 public:
  explicit DontHitVegetationMedalManager(Game* game);
  void on_vegetation_hit(Vegetation* plant, float damage) override;
};

// Days in a row without a plant dying of thirst.
class DontDieVegetationMedalManager : public StreakMedalManager {
 public:
  explicit DontDieVegetationMedalManager(Game* game);
  void on_vegetation_die(Vegetation* plant) override;
};

// A day with enough clicks on the field, every one on a target.
class TargetClicksMedalManager : public MedalManager {
 public:
  explicit TargetClicksMedalManager(Game* game);
  void on_update(float dt) override;
  void on_day_start() override;
  void on_day_end() override;
  // The field's click handling: begin, every target hit, end.
  void begin_click() { target_hit_ = false; }
  void set_target_hit() { target_hit_ = true; }
  void end_click();

 private:
  TargetClicksMedal* medal_of_kind_() const { return dynamic_cast<TargetClicksMedal*>(medal_.get()); }
  bool target_hit_ = false;
};

// Pests killed since the last level, over days and games.
class BugKillMedalManager : public CountingMedalManager {
 public:
  explicit BugKillMedalManager(Game* game);
  void on_update(float dt) override;
  void on_bug_die(Bug* bug) override;
  void on_day_end() override;
};

// Fast waterings and gatherings of one day.
class FastReactionMedalManager : public CountingMedalManager {
 public:
  explicit FastReactionMedalManager(Game* game);
  void on_update(float dt) override;
  void on_fast_pour() override;
  void on_fast_gather() override;
  void on_day_end() override;
};

// Money earned within one day; checked at each earning.
class TradeMedalManager : public CountingMedalManager {
 public:
  explicit TradeMedalManager(Game* game);
  void on_update(float dt) override;
  void on_day_start() override;
  void on_money_earned(int amount) override;
};

// Bouquets sold since the last level. Every farm owns one; only the manager of the farm the
// player stands on counts a sale, so a sale counts once however many farms the game holds.
class BouqetMedalManager : public CountingMedalManager {
 public:
  BouqetMedalManager(Game* game, const std::string& location);
  void on_game_start() override;
  void on_bouquet_sold(void* bouquet) override;

 private:
  std::string location_;
};

}  // namespace green_vale
}  // namespace zorel
