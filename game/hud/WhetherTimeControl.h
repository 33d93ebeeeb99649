#pragma once
// The dial in the corner of the farm day screen: the day's weather picture and a pointer that
// sweeps from a start to an end angle as the day passes, ticking once a second in the last
// five seconds. The shop shows a small variant without the pointer.
#include <string>

#include "core/lumora/gui/Control.h"
#include "engine/gfx/Rect.h"
#include "core/lumora/properties/LumoraPropertyHolder.h"
#include "core/math/Point2.h"

namespace Nimb {
class Image;
}  // namespace Nimb

namespace zorel {
namespace green_vale {

class WhetherTimeControl : public lumora::Control {
 public:
  WhetherTimeControl(lumora::Control* parent, const std::string& path);

  // 0 normal, 1 sun, 2 rain; another value shows no weather picture.
  void set_weather(int weather);
  int weather() const { return weather_; }
  void set_day_length(float seconds) { day_length_ = seconds; }
  // Seconds left in the day; plays "data/sounds/tick" at each new whole second below 5.
  void set_time(float seconds_left);
  void set_small(bool small);
  bool is_small() const { return small_; }
  // The pointer's angle now: the day's elapsed share of the way from the start to the end
  // angle. A day length of 0 or less counts as a day not yet begun (the start angle).
  float pointer_angle() const;
  // Ticks played so far.
  int ticks() const { return ticks_; }

  // Marks for drawing what the dial would now draw otherwise than at the last call: nothing
  // while the pointer stands, else the box of the pointer's drawn pixels at its old and at its
  // new angle. The first call, and the first after a change of weather or size, marks it whole.
  void mark_changes();

  void on_draw(Nimb::Graphics* g) override;

 private:
  Nimb::Image* weather_image_();
  // Where the pointer's picture, turned to `angle`, can put a pixel, in the dial's coordinates.
  Nimb::Rect pointer_reach_(float angle);

  int weather_ = 0;
  Nimb::Image* back_ = nullptr;
  Nimb::Image* fore_ = nullptr;
  Nimb::Image* small_back_ = nullptr;
  Nimb::Image* small_fore_ = nullptr;
  Nimb::Image* weather_image_cache_ = nullptr;
  bool weather_image_loaded_ = false;
  Nimb::Image* pointer_ = nullptr;
  bool small_ = false;
  float day_length_ = 0.0f;
  float time_left_ = 0.0f;
  int last_tick_ = 0;
  int ticks_ = 0;
  math::Point2I rotate_pos_{0, 0};
  math::Point2I rotate_center_{0, 0};
  float min_angle_ = 0.0f;
  float max_angle_ = 6.2831855f;
  lumora::LumoraPropertyHolder props_;
  // The box of the pointer picture's pixels that are not clear.
  Nimb::Rect pointer_opaque_;
  // Whether the dial was marked since it was last changed whole, and the angle it was marked at.
  bool marked_ = false;
  float marked_angle_ = 0.0f;
};

}  // namespace green_vale
}  // namespace zorel
