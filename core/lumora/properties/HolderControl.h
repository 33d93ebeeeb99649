#pragma once
// What a control holder needs of the control it moves and sizes. The GUI's Control
// answers it from its engine widget.
#include "core/math/Dimensions2.h"
#include "core/math/Point2.h"

namespace zorel {
namespace lumora {

class HolderControl {
 public:
  virtual ~HolderControl() = default;
  // Relative to the parent, and on the screen.
  virtual math::Point2I position() const = 0;
  virtual math::Dimensions2I dimensions() const = 0;
  virtual math::Point2I absolute_position() const = 0;
  virtual bool is_visible() const = 0;
  // Whether the control lies on the top screen of its screen system.
  virtual bool is_on_top_screen() const = 0;
  virtual void set_position(const math::Point2I& position) = 0;
  virtual void set_dimensions(const math::Dimensions2I& dimensions) = 0;
};

}  // namespace lumora
}  // namespace zorel
