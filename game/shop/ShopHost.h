#pragma once
// What the farm shop needs of the running program around it: the pointer position of the
// farm screen system's input, the custom cursor's mode and the screen system's top pop-up.
// The program's own answers reach the application; tests install their own.
#include <memory>

#include "core/math/Point2.h"

namespace zorel {
namespace lumora {
class Tooltip;
}

namespace green_vale {

class ShopHost {
 public:
  virtual ~ShopHost() = default;
  virtual math::Point2I cursor_position() = 0;
  virtual void set_cursor_mode(int mode) = 0;
  virtual void show_popup(std::shared_ptr<lumora::Tooltip> popup) = 0;
  virtual void close_popup() = 0;
  // The pop-up the screen system shows now, or null.
  virtual std::shared_ptr<lumora::Tooltip> shown_popup() = 0;
};

// The installed host: the application's unless a test put its own in.
ShopHost& shop_host();
// Null restores the application's.
void set_shop_host(ShopHost* host);

}  // namespace green_vale
}  // namespace zorel
