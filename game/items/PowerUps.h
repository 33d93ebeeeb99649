#pragma once
// The power-ups that stand on the farm field: the owl, and the altar, the Neptune statue,
// the horn and the clock. They stand at level 0 and do nothing yet; their levels, states and
// effects come with their own work.
#include <string>

#include "core/math/Point2.h"
#include "game/pests/VisualObject.h"

namespace zorel {
namespace green_vale {

class Owl : public VisualObject {
 public:
  int draw_order() override { return 0; }
  void draw(Nimb::Graphics*) override {}
  int level() const { return 0; }
  bool click(const math::Point2I&) { return false; }
  int cursor_mode() const { return 0; }
  int exp() const { return 0; }
  float exp_factor() const { return 0.0f; }
};

class PowerUpObject : public VisualObject {
 public:
  int draw_order() override { return 0; }
  void draw(Nimb::Graphics*) override {}
  int level() const { return level_; }
  void set_level(int level) { level_ = level; }
  void load_levels(const std::string&, const std::string&) {}
  void start_day() {}
  bool click(const math::Point2I&) { return false; }
  int cursor_mode() const { return 0; }

 private:
  int level_ = 0;
};

class Altar : public PowerUpObject {
 public:
  // The prize the altar gives; none yet.
  std::string prize_name() const { return std::string(); }
};

}  // namespace green_vale
}  // namespace zorel
