/*
 * Turns each gesture into a run of window messages, all queued through post_ in the order the
 * program should meet them. Nothing here waits for an effect, so a caller sees the result only
 * after the program has worked through its queue.
 */
#include "tools/play/PlayerHand.h"

#include <cctype>

#include "platform/MessagePump.h"

namespace play {

void PlayerHand::post_(uint32_t message, uintptr_t w, intptr_t l) { platform::PostMessage(window_, message, w, l); }

void PlayerHand::move(int x, int y) { post_(platform::WM_MOUSEMOVE, 0, platform::MakeLParam(x, y)); }

void PlayerHand::click(int x, int y) {
  post_(platform::WM_MOUSEMOVE, 0, platform::MakeLParam(x, y));
  post_(platform::WM_LBUTTONDOWN, platform::MK_LBUTTON, platform::MakeLParam(x, y));
  post_(platform::WM_LBUTTONUP, 0, platform::MakeLParam(x, y));
}

void PlayerHand::drag(int from_x, int from_y, int to_x, int to_y) {
  post_(platform::WM_MOUSEMOVE, 0, platform::MakeLParam(from_x, from_y));
  post_(platform::WM_LBUTTONDOWN, platform::MK_LBUTTON, platform::MakeLParam(from_x, from_y));
  constexpr int kSteps = 4;
  // Multiplying before dividing makes the last step land exactly on the target: from x 10 to 30
  // the moves go to 15, 20, 25, 30.
  for (int i = 1; i <= kSteps; ++i)
    post_(platform::WM_MOUSEMOVE, platform::MK_LBUTTON,
          platform::MakeLParam(from_x + (to_x - from_x) * i / kSteps, from_y + (to_y - from_y) * i / kSteps));
  post_(platform::WM_LBUTTONUP, 0, platform::MakeLParam(to_x, to_y));
}

void PlayerHand::key(int virtual_key, uint16_t character) {
  post_(platform::WM_KEYDOWN, static_cast<uintptr_t>(virtual_key), 1);
  if (character != 0) post_(platform::WM_CHAR, character, 1);
  // The top two bits mark a key that was down and is now released; the low 1 is the repeat count.
  post_(platform::WM_KEYUP, static_cast<uintptr_t>(virtual_key), static_cast<intptr_t>(0xC0000001u));
}

void PlayerHand::type(const std::string& text) {
  for (char c : text) {
    // Letter keys go by their capitals, so 'a' posts key 65 with character 97. The unsigned char
    // cast keeps isalpha and toupper defined for negative chars.
    const int vk = std::isalpha(static_cast<unsigned char>(c)) ? std::toupper(static_cast<unsigned char>(c)) : c;
    key(vk, static_cast<uint16_t>(static_cast<unsigned char>(c)));
  }
}

}  // namespace play
