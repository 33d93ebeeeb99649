// The effects of the altar, the Neptune statue, the horn and the clock.
#include <vector>

#include "core/lumora/properties/LumoraPropertyHolder.h"
#include "core/lumora/properties/ValueUpdaters.h"
#include "engine/base/Random15.h"
#include "game/app/TextLists.h"
#include "game/farm/Farm.h"
#include "game/farm/Altar.h"
#include "game/farm/Clock.h"
#include "game/farm/Horn.h"
#include "game/farm/Neptun.h"
#include "game/pests/Bug.h"
#include "game/pests/BugArriver.h"

namespace zorel {
namespace green_vale {

namespace {


}  // namespace

Altar::Altar(Farm* farm) : PowerUpObject(farm, "altar") {}

// Each value is taken once now and again through its updater when the property changes. The
// updaters capture this, so the altar must stay in place while they can be called. At level 0
// there is no node and the earlier values remain.
void Altar::load_level_settings() {
  lumora::LumoraPropertyHolder* node = level_properties();
  if (!node) return;
  drop_offset_ = node->get_offset("drop_offset", math::Vector2I(0, 0),
                                  properties::make_property_value_updater<const math::Vector2I&>(
                                      [this](const math::Vector2I& v) { drop_offset_ = v; }));
  bind_text(*node, "items", "", items_);
  drop_position_ = node->get_position("position", math::Point2I(0, 0),
                                      properties::make_property_value_updater<const math::Point2I&>(
                                          [this](const math::Point2I& p) { drop_position_ = p; }));
}

math::Point2I Altar::drop_point() const {
  return math::Point2I(drop_position_.x() + drop_offset_.x(), drop_position_.y() + drop_offset_.y());
}

// An empty string means no prize: the altar is not bought or its list has no names. Otherwise the
// remainder picks the entry: a draw of 17 with 5 names gives index 2.
std::string Altar::random_item() const {
  if (level() == 0) return std::string();
  std::vector<std::string> names;
  split_list(names, items_.c_str());
  if (names.empty()) return std::string();
  return names[static_cast<size_t>(Nimb::Rand15()) % names.size()];
}

void Altar::act(const math::Point2I&) {
  if (farm()) farm()->drop_altar_prize(drop_point());
}

Neptun::Neptun(Farm* farm) : PowerUpObject(farm, "neptun") {}

void Neptun::load_level_settings() {
  lumora::LumoraPropertyHolder* node = level_properties();
  if (!node) return;
  bind_int(*node, "min_damage", 0, min_damage_);
  bind_int(*node, "max_damage", 0, max_damage_);
  bind_float(*node, "prize_k", 1.0f, prize_k_);
}

// One damage value is drawn for all the bugs: 10 to 30 with a fraction of 0.5 gives 20.
void Neptun::act(const math::Point2I&) {
  const float damage = static_cast<float>(min_damage_) + static_cast<float>(max_damage_ - min_damage_) * Nimb::Rand15Fraction();
  if (damage <= 0.0f || !farm()) return;
  for (const std::shared_ptr<Bug>& bug : farm()->bugs()) {
    const float life = bug->life();
    // The blow never asks for more than life minus 0.1, so it weakens bugs without finishing them:
    // a life of 50 is hit for 20, a life of 5 for 4.9. Bugs already at 0.1 or below are passed
    // over and get no higher prize.
    if (life <= 0.1f) continue;
    bug->hit(damage < life ? damage : life - 0.1f, 1.0f);
    if (prize_k_ > 0.0f) bug->set_prize_factor(bug->prize_factor() + prize_k_);
  }
}

Horn::Horn(Farm* farm) : PowerUpObject(farm, "horn") {}

void Horn::load_level_settings() {
  lumora::LumoraPropertyHolder* node = level_properties();
  if (!node) return;
  bind_text(*node, "bugs", "", bugs_);
  bind_int(*node, "min_bugs", 0, min_bugs_);
  bind_int(*node, "max_bugs", 0, max_bugs_);
  bind_float(*node, "prize_k", 1.0f, prize_k_);
}

// Only sets how many bugs to call; on_calculate brings them in. Adding 0.5 before the cut rounds
// to the nearest: 2 to 5 with a fraction of 0.4 gives 3.2, then 3.7, then 3. A new action replaces
// any calls still waiting.
void Horn::act(const math::Point2I&) {
  pending_ = static_cast<int>(static_cast<float>(min_bugs_) +
                              static_cast<float>(max_bugs_ - min_bugs_) * Nimb::Rand15Fraction() + 0.5f);
}

void Horn::on_calculate(float dt) {
  if (pending_ <= 0) return;
  call_timer_ -= dt;
  if (call_timer_ > 0.0f) return;
  // The call is spent before the spawn is tried, so a missing free position or an empty list uses
  // it up and cannot hold the horn in an endless retry.
  --pending_;
  // Set, not added to, so a long frame brings one bug and the next waits a full second.
  call_timer_ = 1.0f;
  std::vector<std::string> names;
  split_list(names, bugs_.c_str());
  if (names.empty() || !farm()) return;
  const std::string& name = names[static_cast<size_t>(Nimb::Rand15()) % names.size()];
  math::Point2I at;
  if (!farm()->bug_arriver().free_arrive_position(at)) return;
  std::shared_ptr<Bug> bug = farm()->bug_arriver().spawn_bug(name, at);
  if (bug && prize_k_ > 0.0f) bug->set_prize_factor(bug->prize_factor() + prize_k_);
}

Clock::Clock(Farm* farm) : PowerUpObject(farm, "clock") {}

void Clock::load_level_settings() {
  lumora::LumoraPropertyHolder* node = level_properties();
  if (!node) return;
  bind_float(*node, "slow_k", 1.0f, slow_k_);
  bind_float(*node, "max_activete_time", 1.0f, duration_);
}

// Uses farm() unchecked; both callers test it first, and both set the speed factor before calling.
void Clock::reload_pests_() {
  for (const std::shared_ptr<Bug>& bug : farm()->bugs()) bug->load_animations();
}

void Clock::act(const math::Point2I&) {
  if (!farm()) return;
  farm()->set_bug_speed_k(slow_k_);
  // A further action restarts the time; durations do not add up.
  slow_timer_ = duration_;
  reload_pests_();
}

void Clock::on_calculate(float dt) {
  slow_timer_ -= dt;
  // The timer keeps falling even when nothing is slowed, and the speed test makes that harmless.
  // Comparing with exactly 1.0f works because the normal speed is restored with the same constant.
  if (!farm() || farm()->bug_speed_k() == 1.0f || slow_timer_ > 0.0f) return;
  slow_timer_ = 0.0f;
  farm()->set_bug_speed_k(1.0f);
  reload_pests_();
}

}  // namespace green_vale
}  // namespace zorel
