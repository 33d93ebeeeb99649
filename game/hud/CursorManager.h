#pragma once
// The game's own mouse cursor: one picture per interaction mode, drawn over the finished
// frame at the mouse position.
//
// Mode numbers and their cursor element names: 0 "", 1 "normal", 2 "gather_product",
// 3 "select", 4 "select_helper", 5 "pour", 6 "attack", 7 "buy", 8 "sell", 9 "talk",
// 10 "helper_pour".
#include <string>

#include "core/math/Point2.h"

namespace Nimb {
class Graphics;
}

namespace zorel {
namespace green_vale {

class CursorManager {
 public:
  CursorManager();
  ~CursorManager();
  CursorManager(const CursorManager&) = delete;
  CursorManager& operator=(const CursorManager&) = delete;

  // Enabling loads the pictures of every mode and selects the first; disabling drops them
  // and releases the cache's "cursor" group.
  void set_enabled(bool enabled);
  bool is_enabled() const;
  void set_position(const math::Point2I& position);
  math::Point2I position() const { return position_; }
  // Follows the engine's cursor kind, then draws the current mode's picture; nothing while
  // disabled.
  void draw(Nimb::Graphics* g);
  void set_mode(int mode);
  int mode() const { return mode_; }
  // The picture used for the current weapon.
  void set_cursor(const std::string& name);

 private:
  bool wanted_ = false;
  int mode_ = 0;
  math::Point2I position_;
  std::string weapon_cursor_;
};

}  // namespace green_vale
}  // namespace zorel
