#pragma once
// The scripted player's hand: the window messages a mouse and a keyboard make, posted into
// the program's one message queue for its window, as the platform layer delivers them.
#include <cstdint>
#include <string>

#include "platform/WinMessages.h"

namespace play {

class PlayerHand {
 public:
  explicit PlayerHand(platform::WindowHandle window) : window_(window) {}

  void move(int x, int y);
  // A left press and release where the pointer stands (move there first).
  void click(int x, int y);
  // A left press at one point, the pointer carried to another in a few steps, released there.
  void drag(int from_x, int from_y, int to_x, int to_y);
  // A key pressed and let go: down, its character where it has one, up.
  void key(int virtual_key, uint16_t character = 0);
  void type(const std::string& text);

 private:
  void post_(uint32_t message, uintptr_t w, intptr_t l);
  platform::WindowHandle window_;
};

}  // namespace play
