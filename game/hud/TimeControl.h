#pragma once
// A text clock of the weather dial's family: minutes, a colon and two-digit seconds ("1:05"),
// white, in the skin font "root/time/font", centred across the top of the control.
#include <memory>
#include <string>

#include "core/lumora/gui/Control.h"
#include "core/lumora/gui/StringSpot.h"

namespace zorel {
namespace green_vale {

class TimeControl : public lumora::Control {
 public:
  TimeControl(lumora::Control* parent, const std::string& path);

  // Shows `seconds` (whole minutes and seconds, cut toward zero); the same minute and second
  // again changes nothing.
  void set_time(float seconds);
  float time() const { return time_; }
  const lumora::StringSpot& text_spot() const { return spot_; }

  void on_draw(Nimb::Graphics* g) override;

 private:
  float time_ = 0.0f;
  int minutes_ = -1;
  int seconds_ = -1;
  lumora::StringSpot spot_;
};

}  // namespace green_vale
}  // namespace zorel
