#pragma once
// A light drawable item that a control owns and draws inside its own drawing: a rectangle in
// the coordinates of the graphics it is drawn with, a visible flag, and no widget, input or
// property path of its own.
#include "core/math/Dimensions2.h"
#include "core/math/Point2.h"
#include "engine/gfx/Rect.h"

namespace Nimb {
class Graphics;
}

namespace zorel {
namespace lumora {

class BasicSpot {
 public:
  BasicSpot() = default;
  virtual ~BasicSpot() = default;
  virtual void on_draw(Nimb::Graphics*) {}
  // Advances the spot; true when its picture changed.
  virtual bool on_calculate(float) { return false; }
  virtual void on_position_changed() {}
  virtual void on_dimensions_changed() {}

  void set_visible(bool visible) { visible_ = visible; }
  void hide() { visible_ = false; }
  bool is_visible() const { return visible_; }

  // Announces the position in every case, also when it did not change.
  void set_position(const math::Point2I& position);
  math::Point2I position() const { return math::Point2I(rect_.x, rect_.y); }
  math::Dimensions2I dimensions() const { return math::Dimensions2I(rect_.width, rect_.height); }
  void set_dimensions(const math::Dimensions2I& dimensions);
  void set_rect(const Nimb::Rect& rect);
  const Nimb::Rect& rect() const { return rect_; }

  void draw(Nimb::Graphics* g) {
    if (visible_) on_draw(g);
  }
  bool calculate(float dt) { return on_calculate(dt); }

 private:
  Nimb::Rect rect_;
  bool visible_ = true;
};

}  // namespace lumora
}  // namespace zorel
