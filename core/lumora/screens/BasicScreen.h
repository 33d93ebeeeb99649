#pragma once
// The base of every game screen: a screen of the stack with a skin path whose resources load
// while the screen exists, a root control under which the screen's whole control tree hangs,
// a black shade shown behind it while it is modal, and the control that plays its show and
// hide effects. Game screens override the hooks they need and call the base where they extend.
#include <memory>
#include <string>

#include "core/lumora/screens/Screen.h"
#include "core/math/Point2.h"

namespace Nimb {
class Graphics;
}

namespace zorel {
namespace lumora {

class Control;
class ScreenEffect;
class ScreenSystem;
class StaticFillRect;
struct BasicScreen_Impl_;

class BasicScreen : public screens::Screen {
 public:
  // The root control is a new screen control on the skin path.
  BasicScreen(ScreenSystem* system, const std::string& skin_path);
  // The given control is the root control (owned from then on).
  BasicScreen(ScreenSystem* system, const std::string& skin_path, Control* control);
  ~BasicScreen() override;

  void on_activate() override;
  void on_deactivate() override;
  void on_enable() override;
  void on_calculate() override;

  // Called by the screen system around putting the root control's widget in and out.
  virtual void on_push_begin();
  virtual void on_push_end();
  virtual void on_pop_begin();
  virtual void on_pop_end() {}
  // Requests the root control passes on when no control of the screen took the input.
  virtual void on_escape() {}
  virtual void on_accept() {}
  virtual void on_select_press() {}
  virtual void draw(Nimb::Graphics*) {}
  virtual void on_mouse_move(int, int) {}
  // Effects are owned by the screen that makes them, never deleted here.
  virtual ScreenEffect* create_show_effect() { return nullptr; }
  virtual void on_show_effect_finished() {}
  virtual ScreenEffect* create_hide_effect() { return nullptr; }
  virtual void on_hide_effect_finished() {}

  // Raises "There is no control installed." when there is none.
  Control* control() const;
  ScreenSystem* lumora_screen_system() const;
  const std::string& skin_path() const;
  // The root control's width and height.
  math::Point2I control_rect() const;
  StaticFillRect* overlay() const;
  // The shade's opacity, 0 to 1.
  void set_alpha(float alpha);
  float alpha() const;
  // Plays the hide effect when the screen has one (the pop follows it); otherwise pops at
  // once when asked to.
  void close(bool pop_without_effect);
  void set_mouse_transparent(bool transparent);
  bool is_effect_shown() const;

 protected:
  void set_visible_(bool visible);
  void hide_() { set_visible_(false); }

 private:
  friend struct BasicScreen_Impl_;
  std::unique_ptr<BasicScreen_Impl_> impl_;
};

}  // namespace lumora
}  // namespace zorel
