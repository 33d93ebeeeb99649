/*
 * Keeps one state byte per key code, with a range check before the array is touched.
 */
#include "core/lumora/gui/Input.h"

#include <cstddef>

namespace zorel {
namespace lumora {

Input::Input() = default;
Input::~Input() = default;

void Input::set_key_state(int key, uint8_t state) {
  if (key < 0 || key >= key_count) return;
  keys_[static_cast<std::size_t>(key)] = state;
}

bool Input::is_key_down(int key) const {
  if (key < 0 || key >= key_count) return false;
  // Only the value 1 reads as down; a byte with another non-zero value reads as up.
  return keys_[static_cast<std::size_t>(key)] == 1;
}

void Input::release_all_keys() { keys_.fill(0); }

}  // namespace lumora
}  // namespace zorel
