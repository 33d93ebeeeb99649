#pragma once
// The farm's well as the farm keeps it: a pail that fills with water over time after a delay,
// gives its ready water to the barrels when used, and is saved with the farm. The day screen
// shows it on the field through WellControl.
#include <string>

#include "core/math/Point2.h"

namespace zorel {
namespace io {
class IStream;
class OStream;
}  // namespace io
namespace green_vale {

class Farm;

class FarmWell {
 public:
  FarmWell(Farm* farm, const std::string& pail, int delay, int fill_time, int capacity, int pail_height);
  // An empty well that load() completes.
  explicit FarmWell(Farm* farm);

  const std::string& pail_name() const { return pail_; }
  // Ready water: fill / fill_time x capacity, rounded half up.
  int available_water() const;
  float fill() const { return fill_; }
  float cooldown() const { return cooldown_; }
  int delay() const { return delay_; }
  int fill_time() const { return fill_time_; }
  int capacity() const { return capacity_; }
  int pail_height() const { return pail_height_; }
  // The pail's share of water, 0..1.
  float fraction() const;

  // Seconds: the delay runs out first, then the well fills.
  void update(float dt);
  // A new day starts with a full well.
  void fill_up();
  // Gives the ready water, as far as the water storage has room, flying from the pail that
  // stands at `at` and is `width` wide; false when nothing moved.
  bool use(const math::Point2I& at, int width);

  void save(io::OStream& out) const;
  void load(io::IStream& in);

 private:
  Farm* farm_;
  std::string pail_;
  int delay_ = 0;
  int fill_time_ = 0;
  int capacity_ = 0;
  int pail_height_ = 0;
  float cooldown_ = 0.0f;
  float fill_ = 0.0f;
};

}  // namespace green_vale
}  // namespace zorel
