/*
 * Applies the rules for changing the running game's state, handing over to the installed
 * GameServices whatever needs a farm, item, screen or cursor. The name in location_ decides which
 * purse the money calls touch, so set_location must run before money is paid at a new place.
 * Session and weapon may arrive in either order, since both setters end in update_cursor_, which
 * waits for the two. Pest animations are built on first request and kept until released, while the
 * combo table is rebuilt whenever its bound count calls load_combos.
 */
#include "game/state/Game.h"

#include <algorithm>

#include "core/lumora/properties/LumoraPropertyHolder.h"
#include "core/lumora/properties/PaddedString.h"
#include "core/lumora/properties/ValueUpdaters.h"
#include "game/app/GameResourceManager.h"
#include "game/app/ResourceGroups.h"
#include "game/state/GameServices.h"
#include "game/state/Locations.h"

namespace zorel {
namespace green_vale {

namespace {


}  // namespace

// GameServices::get throws when no table is installed, so install must come before the first game
// is constructed. services_ is declared ahead of mark_schedule_, which makes it ready for use in
// this list.
Game::Game()
    : services_(GameServices::get()), alive_(std::make_shared<int>(0)), mark_schedule_(services_.make_mark_schedule()) {}

Game::Game(const std::string& mode)
    : services_(GameServices::get()),
      alive_(std::make_shared<int>(0)),
      mark_schedule_(services_.make_mark_schedule()),
      mode_(mode) {}

Game::~Game() = default;

int Game::get_money() const { return location_.name == kCrystalLocation ? crystals_ : gold_; }

int Game::get_earned_money() const { return location_.name == kCrystalLocation ? earned_crystals_ : earned_gold_; }

// Plain overwrite of the current purse: unlike add_money it neither stops at 0 nor changes the
// earned total.
void Game::set_money(int money) { (location_.name == kCrystalLocation ? crystals_ : gold_) = money; }

// The result is the amount asked for, not the real change: with 30 gold, adding -50 leaves 0 and
// returns -50.
int Game::add_money(int amount) {
  const bool crystals = location_.name == kCrystalLocation;
  int& money = crystals ? crystals_ : gold_;
  int& earned = crystals ? earned_crystals_ : earned_gold_;
  money += amount;
  if (money < 0) money = 0;
  // Only income counts as earned, so spending never lowers that total.
  if (amount > 0) earned += amount;
  return amount;
}

// With 2 points, spending 3 returns -1 and the 2 remain.
int Game::spend_skill_points(int count) {
  const int left = skill_points_ - count;
  if (left >= 0) skill_points_ = left;
  return left;
}

// Replacing the whole record also clears on_farm and in_town. The services are told last, when the
// game already reports the new place.
void Game::set_location(const std::string& name) {
  location_ = CurrentLocation{name, false, false};
  services_.location_set(name);
}

void Game::enable_town(const std::string& name) {
  enabled_towns_.insert(name);
  new_town_ = true;
}

void Game::disable_town(const std::string& name) {
  enabled_towns_.erase(name);
  // The screen is popped only if the player is inside this very town; closing another one just
  // removes its name.
  if (name != location_.name || !location_.in_town) return;
  location_.in_town = false;
  if (session_) services_.pop_top_screen(*session_);
}

const ItemCreator* Game::get_item_creator() { return services_.item_creator(*this); }

void Game::register_prototype(const InventoryItem& item) { services_.register_prototype(*this, item); }

// An unknown name gets its prototype first, so that a counted item can also be made. Repeated
// calls add up: 3 and then 2 give a total of 5.
void Game::add_task_items(const std::string& name, int count) {
  if (!services_.has_item(*this, name)) services_.register_quest_item(*this, name);
  task_items_left_[name] += count;
  task_items_total_[name] += count;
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

// Medals leave in the order they were gained. The name is copied before pop_front destroys the
// entry.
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

void Game::update_cursor_() {
  if (weapon_ && session_) services_.set_cursor(*session_, services_.weapon_cursor(*weapon_));
}

std::string Game::get_weapon_name() const { return weapon_ ? services_.weapon_name(*weapon_) : std::string(); }

// The reference stays good as other pests are added, because map entries do not move, but must not
// be kept across release_bug_animations.
BugAnimationSet& Game::get_bug_animations(const std::string& bug_name) {
  std::shared_ptr<BugAnimationSet>& set = bug_animations_[bug_name];
  if (!set) set = services_.make_bug_animations(bug_name);
  return *set;
}

void Game::release_bug_animations() {
  bug_animations_.clear();
  ResourceManager::instance().release_group(pests_picture_group);
}

void Game::bind_combo_set() {
  // The holder is stored before the updater is bound, because load_combos takes its path from
  // combo_properties_.
  combo_properties_ = std::make_shared<lumora::LumoraPropertyHolder>("root/combo_set", true);
  combo_properties_->get_int("combos_count", 0,
                             properties::make_property_value_updater<int>([this](int count) { load_combos(count); }));
}

// Records count from 1, so record 3 is read from "combo.00003" under the set's path. A count of 0
// or less leaves the table empty.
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
  // Records may come in any order: hits of 10, 5, 5 become 5, 5, 10, and equal ones keep their
  // record order.
  std::stable_sort(combo_steps_.begin(), combo_steps_.end(),
                   [](const ComboStep& a, const ComboStep& b) { return a.hits < b.hits; });
}

std::string Game::score_table_key() const { return mode_ + "_" + difficulty_name(difficulty_); }

}  // namespace green_vale
}  // namespace zorel
