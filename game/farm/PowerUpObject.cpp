#include "game/farm/PowerUpObject.h"

#include <algorithm>
#include <cmath>

#include "core/io/IStream.h"
#include "core/io/OStream.h"
#include "core/lumora/gui/AnimationSpot.h"
#include "core/lumora/properties/LumoraPropertyHolder.h"
#include "core/lumora/properties/ValueUpdaters.h"
#include "engine/gfx/Graphics.h"
#include "engine/gfx/MemoryImage.h"
#include "game/app/GameResourceManager.h"
#include "game/farm/Farm.h"
#include "game/farm/Obstacle.h"

namespace zorel {
namespace green_vale {

float bind_float(lumora::LumoraPropertyHolder& holder, const char* key, float fallback, float& field) {
  field = holder.get_float(key, fallback,
                           properties::make_property_value_updater<float>([&field](float value) { field = value; }));
  return field;
}

int bind_int(lumora::LumoraPropertyHolder& holder, const char* key, int fallback, int& field) {
  field = holder.get_int(key, fallback, properties::make_property_value_updater<int>([&field](int value) { field = value; }));
  return field;
}

std::string bind_text(lumora::LumoraPropertyHolder& holder, const char* key, const std::string& fallback,
                      std::string& field) {
  field = holder.get_value(key, fallback,
                           properties::make_property_value_updater<const std::string&>(
                               [&field](const std::string& value) { field = value; }));
  return field;
}

math::Point2I stand_on_field(Farm* farm, const std::string& name, const std::string& node) {
  lumora::LumoraPropertyHolder place(node, true);
  const math::Point2I position = place.get_position("position", math::Point2I(0, 0));
  const math::Dimensions2I dimensions = place.get_dimensions("dimensions", math::Dimensions2I(0, 0));
  if (farm) {
    farm->set_named_obstacle(name, std::make_shared<Obstacle>(position, dimensions, std::string(), math::Vector2I(0, 0)));
    farm->show_obstacle(name);
  }
  return position;
}

PowerUpObject::PowerUpObject(Farm* farm, std::string kind) : farm_(farm), kind_(std::move(kind)) {}

PowerUpObject::~PowerUpObject() = default;

std::string PowerUpObject::kind_node() const {
  return "root/shop/" + (farm_ ? farm_->location() : std::string()) + "/" + kind_;
}

std::string PowerUpObject::level_node(int n) const { return kind_node() + "/levels/level_" + std::to_string(n); }

void PowerUpObject::load_levels() {
  animation_.reset();
  lumora::LumoraPropertyHolder levels(kind_node() + "/levels", true);
  level_count_ = levels.get_int("count", 0);
  if (level_ >= 0 && level_ <= level_count_ - 1) {
    next_level_properties_ = std::make_unique<lumora::LumoraPropertyHolder>(level_node(level_ + 1), true);
    bind_int(*next_level_properties_, "price", 0, price_);
  }
  if (level_ >= 1 && level_ <= level_count_) {
    level_properties_ = std::make_unique<lumora::LumoraPropertyHolder>(level_node(level_), true);
    cycle_.bind_times(*level_properties_);
    cycle_.draw_stand_time();
    animation_ = make_stand_animation(level_);
    if (animation_) {
      position_ = stand_on_field(farm_, kind_, kind_node());
      // Rendered again at the frame's size by the next update.
      hit_mask_ = std::make_shared<Nimb::MemoryImage>();
      hit_mask_->Create(1, 1);
      const math::Vector2I offset = read_image_offset(level_node(level_) + "/animations/stand");
      animation_->set_position(math::Point2I(position_.x() + offset.x(), position_.y() + offset.y()));
    }
  } else {
    // Not bought (or past the configured levels): no picture, no mask, no level node.
    level_properties_.reset();
    active_overlay_.reset();
    hit_mask_.reset();
  }
  load_level_settings();
}

void PowerUpObject::level_up() {
  if (level_ >= level_count_) return;
  ++level_;
  load_levels();
}

void PowerUpObject::reset() {
  load_levels();
  cycle_.stand();
  on_reset();
}

void PowerUpObject::update_state(float dt) {
  if (cycle_.step(dt, animation_ && animation_->is_playing())) apply_state_animation();
  on_calculate(dt);
}

bool PowerUpObject::try_action(const math::Point2I& point) {
  if (!cycle_.start_action()) return false;
  apply_state_animation();
  act(point);
  return true;
}

std::shared_ptr<lumora::AnimationSpot> load_power_up_animation(const std::string& node, bool keep_last_frame) {
  std::shared_ptr<lumora::AnimationSpot> spot = load_animation_spot(node, true, "common");
  if (!spot) return spot;
  if (keep_last_frame) spot->set_hide_when_stopped(false);
  if (Nimb::Image* image = spot->animation()) {
    const int cols = std::max(1, image->mNumCols);
    const int rows = std::max(1, image->mNumRows);
    spot->set_dimensions(math::Dimensions2I(image->GetWidth() / cols, image->GetHeight() / rows));
  }
  spot->play();
  return spot;
}

math::Vector2I read_image_offset(const std::string& node) {
  lumora::LumoraPropertyHolder holder(node, true);
  return holder.get_offset("image_offset", math::Vector2I(0, 0));
}

std::shared_ptr<lumora::AnimationSpot> PowerUpObject::make_stand_animation(int level) const {
  return load_power_up_animation(level_node(level) + "/animations/stand", false);
}

std::shared_ptr<lumora::AnimationSpot> PowerUpObject::make_active_animation(int level) const {
  return load_power_up_animation(level_node(level) + "/animations/active", false);
}

std::shared_ptr<lumora::AnimationSpot> PowerUpObject::make_action_animation(int level) const {
  return load_power_up_animation(level_node(level) + "/animations/action", true);
}

void PowerUpObject::apply_state_animation() {
  if (level_ == 0) return;
  const std::string& state = cycle_.state();
  std::shared_ptr<lumora::AnimationSpot> built;
  if (state == "active") {
    built = active_overlay_ = make_active_animation(level_);
  } else {
    built = animation_ = state == "action" ? make_action_animation(level_) : make_stand_animation(level_);
  }
  if (!built) return;
  const math::Vector2I offset = read_image_offset(level_node(level_) + "/animations/" + state);
  built->set_position(math::Point2I(position_.x() + offset.x(), position_.y() + offset.y()));
  if (hit_mask_) hit_mask_->Clear();
}

void PowerUpObject::render_mask_() {
  const math::Dimensions2I frame = animation_->dimensions();
  hit_mask_->Create(std::max(1, frame.width()), std::max(1, frame.height()));
  hit_mask_->Clear();
  const math::Point2I at = animation_->position();
  animation_->set_position(math::Point2I(0, 0));
  Nimb::Graphics g(hit_mask_.get());
  animation_->draw(&g);
  animation_->set_position(at);
}

void PowerUpObject::animate(float dt) {
  if (animation_) animation_->calculate(dt);
  if (active_overlay_) active_overlay_->calculate(dt);
  if (hit_mask_ && animation_) render_mask_();
}

float PowerUpObject::overlay_alpha(long long elapsed_ms) {
  const double t = static_cast<double>(elapsed_ms % 100000);
  return static_cast<float>(0.7 + 0.3 * std::sin(t / 250.0));
}

void PowerUpObject::draw(Nimb::Graphics* g) {
  if (animation_) animation_->draw(g);
  if (active_overlay_ && cycle_.state() == "active") {
    active_overlay_->set_alpha(overlay_alpha(stopwatch_.elapsed_ms()));
    active_overlay_->draw(g);
  }
}

bool PowerUpObject::contains_point(const math::Point2I& p) const {
  if (!animation_) return false;
  const math::Point2I at = animation_->position();
  const math::Dimensions2I frame = animation_->dimensions();
  if (p.x() < at.x() || p.x() >= at.x() + frame.width() || p.y() < at.y() || p.y() >= at.y() + frame.height())
    return false;
  if (!hit_mask_) return true;
  const int x = p.x() - at.x();
  const int y = p.y() - at.y();
  if (x >= hit_mask_->GetWidth() || y >= hit_mask_->GetHeight()) return false;
  return (hit_mask_->GetBits()[y * hit_mask_->GetWidth() + x] >> 24) != 0;
}

void PowerUpObject::write(io::OStream& out) const {
  io::write_int32(out, 0);
  io::write_int32(out, level_);
}

void PowerUpObject::read(io::IStream& in) {
  int32_t version = 0;
  io::read_int32(in, version);
  io::read_int32(in, level_);
  load_levels();
}

}  // namespace green_vale
}  // namespace zorel
