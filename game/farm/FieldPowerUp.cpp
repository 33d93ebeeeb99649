/*
 * Loads a power-up's levels from the property tree and puts its picture and obstacle on the field.
 * load_levels() is the centre: it reads the level count, binds the next level's price, then builds
 * the current level's times, animation and place. level_up() goes through it again, so what is
 * shown follows level_. The free functions do the shared work of binding values to properties,
 * sizing animations and reading places.
 */
#include "game/farm/FieldPowerUp.h"

#include <algorithm>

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

// Sets the field at once and registers an updater that writes later edits into it. The updater
// holds the field by reference, so the field must live as long as the updater can be called.
float bind_float(lumora::LumoraPropertyHolder& holder, const char* key, float fallback, float& field) {
  field = holder.get_float(key, fallback,
                           properties::make_property_value_updater<float>([&field](float value) { field = value; }));
  return field;
}

int bind_int(lumora::LumoraPropertyHolder& holder, const char* key, int fallback, int& field) {
  field = holder.get_int(key, fallback,
                         properties::make_property_value_updater<int>([&field](int value) { field = value; }));
  return field;
}

std::string bind_text(lumora::LumoraPropertyHolder& holder, const char* key, const std::string& fallback,
                      std::string& field) {
  field = holder.get_value(key, fallback,
                           properties::make_property_value_updater<const std::string&>(
                               [&field](const std::string& value) { field = value; }));
  return field;
}

// Reads the place even without a farm; only the obstacle is left out then. Missing keys give
// position (0, 0) and an empty size.
math::Point2I stand_on_field(Farm* farm, const std::string& name, const std::string& node) {
  lumora::LumoraPropertyHolder place(node, true);
  const math::Point2I position = place.get_position("position", math::Point2I(0, 0));
  const math::Dimensions2I dimensions = place.get_dimensions("dimensions", math::Dimensions2I(0, 0));
  if (farm) {
    farm->set_named_obstacle(name,
                             std::make_shared<Obstacle>(position, dimensions, std::string(), math::Vector2I(0, 0)));
    farm->show_obstacle(name);
  }
  return position;
}

std::shared_ptr<lumora::AnimationSpot> load_power_up_animation(const std::string& node, bool keep_last_frame) {
  std::shared_ptr<lumora::AnimationSpot> spot = load_animation_spot(node, true, "common");
  if (!spot) return spot;
  if (keep_last_frame) spot->set_hide_when_stopped(false);
  if (Nimb::Image* image = spot->animation()) {
    // The image is a sheet of frames, so one frame is the sheet divided by its columns and rows:
    // 400 x 100 with 4 columns and 1 row gives 100 x 100. The minimum of 1 keeps a zero count from
    // dividing by zero.
    const int cols = std::max(1, image->mNumCols);
    const int rows = std::max(1, image->mNumRows);
    spot->set_dimensions(math::Dimensions2I(image->GetWidth() / cols, image->GetHeight() / rows));
  }
  spot->play();
  return spot;
}

void render_spot_frame(lumora::AnimationSpot& spot, Nimb::MemoryImage& into) {
  const math::Dimensions2I frame = spot.dimensions();
  into.Create(std::max(1, frame.width()), std::max(1, frame.height()));
  into.Clear();
  // The spot draws at its own field position, which could fall outside the small image, so it is
  // moved to the origin for the drawing and put back afterwards.
  const math::Point2I at = spot.position();
  spot.set_position(math::Point2I(0, 0));
  Nimb::Graphics g(&into);
  spot.draw(&g);
  spot.set_position(at);
}

math::Vector2I read_image_offset(const std::string& node) {
  lumora::LumoraPropertyHolder holder(node, true);
  return holder.get_offset("image_offset", math::Vector2I(0, 0));
}

FieldPowerUp::FieldPowerUp(Farm* farm, std::string kind, bool action_keeps_last_frame)
    : farm_(farm), kind_(std::move(kind)), action_keeps_last_frame_(action_keeps_last_frame) {}

