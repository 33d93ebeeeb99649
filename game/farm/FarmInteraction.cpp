// The player's hand on the field: what a left click, a right click and the resting cursor do
// on the current farm.
#include <cmath>

#include "game/app/CursorModes.h"
#include "game/farm/Farm.h"
#include "game/farm/ProductStorage.h"
#include "game/farm/WaterStorage.h"
#include "game/farm/FlyingProduct.h"
#include "game/farm/Ridge.h"
#include "game/farm/Vegetation.h"
#include "game/farm/Items.h"
#include "game/farm/PowerUps.h"
#include "game/pests/Pests.h"
#include "game/progress/CharacterSkills.h"
#include "game/progress/MedalManagers.h"
#include "game/farm/Helper.h"
#include "game/state/Game.h"
#include "game/state/GameServices.h"

namespace zorel {
namespace green_vale {

namespace {

// Quest items are gathered, and show the gathering hand, within this many pixels; dropped
// prizes show the hand within it too.
constexpr int kQuestItemReach = 20;

// Within reach: the truncated Euclidean distance from the rounded position is below r.
bool within_reach(const math::Point2I& p, float fx, float fy, int r) {
  const double dx = p.x() - static_cast<int>(fx + 0.5f), dy = p.y() - static_cast<int>(fy + 0.5f);
  return static_cast<int>(std::sqrt(dx * dx + dy * dy)) < r;
}

bool within_reach(const math::Point2I& p, const math::Point2I& at, int r) {
  return within_reach(p, static_cast<float>(at.x()), static_cast<float>(at.y()), r);
}

// The square of half width r about the rounded position, left and top edges included.
bool bug_under(const Bug& bug, const math::Point2I& p) {
  const int r = bug.click_radius();
  const math::Point2I b = bug.rounded_position();
  return b.x() - r <= p.x() && p.x() < b.x() + r && b.y() - r <= p.y() && p.y() < b.y() + r;
}

bool helper_under(const Helper& helper, const math::Point2I& p) {
  const float dx = helper.position().x() - static_cast<float>(p.x());
  const float dy = helper.position().y() - static_cast<float>(p.y());
  const float r = static_cast<float>(helper.click_radius());
  return dx * dx + dy * dy < r * r;
}

}  // namespace

float combo_factor(const std::vector<ComboStep>& steps, int hits) {
  float factor = 1.0f;
  for (const ComboStep& step : steps)
    if (step.hits <= hits) factor = step.damage;
  return factor;
}

std::shared_ptr<InventoryItem> Farm::find_water_item(InventoryManager& inventory) {
  return green_vale::find_water_item(inventory);
}

float Farm::attack_damage(Bug& bug) {
  CharacterSkills& skills = game()->get_skills();
  const std::shared_ptr<Weapon>& weapon = game()->get_weapon();
  return skills.get_factor("attack") * skills.get_factor("attack_specific_" + bug.name()) *
         (weapon ? weapon->damage() : 0.0f);
}

// A left click is offered to everything under it in turn; each thing it reaches counts as a
// hit for the target-clicks medal.
void Farm::on_select_press(const math::Point2I& p) {
  TargetClicksMedalManager& medal = game()->get_target_clicks_manager();
  medal.begin_click();
  if (manual_work_enabled()) click_plants_and_products_(p, medal);
  gather_quest_items_(p, medal);
  gather_prizes_(p, medal);
  const bool bug_hit = manual_work_enabled() && hit_bugs_(p, medal);
  if (!bug_hit && game()->get_helper()) click_helper_(p, medal);
  // Every power-up is offered the click: overlapping ones may all act.
  if (owl().level() > 0 && owl().contains_point(p) && owl().try_action(p)) medal.set_target_hit();
  for (PowerUpObject* power_up : power_ups_in_order_())
    if (power_up->level() > 0 && power_up->contains_point(p) && power_up->try_action(p)) medal.set_target_hit();
  medal.end_click();
}

// The plants take the click first, then the products flying within reach are harvested while
// the storage has room.
void Farm::click_plants_and_products_(const math::Point2I& p, TargetClicksMedalManager& medal) {
  Game& g = *game();
  for (const std::shared_ptr<Ridge>& ridge : installed_ridges()) {
    std::shared_ptr<Vegetation> plant = ridge->vegetation();
    if (plant && plant->on_click(p, ridge.get(), &g)) medal.set_target_hit();
  }
  for (auto it = flying_products().begin(); it != flying_products().end();) {
    FlyingProduct& flying = **it;
    const std::shared_ptr<Product> product = flying.product();
    if (!within_reach(p, flying.x(), flying.y(), Product::info(product->name())) || product_storage().is_full()) {
      ++it;
      continue;
    }
    product->set_targeted(true);
    g.add_experience(product->exp());
    g.get_event_listeners().fire_product_harvest(flying.vegetation().get(), product.get());
    g.add_item(product);
    apply_product_bonuses(g, product->bonuses());
    way_map().remove_obstacle(flying.obstacle_id());
    if (flying.controller()) flying.controller()->finish();
    it = flying_products().erase(it);
    medal.set_target_hit();
  }
}

void Farm::gather_quest_items_(const math::Point2I& p, TargetClicksMedalManager& medal) {
  Game& g = *game();
  for (auto it = quest_items().begin(); it != quest_items().end();) {
    if (!within_reach(p, it->second->drop_data(), kQuestItemReach)) {
      ++it;
      continue;
    }
    g.get_event_listeners().fire_quest_item_gather(it->second.get(), &g);
    g.add_item(it->second);
    way_map().remove_obstacle(it->first);
    it = quest_items().erase(it);
    medal.set_target_hit();
  }
}

// Prizes are picked up only once the prize tutorial has been seen.
void Farm::gather_prizes_(const math::Point2I& p, TargetClicksMedalManager& medal) {
  Game& g = *game();
  const bool prize_tutorial_seen = GameServices::get().user_has_flag(g.get_session(), "prize_tutorial");
  for (auto it = dropped_items().begin(); it != dropped_items().end();) {
    DroppedItem& prize = *it->second;
    const bool under = within_reach(p, prize.position(), prize.pick_radius()) || prize.hit_test(p);
    if (!under || !prize_tutorial_seen) {
      ++it;
      continue;
    }
    g.get_event_listeners().fire_dropped_item_gather(it->second.get(), &g);
    way_map().remove_obstacle(it->first);
    it = dropped_items().erase(it);
    medal.set_target_hit();
  }
}

// Every pest under the click is struck; a strike on its weak spot (when shown) adds to the
// combo, a strike elsewhere ends it. True when a pest was struck.
bool Farm::hit_bugs_(const math::Point2I& p, TargetClicksMedalManager& medal) {
  Game& g = *game();
  bool bug_hit = false;
  for (const std::shared_ptr<Bug>& bug : bugs()) {
    if (!bug_under(*bug, p)) continue;
    bool spot_hit = true;
    if (bug->shows_weak_spot()) {
      const int r = bug->click_radius();
      const math::Point2I b = bug->rounded_position();
      const int left = b.x() - r + bug->weak_spot_offset().x(), top = b.y() - r + bug->weak_spot_offset().y();
      spot_hit = left <= p.x() && p.x() < left + Bug::kTargetSize && top <= p.y() && p.y() < top + Bug::kTargetSize;
    }
    float factor = 1.0f;
    if (spot_hit) {
      bug->on_weak_spot_hit();
      combo_timer_ = combo_time_;
      ++combo_count_;
      factor = combo_factor(g.get_combo_steps(), combo_count_);
      g.get_event_listeners().fire_combo_hits(bug.get(), combo_count_, factor);
    } else {
      bug->hide_weak_spot();
      combo_count_ = 0;
      combo_timer_ = combo_time_;
    }
    bug->hit(attack_damage(*bug), factor);
    if (bug->is_dead()) {
      g.get_event_listeners().fire_bug_die(bug.get());
      g.add_experience(bug->exp());
    }
    medal.set_target_hit();
    bug_hit = true;
  }
  return bug_hit;
}

// The helper under the click is boosted when it can be, and fed from the barrels when hungry.
void Farm::click_helper_(const math::Point2I& p, TargetClicksMedalManager& medal) {
  Game& g = *game();
  Helper& helper = *g.get_helper();
  if (helper.can_boost() && helper_under(helper, p)) {
    helper.boost();
    medal.set_target_hit();
  }
  if (helper.is_hungry() && helper_under(helper, p)) {
    if (std::shared_ptr<InventoryItem> water = find_water_item(inventory())) {
      water->mark_removed();
      g.purge_inventories();
      helper.feed();
      water_storage().refresh();
    } else {
      g.get_event_listeners().fire_helper_no_water(&helper);
    }
    medal.set_target_hit();
  }
}

void Farm::on_context_press(const math::Point2I&) {
  Game& g = *game();
  if (g.get_helper() && g.get_helper()->can_call()) g.get_helper()->call();
}

int Farm::cursor_mode_at(const math::Point2I& p) {
  Game& g = *game();
  if (manual_work_enabled()) {
    for (const std::shared_ptr<Ridge>& ridge : installed_ridges()) {
      std::shared_ptr<Vegetation> plant = ridge->vegetation();
      if (!plant) continue;
      if (const int mode = plant->click_mode(p, ridge.get(), &g.get_inventory_for(*plant))) return mode;
    }
    for (const std::shared_ptr<FlyingProduct>& flying : flying_products())
      if (within_reach(p, flying->x(), flying->y(), Product::info(flying->product()->name())))
        return kCursorGatherProduct;
  }
  for (const auto& entry : quest_items())
    if (within_reach(p, entry.second->drop_data(), kQuestItemReach)) return kCursorGatherProduct;
  for (const auto& entry : dropped_items())
    if (within_reach(p, entry.second->position(), kQuestItemReach)) return kCursorGatherProduct;
  if (manual_work_enabled()) {
    for (const std::shared_ptr<Bug>& bug : bugs()) {
      if (!bug_under(*bug, p)) continue;
      if (!attack_hint_shown_) {
        attack_hint_shown_ = true;
        bug->queue_hint();
      }
      return kCursorAttack;
    }
  }
  if (const std::shared_ptr<Helper>& helper = g.get_helper()) {
    if (helper->can_boost() && helper_under(*helper, p)) return kCursorSelectHelper;
    if (helper->is_hungry() && helper_under(*helper, p)) return kCursorHelperPour;
  }
  // The first power-up under the point decides.
  if (owl().level() > 0 && owl().contains_point(p)) return owl().cursor_mode();
  for (PowerUpObject* power_up : power_ups_in_order_())
    if (power_up->level() > 0 && power_up->contains_point(p)) return power_up->cursor_mode();
  return kCursorNone;
}

}  // namespace green_vale
}  // namespace zorel
