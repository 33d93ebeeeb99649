#pragma once
// The farm's hired helper. Its walking, targets and choices come later; for now it keeps the
// operations the farm and the game call, without behaviour.
#include "core/math/Point2.h"

namespace zorel {
namespace io {
class IStream;
class OStream;
}  // namespace io

namespace green_vale {

class Farm;

class Helper {
 public:
  Helper();
  void write(io::OStream& out) const;
  void read(io::IStream& in);
  void set_farm(Farm* farm);
  void enter_farm(Farm* farm);
  void leave_farm();
  void update(float dt);
  math::Point2<float> position() const;
  int click_radius() const;
  bool can_be_clicked() const;
  void on_click();
  bool wants_water() const;
  void give_water();
  bool can_whistle() const;
  void whistle();
  void drop_target();
  float food() const;
  float max_food() const;

 private:
  Farm* farm_ = nullptr;  // not owned
};

}  // namespace green_vale
}  // namespace zorel
