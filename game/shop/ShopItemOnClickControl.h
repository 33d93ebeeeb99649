#pragma once
// The base of the controls a shop entry shows instead of the standard buy pop-up: it carries
// the one action by which such a control asks its opener to close it.
#include <functional>

#include "core/lumora/gui/Control.h"

namespace zorel {
namespace green_vale {

class ShopItemOnClickControl : public lumora::Control {
 public:
  ShopItemOnClickControl() = default;
  ~ShopItemOnClickControl() override = default;

  void set_on_close(std::function<void()> action) { on_close_ = std::move(action); }
  // Runs the close action when one is installed.
  void close() {
    if (on_close_) on_close_();
  }

 private:
  std::function<void()> on_close_;
};

}  // namespace green_vale
}  // namespace zorel
