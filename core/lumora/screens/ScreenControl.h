#pragma once
// The root control of every screen. It draws the screen's background (a 3-D animation or an
// image named by the skin) and then lets the screen draw itself; it accepts every input event
// that reaches it and turns the ones no other control took into the screen's select, accept
// (Enter) and escape requests; it centres a modal screen on the logical screen; and while the
// screen is covered by modal screens it leaves the picture to an inactive-screen drawer.
#include <memory>
#include <optional>
#include <string>

#include "core/lumora/gui/Control.h"

namespace zorel {
namespace screens {
class Screen;
}
namespace lumora {

class BasicScreen;
class InactiveScreenDrawer;

class ScreenControl : public Control {
 public:
  // Loads the background named by the skin under the path.
  ScreenControl(const std::string& path, BasicScreen* screen);
  ScreenControl(screens::Screen* screen, const std::string& path, const std::string& manager_id);
  explicit ScreenControl(screens::Screen* screen);
  ~ScreenControl() override;

  screens::Screen* screen() const;
  // The screen as a basic screen; null for a plain screen of the stack.
  BasicScreen* basic_screen() const;

  // Not owned.
  Nimb::Image* background_image() const;
  void set_background_image(Nimb::Image* image);
  a3d::AnimationRender& animation_render() const;

  // With true, moves the control to the middle of the logical screen.
  void set_centered(bool centered);
  bool is_centered() const;
  void enable_inactive_drawer();
  void disable_inactive_drawer();
  InactiveScreenDrawer* inactive_drawer() const;
  // Set while the screen's picture is taken: the control then draws the screen even when an
  // inactive drawer stands in for it on the display.
  void set_picturing(bool on);

  EventAcceptResult accept_event(events::Event& event) override;
  EventProcessResult process_event(events::Event& event) override;
  void on_calculate(float dt) override;
  void on_draw(Nimb::Graphics* g) override;
  void on_mouse_move(int x, int y) override;
  std::optional<bool> shows_top_screen() const override;
  std::optional<bool> shows_active_screen() const override;

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

}  // namespace lumora
}  // namespace zorel
