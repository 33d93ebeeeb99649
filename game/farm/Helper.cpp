/*
 * Runs the helper frame by frame: the update counts down its cooldown, lets the task choice keep
 * or replace the current task, walks along that task's route, moves the picture along and burns
 * food. The task owns the route, so an empty route is how walking tells the task that the helper
 * can go no farther. The helper also stands on the farm's way map as an obstacle, numbered by
 * grid_mark_, which is lifted before the way is tested and set again afterwards. No task is taken
 * until a farm is set.
 */
#include "game/farm/Helper.h"

#include <cmath>

#include "core/io/IStream.h"
#include "core/io/OStream.h"
#include "core/lumora/gui/AnimationSpot.h"
#include "core/lumora/properties/LumoraPropertyHolder.h"
#include "core/lumora/properties/ValueUpdaters.h"
#include "core/lumora/skins/AnimationData.h"
#include "core/lumora/sound/SoundCache.h"
#include "engine/base/Random15.h"
#include "engine/gfx/Graphics.h"
#include "engine/gfx/Image.h"
#include "game/state/DifficultParams.h"
#include "game/pests/Directions.h"
#include "game/farm/Farm.h"
#include "game/pests/BugAnimationSet.h"
#include "game/pests/BugMover.h"
#include "game/farm/HelperTarget.h"
#include "game/state/Game.h"

