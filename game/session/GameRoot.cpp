/*
 * Assembles a running game and routes work between its parts. One constructor leaves the game bare
 * for a load, the other stocks a new one with gold, a weapon, plants and water. Farms and towns
 * are made on first request and kept by name, and an item goes to the global inventory or the
 * current farm's, as the item itself decides. Creating and handling the models is left to
 * services_, while facts such as the difficulty are published as named marks.
 */
#include "game/session/GameRoot.h"

#include "core/lumora/config/ConfigKeys.h"
#include "game/farm/CommonParam.h"
#include "game/session/QuestInfoStore.h"
#include "game/state/GameHolder.h"
#include "game/state/GameServices.h"
#include "game/state/Locations.h"

namespace zorel {
namespace green_vale {

namespace {

// A task item is removed from the inventory by at most this many at once.
constexpr int task_items_cleared = 1000;

}  // namespace

GameRoot::GameRoot() : inventory_(this) {
  build_members_();
  listeners_.add_listener(&skill_events_);
  // Both branches write the mark, so after construction it agrees with the setting whichever way
  // the setting stands.
  if (lumora::config_keys::debug_quests.get()) {
    set_mark("debug");
  } else {
    reset_mark("debug");
  }
}

GameRoot::GameRoot(const std::string& mode) : Game(mode), inventory_(this) {
  gold_ = earned_gold_ = CommonParam::instance().get_gold_at_start();
  build_members_();
  quest_info_group_.clear();
  holder_ = std::make_shared<GameHolder>(this);
  services_.set_quest_info_group_id(*this, 0);
  // load_items is given the holder, so the holder must be made first; the items created further
  // down come after both.
  services_.load_items(*this, holder_);
  skill_events_.load_config();
  listeners_.add_listener(&skill_events_);
  add_item(services_.make_weapon_item("simple_sword"));
  enabled_towns_.insert(kFirstLocation);
  new_town_ = true;
  // The planting below asks for the current farm, so a location has to be set before the loop
  // runs.
  set_location(kFirstLocation);
  for (const std::string& name : CommonParam::instance().get_vegetations_at_start()) {
    std::shared_ptr<InventoryItem> plant = services_.create_item(*this, name);
    if (!plant) continue;  // the configuration names a plant without a prototype
    add_item(plant);
    services_.plant(*get_current_farm(), plant);
  }
  const std::string water = services_.water_item_name();
  for (int i = 0; i < CommonParam::instance().get_water_at_start(); ++i) {
    if (std::shared_ptr<InventoryItem> item = services_.create_item(*this, water)) add_item(item);
  }
  // The first location was needed for the planting only. The new game starts with an empty
  // location name, the state in which purge_inventories leaves farms alone.
  set_location("");
  tutorials_.queue("town_location_1", "town_talker");
  for (const char* mark : {"shop_well_1", "shop_well_2", "shop_well_3", "treemark_1"}) set_mark(mark);
  bind_combo_set();
}

ShopItemRegistry& GameRoot::get_shop_items() {
  if (!shop_items_) shop_items_ = GameServices::get().make_shop_items(*this);
  return *shop_items_;
}

QuestInfoStore& GameRoot::get_quest_info() {
  if (!quest_info_) quest_info_ = std::make_shared<QuestInfoStore>();
  return *quest_info_;
}

GameRoot::~GameRoot() {
  CommonParam::instance().release();
  // The managers leave the event list, which the game's state holds, while it still exists.
}

void GameRoot::build_members_() {
  gather_product_medals_ = std::make_unique<GatherProductMedalManager>(this);
  dont_hit_vegetation_medals_ = std::make_unique<DontHitVegetationMedalManager>(this);
  dont_die_vegetation_medals_ = std::make_unique<DontDieVegetationMedalManager>(this);
  target_clicks_medals_ = std::make_unique<TargetClicksMedalManager>(this);
  bug_kill_medals_ = std::make_unique<BugKillMedalManager>(this);
  fast_reaction_medals_ = std::make_unique<FastReactionMedalManager>(this);
  trade_medals_ = std::make_unique<TradeMedalManager>(this);
}

// Skill points grow by the difference in levels, not by one per call: going from level 3 to level
// 5 in a single step adds 2 points, and staying on a level adds 0.
int GameRoot::add_experience(int amount) {
  experience_ += amount;
  const int level = exp_levels_.level_for(experience_);
  skill_points_ += level - level_;
  level_ = level;
  return level;
}

void GameRoot::set_difficulty(unsigned difficulty) {
  // The old mark is taken off while difficulty_ still holds the old value, and the experience
  // levels are rebuilt only after the parameters have the new one. experience_ and level_ keep
  // their values until the next add_experience.
  reset_mark(difficulty_name(difficulty_));
  difficulty_ = difficulty;
  if (DifficultParams* params = DifficultParams::current()) params->set_difficulty(difficulty);
  exp_levels_ = ExpLevels();
  set_mark(difficulty_name(difficulty));
}

std::shared_ptr<Farm> GameRoot::get_farm(const std::string& name) {
  // This is a reference to the map's slot, which operator[] creates as null for a new name, so the
  // assignment below also stores the farm for later calls.
  std::shared_ptr<Farm>& farm = farms_[name];
  if (!farm) farm = services_.make_farm(*this, name);
  return farm;
}

std::shared_ptr<Farm> GameRoot::enter_farm() {
  location_.on_farm = true;
  std::shared_ptr<Farm> farm = get_current_farm();
  if (helper_) services_.helper_enter_farm(*helper_, *farm);
  return farm;
}

void GameRoot::leave_farm() {
  location_.on_farm = false;
  if (helper_) services_.helper_leave_farm(*helper_);
}

std::shared_ptr<SimpleTown> GameRoot::get_town(const std::string& name) {
  std::shared_ptr<SimpleTown>& town = towns_[name];
  if (!town) town = services_.make_town(*this, name);
  return town;
}

std::shared_ptr<SimpleTown> GameRoot::enter_town() {
  location_.in_town = true;
  return get_current_town();
}

// Only towns already made through get_town count: with none made the result is true.
bool GameRoot::are_all_towns_done() {
  for (const auto& town : towns_)
    if (town.second && !services_.is_town_done(*town.second)) return false;
  return true;
}

InventoryManager& GameRoot::get_inventory_for(const InventoryItem& item) {
  if (!item.in_farm_inventory()) return inventory_;
  return services_.farm_inventory(*get_current_farm());
}

// A call counts as one item towards a pending task. With 3 left, three calls bring the counter to
// 2, 1 and 0, and the third drops both counters. Null items and bonus products return before they
// touch an inventory or a counter.
void GameRoot::add_item(const std::shared_ptr<InventoryItem>& item) {
  if (!item || services_.is_bonus_product(*item)) return;
  get_inventory_for(*item).add(item);
  auto left = task_items_left_.find(item->name());
  if (left == task_items_left_.end()) return;
  if (--left->second > 0) return;
  // The key used here lives inside the entry of task_items_left_, so that entry must be erased
  // last.
  task_items_total_.erase(left->first);
  task_items_left_.erase(left);
}

int GameRoot::remove_item(InventoryItem& item, int count) { return get_inventory_for(item).remove(&item, count); }

void GameRoot::purge_inventories() {
  inventory_.remove_marked();
  if (!location_.name.empty()) services_.farm_inventory(*get_current_farm()).remove_marked();
}

// An item of the name is created just as a pattern, to pick the inventory and to tell it what to
// remove; it is never added. An unknown name is registered before that. Both counters end at 0
// even when no item could be created.
void GameRoot::clear_task_items(const std::string& name) {
  if (!services_.has_item(*this, name)) services_.register_quest_item(*this, name);
  if (std::shared_ptr<InventoryItem> item = services_.create_item(*this, name))
    get_inventory_for(*item).remove(item.get(), task_items_cleared);
  task_items_left_[name] = 0;
  task_items_total_[name] = 0;
}

void GameRoot::next_day() {
  // The day advances first, so the mark schedule is applied for the day that begins: leaving day 4
  // applies day 5.
  ++day_;
  services_.apply_mark_schedule(*this, day_);
  services_.start_farm_day(*get_current_farm());
  inventory_.on_new_day();
}

}  // namespace green_vale
}  // namespace zorel
