#pragma once
// The running game as every part of it sees it: money, experience, level and skill points,
// mode, difficulty and day; where the player stands, the open towns and farms, the quest
// marks and task counters; the event list with the weather table, the weapon, the pests'
// pictures, the combo table and the gained medals. The parts that stand above the models
// (the skills, levels, tutorials, medal managers and inventories, the farms and towns, the
// helper, the quest journal and the shop's entries) are held by the game's root
// (GameRoot, game/session) and reached here through virtual functions, so the models
// include this header and never the root's. The farms, towns and items themselves are made
// through the installed GameServices.
#include <cstdint>
#include <list>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "game/state/DifficultParams.h"
#include "game/state/GameEvents.h"
#include "game/state/WhetherTable.h"

namespace zorel {
namespace lumora {
class LumoraPropertyHolder;
}

namespace green_vale {

class BugAnimationSet;
class CharacterSkills;
class ExpLevels;
class Farm;
class GameHolder;
class GameServices;
class GameSession;
class Helper;
class InventoryItem;
class InventoryManager;
class ItemCreator;
class QuestInfoStore;
class SetMarkByDay;
class ShopItemRegistry;
class SimpleTown;
class SkillEvents;
class TargetClicksMedalManager;
class TutorialManager;
class Weapon;

struct CurrentLocation {
  std::string name;  // empty on the global map
  bool on_farm = false;
  bool in_town = false;
};

struct ComboStep {
  int hits = 0;        // consecutive hits from which the step applies
  float damage = 1.0f;  // the step's damage factor
};

class Game {
 public:
  virtual ~Game();
  Game(const Game&) = delete;
  Game& operator=(const Game&) = delete;

  GameSession* get_session() const { return session_; }
  const std::string& get_mode() const { return mode_; }
  unsigned get_difficulty() const { return difficulty_; }
  int get_day() const { return day_; }
  int get_experience() const { return experience_; }
  int get_level() const { return level_; }
  int get_skill_points() const { return skill_points_; }
  WhetherTable& get_weather() { return weather_; }
  // The game's item prototypes; null while none are loaded.
  const ItemCreator* get_item_creator();
  // Keeps a copy of a saved item as the prototype of its name: every inventory read back
  // hands the names it holds here, so that the game can make each of them again by name.
  void register_prototype(const InventoryItem& item);
  // The store behind them, one per game: the services make it on its first need, and it goes
  // with the game.
  std::shared_ptr<ItemCreator>& item_store() { return item_store_; }
  // The marks this game sets and resets by its days, made with the game; null when the
  // services make none.
  SetMarkByDay* get_mark_schedule() const { return mark_schedule_.get(); }
  GameEvents& get_event_listeners() { return listeners_; }
  const std::string& get_quest_info_group() const { return quest_info_group_; }
  const std::vector<ComboStep>& get_combo_steps() const { return combo_steps_; }
  const CurrentLocation& get_current_location() const { return location_; }
  const std::shared_ptr<Weapon>& get_weapon() const { return weapon_; }
  std::shared_ptr<GameHolder> get_game_holder() const { return holder_; }
  bool has_new_town() const { return new_town_; }
  bool is_intro_shown() const { return intro_shown_; }
  void* get_tutorial_object() const { return tutorial_object_; }

  void clear_new_town() { new_town_ = false; }
  void set_intro_shown() { intro_shown_ = true; }
  void set_tutorial_object(void* object) { tutorial_object_ = object; }
  void set_quest_info_group(const std::string& group) { quest_info_group_ = group; }
  void leave_town() { location_.in_town = false; }

  // Money is crystals at "location_5", gold everywhere else (also on the map).
  int get_money() const;
  void set_money(int money);
  // Never below 0: a spending larger than the balance leaves 0. Returns the amount.
  int add_money(int amount);
  int get_earned_money() const;

  // The points left; negative means refused and nothing spent.
  int spend_skill_points(int count);

  void set_location(const std::string& name);
  std::shared_ptr<Farm> get_current_farm() { return get_farm(location_.name); }
  std::shared_ptr<SimpleTown> get_current_town() { return get_town(location_.name); }
  bool is_town_enabled(const std::string& name) const { return enabled_towns_.count(name) != 0; }
  void enable_town(const std::string& name);
  void disable_town(const std::string& name);
  bool is_farm_enabled(const std::string& name) const { return enabled_farms_.count(name) != 0; }
  void enable_farm(const std::string& name) { enabled_farms_.insert(name); }
  void disable_farm(const std::string& name) { enabled_farms_.erase(name); }
  const std::set<std::string>& enabled_towns() const { return enabled_towns_; }
  const std::set<std::string>& enabled_farms() const { return enabled_farms_; }

  bool has_mark(const std::string& name) const { return marks_.count(name) != 0; }
  void set_mark(const std::string& name) { marks_.insert(name); }
  void reset_mark(const std::string& name) { marks_.erase(name); }
  const std::set<std::string>& marks() const { return marks_; }

