#pragma once
// What the owl and the power-ups share as they stand on the farm field: bought in levels,
// each level's price, times and pictures read from "root/shop/<location>/<kind>" of the
// common properties, a place on the field, and the stand-active-action cycle in which a click
// while active starts the kind's action. Each keeps its own saved record, state pictures and
// hit test.
#include <memory>
#include <string>

#include "core/math/Point2.h"
#include "core/math/Vector2.h"
#include "game/farm/StandActTimer.h"
#include "game/items/VisualObject.h"

namespace Nimb {
class MemoryImage;
}

namespace zorel {
namespace lumora {
class AnimationSpot;
class LumoraPropertyHolder;
}  // namespace lumora

namespace green_vale {

class Farm;

class FieldPowerUp : public VisualObject {
 public:
  ~FieldPowerUp() override;

  int draw_order() override { return position_.y(); }

  int level() const { return level_; }
  // No reload: load_levels follows when the caller wants one.
  void set_level(int level) { level_ = level; }
  int level_count() const { return level_count_; }
  bool can_upgrade() const { return level_ < level_count_; }
  int price() const { return price_; }
  const std::string& kind() const { return kind_; }
  Farm* farm() const { return farm_; }
  const std::string& state() const { return cycle_.state(); }
  float timer() const { return cycle_.timer(); }
  lumora::LumoraPropertyHolder* level_properties() const { return level_properties_.get(); }
  const math::Point2I& position() const { return position_; }
  const std::shared_ptr<lumora::AnimationSpot>& animation() const { return animation_; }

  // Rereads the levels, the current level's times and stand picture, the place on the field,
  // then what the kind adds.
  void load_levels();
  // One level more when one is configured; nothing at the top.
  void level_up();
  // A click while active starts the action: its picture, then the kind's act. False otherwise.
  bool try_action(const math::Point2I& point);
  // 2 (the "gather_product" cursor) while active, else 0.
  int cursor_mode() const { return cycle_.cursor_mode(); }

  std::shared_ptr<lumora::AnimationSpot> make_stand_animation(int level) const;
  std::shared_ptr<lumora::AnimationSpot> make_active_animation(int level) const;
  std::shared_ptr<lumora::AnimationSpot> make_action_animation(int level) const;

  // "root/shop/<location>/<kind>" and its level node "…/levels/level_<n>".
  std::string kind_node() const;
  std::string level_node(int n) const;

 protected:
  // action_keeps_last_frame: a played-out action animation stays on its last frame rather
  // than vanishing before the object stands again.
  FieldPowerUp(Farm* farm, std::string kind, bool action_keeps_last_frame);

  // The current state's pictures (none at level 0).
  virtual void apply_state_animation() = 0;
  virtual void act(const math::Point2I& point) = 0;
  // The end of every load_levels, bought or not.
  virtual void on_levels_loaded_() {}

  // The spot at the position plus the "image_offset" of the current level's state node.
  void place_(lumora::AnimationSpot& spot, const std::string& state) const;
  // Inside the main animation's frame, right and bottom edges excluded; false without one.
  bool in_frame_(const math::Point2I& point) const;

  Farm* farm_;
  std::string kind_;
  StandActTimer cycle_;
  int level_ = 0;
  int level_count_ = 0;
  int price_ = 0;
  std::unique_ptr<lumora::LumoraPropertyHolder> next_level_properties_;
  std::unique_ptr<lumora::LumoraPropertyHolder> level_properties_;
  // Where it stands once bought; an unbought one still takes part in the field's depth sort.
  math::Point2I position_{0, 0};
  std::shared_ptr<lumora::AnimationSpot> animation_;

 private:
  bool action_keeps_last_frame_;
};

// The animation of a state node ("…/animations/stand" and so on) from the "common" pictures,
// sized to one frame and playing; empty when the node names no picture that loads.
// keep_last_frame leaves a played-out animation on its last frame instead of hiding it.
std::shared_ptr<lumora::AnimationSpot> load_power_up_animation(const std::string& node, bool keep_last_frame);
// The spot's current frame drawn at (0, 0) into a cleared image of the frame's size (at least
// 1 x 1); the spot is put back where it stood.
void render_spot_frame(lumora::AnimationSpot& spot, Nimb::MemoryImage& into);
// "image_offset" of a node, (0, 0) when missing.
math::Vector2I read_image_offset(const std::string& node);
// The place of a power-up ("position" and "dimensions" of its node): its walking obstacle is
// stood there under the name, replacing an earlier one. Returns the position.
math::Point2I stand_on_field(Farm* farm, const std::string& name, const std::string& node);

// Reads a float key and keeps the field following later edits of the property.
float bind_float(lumora::LumoraPropertyHolder& holder, const char* key, float fallback, float& field);
int bind_int(lumora::LumoraPropertyHolder& holder, const char* key, int fallback, int& field);
std::string bind_text(lumora::LumoraPropertyHolder& holder, const char* key, const std::string& fallback,
                      std::string& field);

}  // namespace green_vale
}  // namespace zorel
