#pragma once
// A static that fills one rectangle with one colour, unclipped by its widget: the shade laid
// over the screens below a modal screen.
#include <string>

#include "core/lumora/gui/BasicStatic.h"
#include "engine/gfx/Color.h"
#include "engine/gfx/Rect.h"

namespace zorel {
namespace lumora {

class StaticFillRect : public BasicStatic {
 public:
  explicit StaticFillRect(const std::string& path) : BasicStatic(path) {}
  StaticFillRect(Control* parent, const std::string& path) : BasicStatic(parent, path) {}
  explicit StaticFillRect(Control* parent) : BasicStatic(parent, std::string()) {}

  void set_color(const Nimb::Color& color);
  const Nimb::Color& color() const { return color_; }
  // Also sizes the control to the rectangle (its position stays).
  void set_rect(const Nimb::Rect& rect);
  const Nimb::Rect& rect() const { return rect_; }
  math::Point2I rect_size() const { return math::Point2I(rect_.width, rect_.height); }

  void on_draw(Nimb::Graphics* g) override;
  void on_dimensions_changed() override { Control::on_dimensions_changed(); }

 private:
  Nimb::Color color_;
  Nimb::Rect rect_;
};

}  // namespace lumora
}  // namespace zorel
