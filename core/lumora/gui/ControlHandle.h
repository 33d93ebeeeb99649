#pragma once
// A handle on a control that does not keep it alive: it holds a share of the control's
// vitality cell and yields the control only while the control exists.
#include <utility>

#include "core/lumora/gui/Control.h"

namespace zorel {
namespace lumora {

class ControlHandle {
 public:
  explicit ControlHandle(Control* control) : control_(control), cell_(control->acquire_vitality()) {}
  ControlHandle(const ControlHandle& other) : control_(other.control_), cell_(other.cell_) { ++cell_->count; }
  ControlHandle& operator=(ControlHandle other) {
    std::swap(control_, other.control_);
    std::swap(cell_, other.cell_);
    return *this;
  }
  ~ControlHandle() { VitalityInformer::release_vitality(cell_); }

  Control* lock() const { return cell_->alive ? control_ : nullptr; }

 private:
  Control* control_;
  VitalityCell* cell_;
};

}  // namespace lumora
}  // namespace zorel
