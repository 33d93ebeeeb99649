#pragma once
// Turns SDL events into the window messages the engine's window procedure expects, in the
// order the original system delivers them: a key press is followed by its character, a double
// click reads down, up, double-click, up, control characters (backspace, tab, enter, escape,
// Ctrl+letters) arrive as characters, and hover and leave notifications are made from the
// pointer resting or leaving the window, one-shot, when they were asked for.
#include <cstdint>
#include <deque>

#include "platform/WinMessages.h"

union SDL_Event;

namespace platform {

class EventTranslator {
 public:
  // Appends the messages one event stands for (often none). now is the tick of the event.
  void Translate(const SDL_Event& event, uint32_t now, std::deque<MessageRecord>& out);

  // Emits what the passage of time alone produces (the hover notification).
  void Poll(uint32_t now, std::deque<MessageRecord>& out);

  // Asks for one hover and/or leave notification (TME_* flags; hoverTime in ms or
  // HOVER_DEFAULT). TME_CANCEL with the flags withdraws those requests.
  void TrackMouse(WindowHandle window, uint32_t flags, uint32_t hoverTime, uint32_t now);
  uint32_t TrackedFlags() const { return trackFlags_; }

  // Where the pointer was at its last event, in the client coordinates of the window it was
  // over. over is false before the pointer was seen over this window and after it left; while
  // a held button keeps the pointer captured it stays true, and the position may then lie
  // outside the client area. Kept from the events the pump takes anyway: asking the display
  // server instead is a round trip to it on every step.
  void PointerPosition(WindowHandle window, int& x, int& y, bool& over) const;

  // The modifier state the translator has seen (for wParam flags and SYS key decisions).
  bool ShiftDown() const { return shift_; }
  bool ControlDown() const { return control_; }
  bool AltDown() const { return leftAlt_ || rightAlt_; }

  // Virtual-key code for an SDL key (scancode and layout keycode); 0 when there is none.
  static int VirtualKey(int scancode, int keycode);

 private:
  uintptr_t MouseFlags() const;
  void KeyEvent(const SDL_Event& event, std::deque<MessageRecord>& out);
  void Text(const SDL_Event& event, std::deque<MessageRecord>& out);
  void MouseButton(const SDL_Event& event, uint32_t now, std::deque<MessageRecord>& out);
  void WindowEvent(const SDL_Event& event, std::deque<MessageRecord>& out);

  bool shift_ = false, control_ = false, leftAlt_ = false, rightAlt_ = false;
  uint32_t buttons_ = 0;  // MK_LBUTTON | MK_RBUTTON | MK_MBUTTON
  // The last key press became a system key with its own character; the text event the
  // press also produces must not become a second character.
  bool swallowText_ = false;

  WindowHandle pointerWindow_ = kNoWindow;
  int pointerX_ = 0, pointerY_ = 0;
  bool pointerInside_ = false;
  int hoverAnchorX_ = 0, hoverAnchorY_ = 0;
  uint32_t hoverAnchorTick_ = 0;
  uint32_t trackFlags_ = 0;
  uint32_t hoverTime_ = kDefaultHoverTimeMs;
  WindowHandle trackWindow_ = kNoWindow;
  WindowHandle closedWindow_ = kNoWindow;
};

}  // namespace platform
