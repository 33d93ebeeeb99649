#pragma once
// A full-window screen that shows logos one after another on a plain background: each fades
// in, stays and fades out. Its time follows the update steps, taken at drawn frames: a
// screen never drawn does not advance, and a slow display does not lengthen the fades. When it is over, or when the player clicks or presses a
// key (unless cancelling is off), the finished callback runs, and it runs again at every
// calculation while the screen stays with an empty sequence.
#include <functional>
#include <memory>

#include "core/lumora/screens/BasicScreen.h"
#include "engine/gfx/Color.h"

namespace Nimb {
class Image;
}

namespace zorel {
namespace lumora {

namespace a3d {
class Animation;
}

class LogoFaderScreen : public BasicScreen {
 public:
  explicit LogoFaderScreen(ScreenSystem* system);
  ~LogoFaderScreen() override;

  void set_show_time(float seconds);
  void set_fade_time(float seconds);
  void set_time_step(float seconds);
  float fade_in_time() const;
  float fade_out_time() const;
  void set_background_color(const Nimb::Color& colour);
  void set_on_finished(std::function<void()> finished);
  void set_cancel_enabled(bool enabled);
  void set_cancel_disabled() { set_cancel_enabled(false); }
  void add_image(std::shared_ptr<Nimb::Image> image);
  void add_animation(std::shared_ptr<a3d::Animation> animation);

  // 0 idle, 1 fading in, 2 showing, 3 fading out.
  int state() const;
  int logos_left() const;

  void on_calculate() override;
  void draw(Nimb::Graphics* g) override;

  struct Impl;

 private:
  std::unique_ptr<Impl> impl_;
};

}  // namespace lumora
}  // namespace zorel
