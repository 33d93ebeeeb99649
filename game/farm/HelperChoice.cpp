// How the helper chooses its next task: the nearest candidate of each kind of work, ordered
// by chance and distance, each drawn in turn; a stroll when none is taken; home when starved.
// A whistle drops the task, pauses the helper, then makes the next choice certain without
// the whistled kind.
#include <algorithm>
#include <cmath>
#include <functional>
#include <limits>
#include <vector>

#include "core/lumora/sound/SoundCache.h"
#include "engine/base/Random15.h"
#include "game/farm/Farm.h"
#include "game/farm/FlyingProduct.h"
#include "game/farm/Ridge.h"
#include "game/farm/Vegetation.h"
#include "game/farm/Product.h"
#include "game/pests/Bug.h"
#include "game/pests/BugMover.h"
#include "game/farm/Helper.h"
#include "game/farm/HelperTarget.h"
#include "game/progress/CharacterSkills.h"
#include "game/state/Game.h"

namespace zorel {
namespace green_vale {

namespace {

// Lies outside the three kinds, so it must not be used as an index into kKinds or the chances.
constexpr int kNoKind = 4;
constexpr int64_t kPauseMs = 750;
// Runs from the whistle, as the pause does, so about 9 of these 10 seconds affect actual choices.
constexpr int64_t kExclusionMs = 10000;

struct KindInfo {
  const char* skill;
  const char* sound;
};
// Indexed by Candidate::kind, so the order must stay gather, water, fight.
const KindInfo kKinds[3] = {{"helper_product", "data/sounds/helper_targets_product"},
                            {"helper_pour", "data/sounds/helper_targets_pour"},
                            {"helper_attack", "data/sounds/helper_targets_bug"}};

struct Candidate {
  int kind = 0;
  float distance = 0.0f;
  // Building a task searches for a route, so it is put off until the candidate wins its draw.
  // Empty means there is no work of this kind.
  std::function<std::unique_ptr<HelperTarget>()> make;
};

float distance_to(const math::Point2<float>& me, float x, float y) { return std::hypot(x - me.x(), y - me.y()); }

float distance_to(const math::Point2<float>& me, const Ridge& ridge) {
  return distance_to(me, static_cast<float>(ridge.position().x()), static_cast<float>(ridge.position().y()));
}

// The nearest product to gather, on a plant or landed on the field, while the storage has
// room; none (no maker) otherwise.
Candidate nearest_gathering(Farm& farm, const math::Point2<float>& me, WayMap::NodeIndex node) {
  Candidate gather;
  gather.kind = 0;
  gather.distance = std::numeric_limits<float>::max();
  Game* game = farm.game();
  static const Product probe;
  if (!farm.has_gather_work() || !game || probe.is_storage_full(*game)) return gather;
  for (const std::shared_ptr<Ridge>& ridge : farm.installed_ridges()) {
    std::shared_ptr<Vegetation> plant = ridge->vegetation();
    if (!plant || !plant->has_plain_product()) continue;
    const float d = distance_to(me, *ridge);
    // Strictly less, so of two equally near products the first found stays, and plants are looked
    // at before products on the ground.
    if (d < gather.distance) {
      gather.distance = d;
      gather.make = [&farm, node, plant] {
        return std::make_unique<HelperTargetGatherProductOnVegetation>(farm, node, plant);
      };
    }
  }
  for (const std::shared_ptr<FlyingProduct>& flying : farm.flying_products()) {
    // Checked for this product as well, since the probe above only answers for a default one.
    if (!flying->has_landed() || !flying->product() || flying->product()->is_storage_full(*game)) continue;
    const float d = distance_to(me, flying->x(), flying->y());
    if (d < gather.distance) {
      gather.distance = d;
      // The task gets the node, the product and the plant, so it does not depend on the flying
      // object afterwards.
      const WayMap::NodeIndex place =
          farm.way_map().world_to_node(static_cast<int>(flying->x()), static_cast<int>(flying->y()));
      std::shared_ptr<Product> product = flying->product();
      std::shared_ptr<Vegetation> plant = flying->vegetation();
      gather.make = [&farm, node, place, product, plant] {
        return std::make_unique<HelperTargetGatherProduct>(farm, node, place, product, plant);
      };
    }
  }
  return gather;
}

// The nearest thirsty plant.
Candidate nearest_watering(Farm& farm, const math::Point2<float>& me, WayMap::NodeIndex node) {
  Candidate water;
  water.kind = 1;
  water.distance = std::numeric_limits<float>::max();
  if (!farm.has_thirsty_vegetation()) return water;
  for (const std::shared_ptr<Ridge>& ridge : farm.installed_ridges()) {
    if (!ridge->vegetation() || !ridge->vegetation()->needs_water()) continue;
    const float d = distance_to(me, *ridge);
    if (d < water.distance) {
      water.distance = d;
      // Holds the ridge, not the plant, so the task can tell when the plant is gone.
      water.make = [&farm, node, ridge] { return std::make_unique<HelperTargetPourVegetation>(farm, node, ridge); };
    }
  }
  return water;
}

// The nearest pest.
Candidate nearest_fight(Farm& farm, Helper& helper, const math::Point2<float>& me, WayMap::NodeIndex node) {
  Candidate fight;
  fight.kind = 2;
  fight.distance = std::numeric_limits<float>::max();
  if (!farm.has_bugs()) return fight;
  for (const std::shared_ptr<Bug>& bug : farm.bugs()) {
    const float d = distance_to(me, bug->position().x(), bug->position().y());
    if (d < fight.distance) {
      fight.distance = d;
      fight.make = [&farm, &helper, node, bug] { return std::make_unique<HelperTargetAttackBug>(farm, helper, node, bug); };
    }
  }
  return fight;
}

}  // namespace

void Helper::update_target_(float dt) {
  // Runs before the check for a finished task, so work done in this frame frees the helper for its
  // next choice at once. A stroll finishes after a second, so a strolling helper draws for real
  // work about once a second.
  if (target_) target_->update(dt);
  if (!target_ && starved_) choose_target_();
  if (!target_ || target_->is_finished()) choose_target_();
}

void Helper::call_target_() {
  // A whistle during a stroll stores kNoKind here, which excludes nothing.
  excluded_kind_ = target_kind_;
  called_ = true;
  exclusion_clock_.reset();
  pause_clock_.reset();
  target_.reset();
}

void Helper::clear_target_() { target_.reset(); }

void Helper::choose_target_() {
  if (!farm_) return;
  // During the pause the helper stands without a task, because the whistle has already dropped it.
  if (called_ && pause_clock_.elapsed_ms() < kPauseMs) return;
  Farm& farm = *farm_;
  WayMap& map = farm.way_map();
  const math::Point2<float> me = position();
  const WayMap::NodeIndex node = map.world_to_node(rounded_int(x_), rounded_int(y_));

  float p[3];
  for (int k = 0; k < 3; ++k) {
    const int level = farm.game() ? farm.game()->get_skills().taken_levels(kKinds[k].skill) : 0;
    // With both properties at 0.1, level 3 gives a chance of 0.4; without a game the level counts
    // as 0 and the chance is 0.1.
    p[k] = static_cast<float>(level) * per_level_skill_prob_ + start_skill_prob_;
  }
  if (called_) {
    // The draw lies between 0 and 1, so a chance of 1.1 beats it whatever comes up. Only the first
    // choice after the whistle gets this.
    for (float& chance : p) chance += 1.0f;
    called_ = false;
  }
  // Has to follow the whistle's bonus, or the excluded kind would keep a chance of 1. A chance of
  // 0 can never exceed the draw.
  if (exclusion_clock_.elapsed_ms() < kExclusionMs && excluded_kind_ != kNoKind) p[excluded_kind_] = 0.0f;

  std::vector<Candidate> candidates;
  for (Candidate candidate : {nearest_gathering(farm, me, node), nearest_watering(farm, me, node),
                              nearest_fight(farm, *this, me, node)})
    if (candidate.make) candidates.push_back(std::move(candidate));

  // Task constructors search for routes from the helper's own node, so its obstacle must be off
  // the map until the choice is made.
  release_node_();
  // Chance first, distance second: fight at 0.3 and 200 away comes before gather at 0.3 and 400
  // away, and both before water at 0.1 and 50 away.
  std::stable_sort(candidates.begin(), candidates.end(), [&p](const Candidate& a, const Candidate& b) {
    if (p[a.kind] != p[b.kind]) return p[a.kind] > p[b.kind];
    return a.distance < b.distance;
  });

  target_kind_ = kNoKind;
  std::unique_ptr<HelperTarget> taken;
  for (const Candidate& candidate : candidates) {
    // Each candidate gets its own draw and the first success ends the loop. Three candidates at
    // 0.1 all fail about 73 times in 100, and the helper strolls.
    const float r = static_cast<float>(Nimb::Rand15()) / 32767.0f;
    if (!(p[candidate.kind] > r)) continue;
    taken = candidate.make();
    target_kind_ = candidate.kind;
    if (!starved_) {
      lumora::play_sound(kKinds[candidate.kind].sound, false, true);
      break;
    }
    taken.reset();  // a starved helper draws on but keeps nothing
  }

  if (!starved_) {
    if (taken) {
      target_ = std::move(taken);
    } else if (auto* walk = dynamic_cast<HelperTargetWalk*>(target_.get()); walk && !walk->route().empty()) {
      walk->rearm();
    } else {
      target_ = std::make_unique<HelperTargetWalk>(farm, node);
    }
  } else if (auto* home = dynamic_cast<HelperTargetGoHome*>(target_.get()); home && !home->route().empty()) {
    home->rearm();
  } else {
    target_.reset();
    target_ = std::make_unique<HelperTargetGoHome>(farm, node, *this);
  }
  // Comes after target_ is set, because the reserved node is the front of the new route.
  reserve_node_();
}

}  // namespace green_vale
}  // namespace zorel
