/*
 * Holds and changes the state of one game: money, experience, places, items, tasks and marks. The
 * current location's name steers much of it, choosing the currency for the money methods and the
 * farm whose inventory takes farm items. Farms and towns are made on first request and then kept.
 * Work on those objects goes through services_, while the counters and maps are changed here.
 */
#include "game/session/Game.h"

#include <algorithm>

#include "core/lumora/config/ConfigKeys.h"
#include "core/lumora/properties/LumoraPropertyHolder.h"
#include "core/lumora/properties/PaddedString.h"
#include "core/lumora/properties/ValueUpdaters.h"
#include "game/farm/CommonParam.h"
#include "game/session/QuestInfoStore.h"
#include "game/state/GameHolder.h"
#include "game/state/GameServices.h"

namespace zorel {
namespace green_vale {

namespace {

// The location whose currency is crystals.
constexpr char crystal_location[] = "location_5";
// A task item is removed from the inventory by at most this many at once.
constexpr int task_items_cleared = 1000;

}  // namespace

// Makes no holder, starting items or towns, unlike the constructor with a mode. The "debug" mark
// is set or reset to match the configuration.
Game::Game() : services_(GameServices::get()), alive_(std::make_shared<int>(0)), inventory_(this) {
  build_members_();
  listeners_.add_listener(&skill_events_);
  if (lumora::config_keys::debug_quests.get()) {
    set_mark("debug");
  } else {
    reset_mark("debug");
  }
}

Game::Game(const std::string& mode)
    : services_(GameServices::get()), alive_(std::make_shared<int>(0)), mode_(mode), inventory_(this) {
  // The starting gold counts as earned too, so a new game does not begin with less earned than
  // held.
  gold_ = earned_gold_ = CommonParam::instance().get_gold_at_start();
  build_members_();
  quest_info_group_.clear();
  // The holder has to exist before load_items, which receives it.
  holder_ = std::make_shared<GameHolder>(this);
  services_.set_quest_info_group_id(*this, 0);
  services_.load_items(*this, holder_);
  skill_events_.load_config();
  listeners_.add_listener(&skill_events_);
  add_item(services_.make_weapon_item("simple_sword"));
  enabled_towns_.insert("location_1");
  new_town_ = true;
  // The location is needed while plants and water are added: farm items go to the current farm's
  // inventory, and planting needs the farm itself. It is cleared again once the stock is in place.
  set_location("location_1");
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
  set_location("");
  tutorials_.queue("town_location_1", "town_talker");
  for (const char* mark : {"shop_well_1", "shop_well_2", "shop_well_3", "treemark_1"}) set_mark(mark);
  bind_combo_set();
}

QuestInfoStore& Game::get_quest_info() {
  if (!quest_info_) quest_info_ = std::make_shared<QuestInfoStore>();
  return *quest_info_;
}

Game::~Game() {
  CommonParam::instance().release();
  // The managers leave the event list while it still exists (members go in reverse order).
}

void Game::build_members_() {
  gather_product_medals_ = std::make_unique<GatherProductMedalManager>(this);
  dont_hit_vegetation_medals_ = std::make_unique<DontHitVegetationMedalManager>(this);
  dont_die_vegetation_medals_ = std::make_unique<DontDieVegetationMedalManager>(this);
  target_clicks_medals_ = std::make_unique<TargetClicksMedalManager>(this);
  bug_kill_medals_ = std::make_unique<BugKillMedalManager>(this);
  fast_reaction_medals_ = std::make_unique<FastReactionMedalManager>(this);
  trade_medals_ = std::make_unique<TradeMedalManager>(this);
}

// Crystals count in "location_5"; in any other location, or with no location set, the money is
// gold.
int Game::get_money() const { return location_.name == crystal_location ? crystals_ : gold_; }

int Game::get_earned_money() const { return location_.name == crystal_location ? earned_crystals_ : earned_gold_; }

void Game::set_money(int money) { (location_.name == crystal_location ? crystals_ : gold_) = money; }

// A negative amount spends, and the money stops at 0. Only gains raise the earned total. The
// return value is the amount asked for, not the change made: with 30 gold, add_money(-50) leaves 0
// and returns -50.
int Game::add_money(int amount) {
  const bool crystals = location_.name == crystal_location;
  int& money = crystals ? crystals_ : gold_;
  int& earned = crystals ? earned_crystals_ : earned_gold_;
  money += amount;
  if (money < 0) money = 0;
  if (amount > 0) earned += amount;
  return amount;
}

// The level is worked out anew from the total experience, and each level gained gives one skill
// point: going from level 3 to level 5 in one call adds 2. The level is returned whether or not it
// changed.
int Game::add_experience(int amount) {
  experience_ += amount;
  const int level = exp_levels_.level_for(experience_);
  skill_points_ += level - level_;
  level_ = level;
  return level;
}

// Spends nothing when the points don't suffice and returns the shortfall as a negative number:
// with 2 points, asking for 3 returns -1 and keeps the 2.
int Game::spend_skill_points(int count) {
  const int left = skill_points_ - count;
  if (left >= 0) skill_points_ = left;
  return left;
}

void Game::set_difficulty(unsigned difficulty) {
  // The old mark goes first, while difficulty_ still gives its name.
  reset_mark(difficulty_name(difficulty_));
  difficulty_ = difficulty;
  if (DifficultParams* params = DifficultParams::current()) params->set_difficulty(difficulty);
  // The table is replaced, but level_ and skill_points_ stay as they are until the next
  // add_experience measures the experience against it.
  exp_levels_ = ExpLevels();
  set_mark(difficulty_name(difficulty));
}

// Both flags start false, so a new location is neither its farm nor its town until enter_farm or
// enter_town is called.
void Game::set_location(const std::string& name) {
  location_ = CurrentLocation{name, false, false};
  services_.location_set(name);
}

// The lookup creates an empty slot for an unknown name, and the reference lets the new farm fill
// it, so later calls return the same object. get_town works the same way.
std::shared_ptr<Farm> Game::get_farm(const std::string& name) {
  std::shared_ptr<Farm>& farm = farms_[name];
  if (!farm) farm = services_.make_farm(*this, name);
  return farm;
}

std::shared_ptr<Farm> Game::enter_farm() {
  location_.on_farm = true;
  std::shared_ptr<Farm> farm = get_current_farm();
  if (helper_) services_.helper_enter_farm(*helper_, *farm);
  return farm;
}

void Game::leave_farm() {
  location_.on_farm = false;
  if (helper_) services_.helper_leave_farm(*helper_);
}

std::shared_ptr<SimpleTown> Game::get_town(const std::string& name) {
  std::shared_ptr<SimpleTown>& town = towns_[name];
  if (!town) town = services_.make_town(*this, name);
  return town;
}

std::shared_ptr<SimpleTown> Game::enter_town() {
  location_.in_town = true;
  return get_current_town();
}

void Game::enable_town(const std::string& name) {
  enabled_towns_.insert(name);
  new_town_ = true;
}

// The town leaves the enabled set in any case. The top screen is closed only if the player is in
// this very town and a session is attached.
void Game::disable_town(const std::string& name) {
  enabled_towns_.erase(name);
  if (name != location_.name || !location_.in_town) return;
  location_.in_town = false;
  if (session_) services_.pop_top_screen(*session_);
}

// Looks only at towns that have an entry in towns_, so an enabled town not yet requested does not
// count, and with no entries the answer is true.
bool Game::are_all_towns_done() {
  for (const auto& town : towns_)
    if (town.second && !services_.is_town_done(*town.second)) return false;
  return true;
}

const ItemCreator* Game::get_item_creator() { return services_.item_creator(*this); }

// For a farm item the current farm is used, so a location must be set before such an item is added
// or removed.
InventoryManager& Game::get_inventory_for(const InventoryItem& item) {
  if (!item.in_farm_inventory()) return inventory_;
  return services_.farm_inventory(*get_current_farm());
}

// Each item added lowers an open task's count by one. With 3 left, the third item removes the
// task's entries from both maps. Null items and bonus products are ignored and do not count.
void Game::add_item(const std::shared_ptr<InventoryItem>& item) {
  if (!item || services_.is_bonus_product(*item)) return;
  get_inventory_for(*item).add(item);
  auto left = task_items_left_.find(item->name());
  if (left == task_items_left_.end()) return;
  if (--left->second > 0) return;
  // The total is erased first, because left->first is the key and is gone once its own entry is
  // erased.
  task_items_total_.erase(left->first);
  task_items_left_.erase(left);
}

int Game::remove_item(InventoryItem& item, int count) { return get_inventory_for(item).remove(&item, count); }

void Game::purge_inventories() {
  inventory_.remove_marked();
  // Without a location there is no current farm to purge.
  if (!location_.name.empty()) services_.farm_inventory(*get_current_farm()).remove_marked();
}

// Counts add up over calls: with 3 left of 10, adding 5 gives 8 left of 15. An unknown name is
// registered first, so that an item can later be made from it.
void Game::add_task_items(const std::string& name, int count) {
  if (!services_.has_item(*this, name)) services_.register_quest_item(*this, name);
  task_items_left_[name] += count;
  task_items_total_[name] += count;
}

// The item created here is a sample: it picks the inventory and tells remove what to take out.
// Both entries stay in the maps at 0, which the getters report just like a missing entry.
void Game::clear_task_items(const std::string& name) {
  if (!services_.has_item(*this, name)) services_.register_quest_item(*this, name);
  if (std::shared_ptr<InventoryItem> item = services_.create_item(*this, name))
    get_inventory_for(*item).remove(item.get(), task_items_cleared);
  task_items_left_[name] = 0;
  task_items_total_[name] = 0;
}

bool Game::is_task_item(const std::string& name) const { return get_task_items_left(name) > 0; }

int Game::get_task_items_left(const std::string& name) const {
  auto found = task_items_left_.find(name);
  return found == task_items_left_.end() ? 0 : found->second;
}

int Game::get_task_items_total(const std::string& name) const {
  auto found = task_items_total_.find(name);
  return found == task_items_total_.end() ? 0 : found->second;
}

// Medals come out in queue order from the front; an empty string means none is waiting.
std::string Game::pop_gained_medal() {
  if (gained_medals_.empty()) return std::string();
  std::string name = gained_medals_.front();
  gained_medals_.pop_front();
  return name;
}

void Game::attach_session(GameSession* session) {
  session_ = session;
  update_cursor_();
}

void Game::set_weapon(std::shared_ptr<Weapon> weapon) {
  weapon_ = std::move(weapon);
  update_cursor_();
}

// The cursor needs both a weapon and a session, so attach_session and set_weapon both call this
// and whichever comes second sets it.
void Game::update_cursor_() {
  if (weapon_ && session_) services_.set_cursor(*session_, services_.weapon_cursor(*weapon_));
}

std::string Game::get_weapon_name() const { return weapon_ ? services_.weapon_name(*weapon_) : std::string(); }

BugAnimationSet& Game::get_bug_animations(const std::string& bug_name) {
  std::shared_ptr<BugAnimationSet>& set = bug_animations_[bug_name];
  if (!set) set = services_.make_bug_animations(bug_name);
  return *set;
}

void Game::bind_combo_set() {
  // The holder is stored before the count is requested, since load_combos builds its path from it.
  combo_properties_ = std::make_shared<lumora::LumoraPropertyHolder>("root/combo_set", true);
  combo_properties_->get_int("combos_count", 0,
                             properties::make_property_value_updater<int>([this](int count) { load_combos(count); }));
}

// Replaces the whole list. A record without values gets 0 hits and a damage of 1.0.
void Game::load_combos(int count) {
  combo_steps_.clear();
  const std::string path = combo_properties_ ? combo_properties_->name() : std::string("root/combo_set");
  for (int i = 1; i <= count; ++i) {
    // Repeated records are numbered in five digits by the property loader.
    lumora::LumoraPropertyHolder step(path + "/combo." + lumora::to_padded_string(i), true);
    ComboStep combo;
    combo.hits = step.get_int("comobos_count", 0);
    combo.damage = step.get_float("damage", 1.0f);
    combo_steps_.push_back(combo);
  }
  // Steps end up in rising order of hits; the stable sort keeps steps with equal hits in record
  // order.
  std::stable_sort(combo_steps_.begin(), combo_steps_.end(),
                   [](const ComboStep& a, const ComboStep& b) { return a.hits < b.hits; });
}

// The day is raised first, so the mark schedule is applied for the new day, and the marks are in
// place before the farm starts it. A current farm is required.
void Game::next_day() {
  ++day_;
  services_.apply_mark_schedule(*this, day_);
  services_.start_farm_day(*get_current_farm());
  inventory_.on_new_day();
}

}  // namespace green_vale
}  // namespace zorel
