#pragma once
// A plain image button on the engine's own mouse calls (not the maker's input events): no
// sounds, no hover callbacks, no mask. Its four skin images are "<path>/normal", "/active",
// "/downed" and "/disabled"; a skin lacking any of them leaves it without images, still
// clicking.
#include <functional>
#include <string>

#include "core/lumora/gui/Control.h"

namespace zorel {
namespace lumora {

class Button : public Control {
 public:
  Button(Control* parent, const std::string& path);
  ~Button() override;

  void set_on_click(std::function<void()> callback) { on_click_ = std::move(callback); }
  Nimb::Image* current_image() const { return current_; }
  bool is_pressed() const { return pressed_; }

  void on_draw(Nimb::Graphics* g) override;
  void on_mouse_enter() override;
  void on_mouse_leave() override;
  void on_mouse_down(int x, int y) override;
  // x and y are in the button's own coordinates, as the engine passes them.
  void on_mouse_up(int x, int y) override;

 private:
  bool pressed_ = false;
  Nimb::Image* normal_ = nullptr;
  Nimb::Image* active_ = nullptr;
  Nimb::Image* downed_ = nullptr;
  Nimb::Image* disabled_ = nullptr;
  Nimb::Image* current_ = nullptr;
  std::function<void()> on_click_;
};

}  // namespace lumora
}  // namespace zorel
