#include "core/lumora/gui/buttons/Button.h"

#include <exception>

#include "core/lumora/skins/Skin.h"
#include "core/lumora/skins/SkinSetup.h"
#include "engine/gfx/Graphics.h"

namespace zorel {
namespace lumora {

Button::Button(Control* parent, const std::string& path) : Control(parent, path, lang_manager_id) {
  try {
    Skin* main = skin();
    if (main == nullptr) return;
    Nimb::Image* normal = main->image(path + "/normal");
    Nimb::Image* active = main->image(path + "/active");
    Nimb::Image* downed = main->image(path + "/downed");
    Nimb::Image* disabled = main->image(path + "/disabled");
    normal_ = normal;
    active_ = active;
    downed_ = downed;
    disabled_ = disabled;
  } catch (const std::exception&) {
    // One image missing leaves the button with none: it still clicks.
  }
  current_ = normal_;
}

Button::~Button() = default;

void Button::on_mouse_enter() {
  current_ = pressed_ ? downed_ : active_;
  mark_dirty();
}

void Button::on_mouse_leave() {
  current_ = normal_;
  mark_dirty();
}

void Button::on_mouse_down(int, int) {
  current_ = downed_;
  pressed_ = true;
  mark_dirty();
}

void Button::on_mouse_up(int x, int y) {
  // The engine gives the release in the button's own coordinates, whatever its parent.
  const math::Dimensions2I size = dimensions();
  const bool inside = x >= 0 && y >= 0 && x < size.width() && y < size.height();
  const bool click = inside && pressed_;
  current_ = inside ? active_ : normal_;
  pressed_ = false;
  mark_dirty();
  // Last, since a click may take the button's screen away.
  if (click && on_click_) on_click_();
}

void Button::on_draw(Nimb::Graphics* g) {
  Nimb::Image* image = !is_enabled() && disabled_ != nullptr ? disabled_ : current_;
  if (image != nullptr) g->DrawImage(image, 0, 0);
}

}  // namespace lumora
}  // namespace zorel
