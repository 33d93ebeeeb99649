#pragma once
// The shared input state that every input event reads: the cursor position in logical
// coordinates and one state byte per virtual-key code (1 down, 0 up).
#include <array>
#include <cstdint>

#include "core/math/Point2.h"

namespace zorel {
namespace lumora {

class Input {
 public:
  static constexpr int key_count = 256;

  Input();
  virtual ~Input();

  void set_cursor_position(const math::Point2I& position) { cursor_ = position; }
  math::Point2I cursor_position() const { return cursor_; }
  void cursor_position(math::Point2I& out) const { out = cursor_; }

  // Codes outside 0..255 (a message's wparam can hold anything) are ignored.
  void set_key_state(int key, uint8_t state);
  bool is_key_down(int key) const;
  // Every key up: the window lost the keyboard, so no release will be seen for what is held.
  void release_all_keys();

 private:
  math::Point2I cursor_{0, 0};
  std::array<uint8_t, key_count> keys_{};
};

}  // namespace lumora
}  // namespace zorel
