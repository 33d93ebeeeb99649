#include "game/farm/Owl.h"

#include <algorithm>

#include "core/io/IStream.h"
#include "core/io/OStream.h"
#include "core/lumora/gui/AnimationSpot.h"
#include "core/lumora/properties/LumoraPropertyHolder.h"
#include "engine/gfx/Graphics.h"
#include "engine/gfx/MemoryImage.h"
#include "game/farm/Farm.h"
#include "game/farm/PowerUpObject.h"
#include "game/state/Game.h"

namespace zorel {
namespace green_vale {

Owl::Owl(Farm* farm) : farm_(farm) {}

Owl::~Owl() = default;

std::string Owl::owl_node() const { return "root/shop/" + (farm_ ? farm_->location() : std::string()) + "/owl"; }

std::string Owl::level_node(int n) const { return owl_node() + "/levels/level_" + std::to_string(n); }

float Owl::active_time_fraction() const {
  // A period of no length (times left at their defaults) has nothing left of it.
  if (!(active_length_ > 0.0f)) return 0.0f;
  return std::min(1.0f, std::max(0.0f, cycle_.timer() / active_length_));
}

void Owl::load_levels() {
  animation_.reset();
  lumora::LumoraPropertyHolder levels(owl_node() + "/levels", true);
  level_count_ = levels.get_int("count", 0);
  if (level_ >= 0 && level_ <= level_count_ - 1) {
    next_level_properties_ = std::make_unique<lumora::LumoraPropertyHolder>(level_node(level_ + 1), true);
    bind_int(*next_level_properties_, "price", 0, price_);
  }
  if (level_ >= 1 && level_ <= level_count_) {
    level_properties_ = std::make_unique<lumora::LumoraPropertyHolder>(level_node(level_), true);
    bind_int(*level_properties_, "exp", 0, exp_);
    cycle_.bind_times(*level_properties_);
    cycle_.draw_stand_time();
    animation_ = make_stand_animation(level_);
    if (animation_) {
      position_ = stand_on_field(farm_, "owl", owl_node());
      const math::Vector2I offset = read_image_offset(level_node(level_) + "/animations/stand");
      animation_->set_position(math::Point2I(position_.x() + offset.x(), position_.y() + offset.y()));
    }
  } else {
    level_properties_.reset();
  }
}

void Owl::level_up() {
  if (level_ >= level_count_) return;
  ++level_;
  load_levels();
}

void Owl::update_state(float dt) {
  if (!cycle_.step(dt, animation_ && animation_->is_playing())) return;
  if (cycle_.state() == "active") active_length_ = cycle_.timer();
  apply_state_animation_();
}

bool Owl::try_action(const math::Point2I& point) {
  if (!cycle_.start_action()) return false;
  apply_state_animation_();
  if (farm_ && farm_->game()) farm_->game()->get_event_listeners().fire_owl_action(farm_, point);
  return true;
}

std::shared_ptr<lumora::AnimationSpot> Owl::make_stand_animation(int level) const {
  return load_power_up_animation(level_node(level) + "/animations/stand", false);
}

std::shared_ptr<lumora::AnimationSpot> Owl::make_active_animation(int level) const {
  return load_power_up_animation(level_node(level) + "/animations/active", false);
}

std::shared_ptr<lumora::AnimationSpot> Owl::make_action_animation(int level) const {
  return load_power_up_animation(level_node(level) + "/animations/action", false);
}

void Owl::apply_state_animation_() {
  if (level_ == 0) return;
  const std::string& state = cycle_.state();
  if (state == "active")
    animation_ = make_active_animation(level_);
  else if (state == "action")
    animation_ = make_action_animation(level_);
  else
    animation_ = make_stand_animation(level_);
  if (!animation_) return;
  const math::Vector2I offset = read_image_offset(level_node(level_) + "/animations/" + state);
  animation_->set_position(math::Point2I(position_.x() + offset.x(), position_.y() + offset.y()));
}

void Owl::animate(float dt) {
  if (animation_) animation_->calculate(dt);
}

void Owl::draw(Nimb::Graphics* g) {
  if (animation_) animation_->draw(g);
}

bool Owl::contains_point(const math::Point2I& p) const {
  if (!animation_) return false;
  const math::Point2I at = animation_->position();
  const math::Dimensions2I frame = animation_->dimensions();
  if (p.x() < at.x() || p.x() >= at.x() + frame.width() || p.y() < at.y() || p.y() >= at.y() + frame.height())
    return false;
  Nimb::MemoryImage picture;
  picture.Create(std::max(1, frame.width()), std::max(1, frame.height()));
  picture.Clear();
  animation_->set_position(math::Point2I(0, 0));
  Nimb::Graphics g(&picture);
  animation_->draw(&g);
  animation_->set_position(at);
  return (picture.GetBits()[(p.y() - at.y()) * picture.GetWidth() + (p.x() - at.x())] >> 24) != 0;
}

void Owl::write(io::OStream& out) const {
  io::write_int32(out, 1);
  io::write_int32(out, level_);
  io::write_int32(out, active_length_);
}

void Owl::read(io::IStream& in) {
  int32_t version = 0;
  io::read_int32(in, version);
  io::read_int32(in, level_);
  if (version <= 0)
    active_length_ = 1.0f;
  else
    io::read_int32(in, active_length_);
  load_levels();
}

}  // namespace green_vale
}  // namespace zorel
