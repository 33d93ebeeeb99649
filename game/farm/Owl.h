#pragma once
// The owl: bought in levels like the other power-ups and standing on the field, but its
// action is an event: the hint layer answers it with experience for the player, more the
// sooner in the active period the owl was clicked.
#include "game/farm/FieldPowerUp.h"

namespace zorel {
namespace io {
class IStream;
class OStream;
}  // namespace io

namespace green_vale {

class Owl : public FieldPowerUp {
 public:
  explicit Owl(Farm* farm = nullptr);
  ~Owl() override;

  void animate(float dt) override;
  void draw(Nimb::Graphics* g) override;

  // Version 1: level and the last active period's length; a version-0 record has the level
  // only and leaves the length at 1 second.
  void write(io::OStream& out) const;
  void read(io::IStream& in);

  int exp() const { return exp_; }
  float active_length() const { return active_length_; }
  // The part of the active period still left, 0 to 1; 0 when the period has no length.
  float active_time_fraction() const;

  void update_state(float dt);
  bool contains_point(const math::Point2I& point) const;

 private:
  void apply_state_animation() override;
  // Raises the owl's event with the point.
  void act(const math::Point2I& point) override;
  void on_levels_loaded_() override;

  int exp_ = 0;
  float active_length_ = 1.0f;
};

}  // namespace green_vale
}  // namespace zorel
