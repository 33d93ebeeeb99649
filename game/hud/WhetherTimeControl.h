#pragma once
// The dial in the corner of the farm day screen: the day's weather picture and a pointer that
// sweeps from a start to an end angle as the day passes, ticking once a second in the last
// five seconds. The shop shows a small variant without the pointer.
#include <string>

#include "core/lumora/gui/Control.h"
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
  void set_small(bool small) { small_ = small; }
  bool is_small() const { return small_; }
  // The pointer's angle now: the day's elapsed share of the way from the start to the end
  // angle. A day length of 0 or less counts as a day not yet begun (the start angle).
  float pointer_angle() const;

  void on_draw(Nimb::Graphics* g) override;

 private:
  Nimb::Image* weather_image_();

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
  math::Point2I rotate_pos_{0, 0};
  math::Point2I rotate_center_{0, 0};
  float min_angle_ = 0.0f;
  float max_angle_ = 6.2831855f;
  lumora::LumoraPropertyHolder props_;
};

}  // namespace green_vale
}  // namespace zorel