// Defined here, where LumoraPropertyHolder is a complete type; the header only declares it, and
// the unique_ptr members need the full type to delete it.
FieldPowerUp::~FieldPowerUp() = default;

std::string FieldPowerUp::kind_node() const {
  return "root/shop/" + (farm_ ? farm_->location() : std::string()) + "/" + kind_;
}

std::string FieldPowerUp::level_node(int n) const { return kind_node() + "/levels/level_" + std::to_string(n); }

void FieldPowerUp::load_levels() {
  // Dropped first, so that a level without a stand picture ends with none rather than the previous
  // level's.
  animation_.reset();
  lumora::LumoraPropertyHolder levels(kind_node() + "/levels", true);
  level_count_ = levels.get_int("count", 0);
  // The two ranges overlap. With 3 levels configured, levels 0 to 2 have a next level to price,
  // and levels 1 to 3 have times and a picture of their own.
  if (level_ >= 0 && level_ <= level_count_ - 1) {
    next_level_properties_ = std::make_unique<lumora::LumoraPropertyHolder>(level_node(level_ + 1), true);
    bind_int(*next_level_properties_, "price", 0, price_);
  }
  if (level_ >= 1 && level_ <= level_count_) {
    level_properties_ = std::make_unique<lumora::LumoraPropertyHolder>(level_node(level_), true);
    cycle_.bind_times(*level_properties_);
    // Comes after bind_times, since the stand time is drawn from the times just bound.
    cycle_.draw_stand_time();
    animation_ = make_stand_animation(level_);
    if (animation_) {
      // The position has to be set before place_, which adds the image offset to it.
      position_ = stand_on_field(farm_, kind_, kind_node());
      place_(*animation_, "stand");
    }
  } else {
    // Not bought (or past the configured levels): no picture and no level node.
    level_properties_.reset();
  }
  on_levels_loaded_();
}

void FieldPowerUp::level_up() {
  if (level_ >= level_count_) return;
  ++level_;
  load_levels();
}

// The cycle changes state first, because apply_state_animation() picks the pictures by the current
// state; the kind's act runs last, with the action picture already set. A refused start changes no
// picture and does not call act().
bool FieldPowerUp::try_action(const math::Point2I& point) {
  if (!cycle_.start_action()) return false;
  apply_state_animation();
  act(point);
  return true;
}

std::shared_ptr<lumora::AnimationSpot> FieldPowerUp::make_stand_animation(int level) const {
  return load_power_up_animation(level_node(level) + "/animations/stand", false);
}

std::shared_ptr<lumora::AnimationSpot> FieldPowerUp::make_active_animation(int level) const {
  return load_power_up_animation(level_node(level) + "/animations/active", false);
}

std::shared_ptr<lumora::AnimationSpot> FieldPowerUp::make_action_animation(int level) const {
  return load_power_up_animation(level_node(level) + "/animations/action", action_keeps_last_frame_);
}

// A position of (300, 200) with an offset of (-20, -45) puts the spot at (280, 155). The offset
// belongs to the current level, so a spot made for another level would get the wrong one.
void FieldPowerUp::place_(lumora::AnimationSpot& spot, const std::string& state) const {
  const math::Vector2I offset = read_image_offset(level_node(level_) + "/animations/" + state);
  spot.set_position(math::Point2I(position_.x() + offset.x(), position_.y() + offset.y()));
}

bool FieldPowerUp::in_frame_(const math::Point2I& p) const {
  if (!animation_) return false;
  const math::Point2I at = animation_->position();
  const math::Dimensions2I frame = animation_->dimensions();
  // A frame 50 wide at x = 100 takes x from 100 to 149.
  return p.x() >= at.x() && p.x() < at.x() + frame.width() && p.y() >= at.y() && p.y() < at.y() + frame.height();
}

}  // namespace green_vale
}  // namespace zorel
