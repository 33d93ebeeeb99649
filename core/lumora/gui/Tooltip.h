#pragma once
// A control shown as a popup while the cursor rests on the control that owns it. This is the
// part the screen system uses: the placement correction and the hide notice; the framed look
// and the text tooltip come with the tooltip controls.
#include "core/lumora/gui/Control.h"

namespace zorel {
namespace lumora {

class Tooltip : public Control {
 public:
  Tooltip() = default;
  Tooltip(const std::string& path, const std::string& manager_id) : Control(path, manager_id) {}

  // Subtracted from the position the screen system computes when it shows the tooltip.
  math::Point2I offset() const { return offset_; }
  void set_offset(const math::Point2I& offset) { offset_ = offset; }
  // The screen system dropped the tooltip.
  virtual void on_hide() {}

 private:
  math::Point2I offset_{0, 0};
};

}  // namespace lumora
}  // namespace zorel