namespace zorel {
namespace green_vale {

namespace {

// Counted from the same click as the boost itself, so a 5 second boost is followed by at least 10
// seconds without one.
constexpr int64_t kBoostClickGapMs = 15000;
constexpr int64_t kBoostLengthMs = 5000;
constexpr int64_t kWhistleGapMs = 1000;

int rounded_pixel(float v) { return rounded_int(v); }

// A saved helper farther out than this stands on no field: the record is damaged.
constexpr float kFieldLimit = 1.0e6f;
bool on_some_field(float v) { return std::isfinite(v) && std::fabs(v) <= kFieldLimit; }

}  // namespace

Helper::Helper() : settings_(std::make_unique<lumora::LumoraPropertyHolder>("root/common/helper", true)) {
  using properties::make_value_updater;
  speed_ = settings_->get_int("speed", 100, make_value_updater(&speed_));
  radius_ = settings_->get_int("radius", 25, make_value_updater(&radius_));
  attack_ = settings_->get_float("attack", 1.0f, make_value_updater(&attack_));
  // The fallback given here wins over the initialiser in the header: attack_period_ starts there
  // at 1.0 but becomes 0.5 when the property is absent.
  attack_period_ = settings_->get_float("attack_period", 0.5f, make_value_updater(&attack_period_));
  attack_range_ = settings_->get_float("attack_range", 75.0f, make_value_updater(&attack_range_));
  start_skill_prob_ = settings_->get_float("start_skill_prob", 0.1f, make_value_updater(&start_skill_prob_));
  per_level_skill_prob_ = settings_->get_float("per_level_skill_prob", 0.1f, make_value_updater(&per_level_skill_prob_));
  // The updater writes through the captured this, so the helper must stay at its address while
  // settings_ can still call it.
  icon_offset_ = settings_->get_offset(
      "icon_offset", math::Vector2I(3, -47),
      properties::make_property_value_updater<const math::Vector2I&>([this](const math::Vector2I& v) { icon_offset_ = v; }));
  click_radius_ = settings_->get_int("click_radius", 25, make_value_updater(&click_radius_));
  hunger_min_ = settings_->get_int("hunger_min", 25, make_value_updater(&hunger_min_));
  hunger_max_ = settings_->get_int("hunger_max", 70, make_value_updater(&hunger_max_));
  load_animations_();
}

Helper::~Helper() = default;

int Helper::draw_order() { return truncated_int(y_) + 10000; }

// ---- with the game

void Helper::enter_farm(Farm* farm) {
  // Set before place_randomly_, which does nothing without a farm. A helper coming from another
  // farm must have gone through leave_farm first, or its old grid mark would be handed to the new
  // map.
  farm_ = farm;
  feed();
  absent_ = false;
  // feed() only empties food_, so the starved state has to be cleared separately.
  starved_ = false;
  place_randomly_();
}

void Helper::leave_farm() {
  // Needs farm_, so it comes before the pointer is cleared; the task goes before it too, since
  // tasks hold a reference to the farm.
  if (farm_) farm_->way_map().remove_obstacle(grid_mark_);
  grid_mark_ = -1;
  clear_target_();
  farm_ = nullptr;
}

// ---- clicks and the whistle

bool Helper::can_boost() const {
  return !hungry_ && !starved_ && boost_click_clock_.elapsed_ms() > kBoostClickGapMs;
}

void Helper::boost() {
  boost_click_clock_.reset();
  lumora::play_sound("data/sounds/helper_click", false, true);
  boost_clock_.reset();
}

bool Helper::is_boosted() const { return boost_clock_.elapsed_ms() < kBoostLengthMs; }

void Helper::feed() {
  lumora::play_sound("data/sounds/helper_click", false, true);
  food_ = 0.0f;  // the next update refills
}

bool Helper::can_call() const { return whistle_clock_.elapsed_ms() > kWhistleGapMs; }

void Helper::call() {
  whistle_clock_.reset();
  lumora::play_sound("data/sounds/whistle_to_helper", false, true);
  // A starved helper still makes the whistle sound and restarts the gap, but keeps walking home.
  if (!starved_) call_target_();
}

// Unlike call(), this starts no pause and excludes no kind.
void Helper::drop_target() { clear_target_(); }

// ---- the frame

void Helper::update(float dt) {
  if (absent_) return;
  if (cooldown_ > 0.0f) cooldown_ -= dt;
  // Comes before walking, so a task chosen in this frame is walked in this frame, while a route
  // used up by walk_ is noticed by the task in the next one.
  update_target_(dt);
  if (walking_()) walk_(dt);
  if (lumora::AnimationSpot* spot = current_spot()) {
    spot->calculate(dt);
    place_spot_(*spot);
  }
  // An exact comparison is enough: feeding and starving both assign 0, and a countdown that lands
  // on 0 or below goes through the starving branch.
  if (food_ == 0.0f) {
    refill_();
    if (farm_ && farm_->game()) farm_->game()->get_event_listeners().fire_helper_starve(this);
  }
  // The refill above has made food_ positive again and nothing burns it from here on, so a starved
  // helper does not refill every frame. Its task and walking were already stepped, which is what
  // gets it home.
  if (starved_) return;
  food_ -= dt;
  // With its task dropped, the helper is given the way home by the next update.
  if (food_ <= 0.0f) {
    starved_ = true;
    clear_target_();
    food_ = 0.0f;
    release_node_();
  } else if (!hungry_ && food_ < food_max_ * 0.5f) {
    // Stays set until refill_, so one filling reports hunger once. A filling of 40 turns hungry
    // when less than 20 is left.
    hungry_ = true;
    if (farm_ && farm_->game()) farm_->game()->get_event_listeners().fire_helper_hunger(this);
  }
}

void Helper::refill_() {
  hungry_ = false;
  const float r = static_cast<float>(Nimb::Rand15()) / 32767.0f;
  // With limits 25 and 70, a draw of 0.5 gives 47.5 seconds of food, or 475 on difficulty 0.
  food_ = static_cast<float>(hunger_min_) + static_cast<float>(hunger_max_ - hunger_min_) * r;
  DifficultParams* difficulty = DifficultParams::current();
  if (difficulty && difficulty->get_difficulty() == 0) food_ *= 10.0f;
  // Taken after the difficulty factor, so that the hunger threshold is half of the real filling.
  food_max_ = food_;
}

bool Helper::walking_() const { return target_ && !target_->route().empty(); }

// Spends one frame's distance node by node. At speed 100, factor 1 and dt 0.1 the budget is 10: a
// node 4 away is reached and dropped, and the remaining 6 go towards the next. Uses farm_
// unchecked, so the farm must stay set while a task exists.
void Helper::walk_(float dt) {
  WayMap& map = farm_->way_map();
  WayMap::Path& route = target_->route();
  const math::Point2I goal = map.node_to_world(route.back().column, route.back().row);
  // Lifted so that the helper's own obstacle cannot make the next node look taken; each way out of
  // the loop reserves again.
  map.remove_obstacle(grid_mark_);
  float k = target_->speed_k();
  if (is_boosted()) k += 0.5f;
  float budget = static_cast<float>(speed_) * k * dt;
  for (;;) {
    const WayMap::NodeIndex front = route.front();
    const math::Point2I point = map.node_to_world(front.column, front.row);
    const float dx = static_cast<float>(point.x()) - x_;
    const float dy = static_cast<float>(point.y()) - y_;
    const float d = std::sqrt(dx * dx + dy * dy);
    if (d >= budget) {
      // With no budget and the helper exactly on the node, both are 0 and the division would fail.
      if (d > 0.0f) {
        x_ += dx * budget / d;
        y_ += dy * budget / d;
      }
      reserve_node_();
      return;
    }
    budget -= d;
    x_ = static_cast<float>(point.x());
    y_ = static_cast<float>(point.y());
    route.pop_front();
    if (route.empty()) {
      x_ = static_cast<float>(goal.x());
      y_ = static_cast<float>(goal.y());
      reserve_node_();
      return;
    }
    const WayMap::NodeIndex next = route.front();
    set_direction(direction_code(front.column, front.row, next.column, next.row));
    if (!map.is_free(next.column, next.row)) {
      // Something stepped onto the way: the task acts from here.
      route.clear();
      reserve_node_();
      return;
    }
  }
}

void Helper::release_node_() {
  // grid_mark_ keeps the old number until reserve_node_ replaces it.
  if (farm_) farm_->way_map().remove_obstacle(grid_mark_);
}

void Helper::reserve_node_() {
  if (!farm_) return;
  WayMap& map = farm_->way_map();
  map.remove_obstacle(grid_mark_);
  math::Point2I at(rounded_pixel(x_), rounded_pixel(y_));
  // On the way, the node being walked to is reserved instead of the spot under the helper.
  if (walking_()) {
    const WayMap::NodeIndex front = target_->route().front();
    at = map.node_to_world(front.column, front.row);
  }
  grid_mark_ = map.add_obstacle(at, radius_);
}

void Helper::place_randomly_() {
  if (!farm_) return;
  WayMap& map = farm_->way_map();
  // An empty map would mean a remainder by zero below.
  if (map.width() <= 0 || map.height() <= 0) return;
  for (int attempt = 0; attempt < 20; ++attempt) {
    const int column = Nimb::Rand15() % map.width();
    const int row = Nimb::Rand15() % map.height();
    if (!map.is_free(column, row)) continue;
    const math::Point2I point = map.node_to_world(column, row);
    x_ = static_cast<float>(point.x());
    y_ = static_cast<float>(point.y());
    reserve_node_();
    if (lumora::AnimationSpot* spot = current_spot()) {
      spot->calculate(0.0f);
      place_spot_(*spot);
    }
    return;
  }
}

// ---- pictures

lumora::AnimationSpot* Helper::current_spot() const {
  const auto& spots = walking_() ? move_spots_ : stand_spots_;
  // The direction can come from a save, where read() does not check its range; callers take null
  // as nothing to draw.
  if (direction_ < 0 || static_cast<size_t>(direction_) >= spots.size()) return nullptr;
  return spots[static_cast<size_t>(direction_)].get();
}

void Helper::place_spot_(lumora::AnimationSpot& spot) const {
  const math::Dimensions2I size = spot.dimensions();
  // Centres the picture: a 60 by 80 picture at (100, 200) gets its corner at (70, 160).
  spot.set_position(math::Point2I(truncated_int(x_) - size.width() / 2, truncated_int(y_) - size.height() / 2));
}

void Helper::load_animations_() {
  load_set_("move", move_spots_);
  load_set_("stand", stand_spots_);
}

void Helper::load_set_(const std::string& set_name, std::vector<std::shared_ptr<lumora::AnimationSpot>>& spots) {
  std::shared_ptr<BugAnimationSet>& cache = animation_caches_[set_name];
  if (!cache) cache = std::make_shared<BugAnimationSet>(set_name, helper_picture_group);
  lumora::LumoraPropertyHolder kind("root/bugs/helper", true);
  const std::string folder = kind.get_value("folder", "helper");
  lumora::LumoraPropertyHolder settings("root/bugs/helper/anims/" + set_name, true);
  const std::vector<Nimb::Image*>& images = cache->images("helper", folder);
  spots.clear();
  for (Nimb::Image* image : images) {
    auto spot = std::make_shared<lumora::AnimationSpot>();
    // A missing image still gets a spot, because the index in the list is the direction.
    if (image) spot->set_animation(image, std::make_shared<lumora::AnimationRegularData>(image));
    place_spot_(*spot);
    spot->set_play_time(settings.get_float("play_time", 1.0f));
    spot->set_loop(settings.get_bool("loop", true));
    spot->set_additive(settings.get_bool("additive", false));
    spot->play();
    spots.push_back(spot);
  }
}

void Helper::draw(Nimb::Graphics* g) {
  if (absent_) return;
  if (lumora::AnimationSpot* spot = current_spot()) {
    spot->set_mirror(draws_mirrored());
    spot->draw(g);
  }
  if (target_ && g) {
    if (Nimb::Image* icon = target_->target())
      g->DrawImage(icon, rounded_pixel(x_) + icon_offset_.x(), rounded_pixel(y_) + icon_offset_.y());
  }
}

// ---- the record

void Helper::write(io::OStream& out) const {
  // Fields must be read back in this order. Hunger is not stored: a loaded helper with less than
  // half its food turns hungry on its next update.
  io::write_int32(out, 1);
  io::write_int32(out, x_);
  io::write_int32(out, y_);
  io::write_int32(out, grid_mark_);
  io::write_int32(out, direction_);
  io::write_bool(out, starved_);
  io::write_int32(out, food_);
  io::write_int32(out, food_max_);
}

void Helper::read(io::IStream& in) {
  int32_t version = 0;
  io::read_int32(in, version);
  // Read into locals first, so a damaged position leaves the old one in place.
  float x = 0.0f, y = 0.0f;
  io::read_int32(in, x);
  io::read_int32(in, y);
  if (!on_some_field(x) || !on_some_field(y)) {
    in.fail_damaged_("A saved helper stands off any field.");
    return;
  }
  x_ = x;
  y_ = y;
  io::read_int32(in, grid_mark_);
  io::read_int32(in, direction_);
  io::read_bool(in, starved_);
  // A record of version 0 ends before the food, and the helper keeps the values it has.
  if (version >= 1) {
    float food = 0.0f, food_max = 0.0f;
    io::read_int32(in, food);
    io::read_int32(in, food_max);
    if (!std::isfinite(food) || !std::isfinite(food_max)) {
      in.fail_damaged_("A saved helper's food is no number.");
      return;
    }
    food_ = food;
    food_max_ = food_max;
  }
  load_animations_();
}

void write_helper(io::OStream& out, const Helper& helper) { helper.write(out); }
void read_helper(io::IStream& in, Helper& helper) { helper.read(in); }

}  // namespace green_vale
}  // namespace zorel
