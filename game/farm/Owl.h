#pragma once
// The owl: bought in levels like the other power-ups and standing on the field, but its
// action is an event: the hint layer answers it with experience for the player, more the
// sooner in the active period the owl was clicked.
#include <memory>
#include <string>

#include "core/math/Point2.h"
#include "game/farm/StandActTimer.h"
#include "game/items/VisualObject.h"

namespace zorel {
namespace io {
class IStream;
class OStream;
}  // namespace io
namespace lumora {
class AnimationSpot;
class LumoraPropertyHolder;
}  // namespace lumora

namespace green_vale {

class Farm;

class Owl : public VisualObject {
 public:
  explicit Owl(Farm* farm = nullptr);
  ~Owl() override;

  int draw_order() override { return position_.y(); }
  void animate(float dt) override;
  void draw(Nimb::Graphics* g) override;

  // Version 1: level and the last active period's length; a version-0 record has the level
  // only and leaves the length at 1 second.
  void write(io::OStream& out) const;
  void read(io::IStream& in);

  int level() const { return level_; }
  void set_level(int level) { level_ = level; }
  int level_count() const { return level_count_; }
  bool can_upgrade() const { return level_ < level_count_; }
  int price() const { return price_; }
  int exp() const { return exp_; }
  const std::string& state() const { return cycle_.state(); }
  float timer() const { return cycle_.timer(); }
  float active_length() const { return active_length_; }
  const math::Point2I& position() const { return position_; }
  // The part of the active period still left, 0 to 1; 0 when the period has no length.
  float active_time_fraction() const;

  void load_levels();
  void level_up();
  void update_state(float dt);
  // A click while active raises the owl's event with the point.
  bool try_action(const math::Point2I& point);
  int cursor_mode() const { return cycle_.cursor_mode(); }
  bool contains_point(const math::Point2I& point) const;

  std::shared_ptr<lumora::AnimationSpot> make_stand_animation(int level) const;
  std::shared_ptr<lumora::AnimationSpot> make_active_animation(int level) const;
  std::shared_ptr<lumora::AnimationSpot> make_action_animation(int level) const;
  const std::shared_ptr<lumora::AnimationSpot>& animation() const { return animation_; }

  std::string owl_node() const;
  std::string level_node(int n) const;

 private:
  void apply_state_animation_();

  Farm* farm_;
  StandActTimer cycle_;
  int level_ = 0;
  int level_count_ = 0;
  int price_ = 0;
  int exp_ = 0;
  float active_length_ = 1.0f;
  std::unique_ptr<lumora::LumoraPropertyHolder> next_level_properties_;
  std::unique_ptr<lumora::LumoraPropertyHolder> level_properties_;
  // Where it stands once bought; an unbought one still takes part in the field's depth sort.
  math::Point2I position_{0, 0};
  std::shared_ptr<lumora::AnimationSpot> animation_;
};

}  // namespace green_vale
}  // namespace zorel