  void add_task_items(const std::string& name, int count);
  bool is_task_item(const std::string& name) const;
  int get_task_items_left(const std::string& name) const;
  int get_task_items_total(const std::string& name) const;

  void add_gained_medal(const std::string& name) { gained_medals_.push_back(name); }
  bool has_gained_medals() const { return !gained_medals_.empty(); }
  std::string pop_gained_medal();

  void attach_session(GameSession* session);
  void set_weapon(std::shared_ptr<Weapon> weapon);
  std::string get_weapon_name() const;
  BugAnimationSet& get_bug_animations(const std::string& bug_name);
  // The pests' pictures go with the store that points at them (the player moved on; no pest is
  // on a field): a farm day loads again those it needs.
  void release_bug_animations();
  // Binds "root/combo_set/@combos_count" to load_combos.
  void bind_combo_set();
  void load_combos(int count);

  // The high-score table of this game: the mode, "_" and the difficulty's name.
  std::string score_table_key() const;

  // While the game exists the token is alive: listeners that may outlive the game (those of
  // shared farms) leave its event list only while it is.
  std::weak_ptr<void> lifetime() const { return alive_; }

  // What the root holds.
  virtual const ExpLevels& get_exp_levels() const = 0;
  virtual CharacterSkills& get_skills() = 0;
  virtual InventoryManager& get_inventory() = 0;
  virtual SkillEvents& get_skill_events() = 0;
  virtual TutorialManager& get_tutorial_manager() = 0;
  virtual TargetClicksMedalManager& get_target_clicks_manager() = 0;
  // The quest journal entries, made on first use.
  virtual QuestInfoStore& get_quest_info() = 0;
  virtual const std::shared_ptr<Helper>& get_helper() const = 0;
  virtual void set_helper(std::shared_ptr<Helper> helper) = 0;
  // The farm shop's entry prototypes of this game, made on first use (game/shop).
  virtual ShopItemRegistry& get_shop_items() = 0;

  // Returns the new level; every level gained gives a skill point, one lost takes it back.
  virtual int add_experience(int amount) = 0;
  virtual void set_difficulty(unsigned difficulty) = 0;

  virtual std::shared_ptr<Farm> get_farm(const std::string& name) = 0;
  virtual std::shared_ptr<Farm> enter_farm() = 0;
  virtual void leave_farm() = 0;
  virtual std::shared_ptr<SimpleTown> get_town(const std::string& name) = 0;
  virtual std::shared_ptr<SimpleTown> enter_town() = 0;
  virtual bool are_all_towns_done() = 0;
  virtual const std::map<std::string, std::shared_ptr<Farm>>& farms() const = 0;

  virtual InventoryManager& get_inventory_for(const InventoryItem& item) = 0;
  virtual void add_item(const std::shared_ptr<InventoryItem>& item) = 0;
  virtual int remove_item(InventoryItem& item, int count) = 0;
  virtual void purge_inventories() = 0;
  virtual void clear_task_items(const std::string& name) = 0;

  // Starts the next day on the current farm.
  virtual void next_day() = 0;

 protected:
  // The empty game a load fills, or a new game of the mode; the root fills in the rest.
  Game();
  explicit Game(const std::string& mode);

  void update_cursor_();

  GameServices& services_;
  std::shared_ptr<void> alive_;
  std::shared_ptr<ItemCreator> item_store_;
  std::shared_ptr<SetMarkByDay> mark_schedule_;
  std::shared_ptr<lumora::LumoraPropertyHolder> combo_properties_;
  GameSession* session_ = nullptr;
  std::string mode_;
  std::shared_ptr<Weapon> weapon_;
  int earned_gold_ = 0;
  int gold_ = 0;
  int crystals_ = 0;
  int earned_crystals_ = 0;
  int day_ = 0;
  int experience_ = 0;
  int level_ = 0;
  int skill_points_ = 0;
  unsigned difficulty_ = static_cast<unsigned>(Difficult::casual);
  WhetherTable weather_;
  std::list<std::string> gained_medals_;
  std::map<std::string, std::shared_ptr<BugAnimationSet>> bug_animations_;
  GameEvents listeners_;
  CurrentLocation location_;
  std::set<std::string> enabled_towns_;
  std::set<std::string> enabled_farms_;
  std::map<std::string, int32_t> task_items_left_;
  std::map<std::string, int32_t> task_items_total_;
  std::set<std::string> spare_names_;  // kept in the save file only
  std::vector<ComboStep> combo_steps_;
  bool intro_shown_ = false;
  bool new_town_ = false;
  std::set<std::string> marks_;
  std::shared_ptr<GameHolder> holder_;
  void* tutorial_object_ = nullptr;  // not owned
  std::string quest_info_group_;
};

}  // namespace green_vale
}  // namespace zorel
