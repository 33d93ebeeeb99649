/*
 * Turns SDL events into Windows-style message records, appended to the caller's queue. Translate
 * sends an event to the handler for its type, and the handlers share remembered state: modifiers,
 * held buttons, pointer position and mouse tracking. Events must be fed in the order they arrived,
 * because a key press decides whether the text event after it is dropped, and mouse messages carry
 * the modifiers seen so far. TrackMouse arms hover and leave requests; Poll must then be called
 * regularly, since a resting pointer produces no event of its own.
 */
#include "platform/EventTranslator.h"

#include <SDL.h>

#include <cstdlib>
#include <string>

#include "platform/Text.h"

namespace platform {

namespace {

// Sets the extended bit in KeyEvent's lParam. It tells apart keys that share a virtual key: right
// Ctrl from left, both VK_CONTROL, or the keypad's Enter from Return, both VK_RETURN.
bool IsExtendedKey(int scancode) {
  switch (scancode) {
    case SDL_SCANCODE_RCTRL:
    case SDL_SCANCODE_RALT:
    case SDL_SCANCODE_INSERT:
    case SDL_SCANCODE_DELETE:
    case SDL_SCANCODE_HOME:
    case SDL_SCANCODE_END:
    case SDL_SCANCODE_PAGEUP:
    case SDL_SCANCODE_PAGEDOWN:
    case SDL_SCANCODE_LEFT:
    case SDL_SCANCODE_RIGHT:
    case SDL_SCANCODE_UP:
    case SDL_SCANCODE_DOWN:
    case SDL_SCANCODE_KP_ENTER:
    case SDL_SCANCODE_KP_DIVIDE:
    case SDL_SCANCODE_NUMLOCKCLEAR:
    case SDL_SCANCODE_PRINTSCREEN:
    case SDL_SCANCODE_LGUI:
    case SDL_SCANCODE_RGUI:
    case SDL_SCANCODE_APPLICATION:
      return true;
    default:
      return false;
  }
}

}  // namespace

// Returns 0 for a key with no counterpart, which makes KeyEvent send nothing for it.
int EventTranslator::VirtualKey(int scancode, int keycode) {
  // Letters follow the keyboard layout, as the original's virtual keys do; everything else
  // follows the key's position.
  if (keycode >= 'a' && keycode <= 'z') return 'A' + (keycode - 'a');
  // Reached when the layout gives no Latin letter. On a Russian layout the key in the A position
  // has a Cyrillic keycode and still becomes 'A', so shortcuts keep working.
  if (scancode >= SDL_SCANCODE_A && scancode <= SDL_SCANCODE_Z) return 'A' + (scancode - SDL_SCANCODE_A);
  // SDL numbers the digits 1 to 9 and then 0, so zero cannot join this range and has its own case
  // below. The keypad digits are split in the same way.
  if (scancode >= SDL_SCANCODE_1 && scancode <= SDL_SCANCODE_9) return '1' + (scancode - SDL_SCANCODE_1);
  if (scancode >= SDL_SCANCODE_F1 && scancode <= SDL_SCANCODE_F12) return VK_F1 + (scancode - SDL_SCANCODE_F1);
  if (scancode >= SDL_SCANCODE_F13 && scancode <= SDL_SCANCODE_F24) return 0x7C + (scancode - SDL_SCANCODE_F13);
  // Scancodes do not change with Num Lock, so keypad digits give numpad keys in either state. KP_3
  // becomes VK_NUMPAD0 + 1 + 2.
  if (scancode >= SDL_SCANCODE_KP_1 && scancode <= SDL_SCANCODE_KP_9) return VK_NUMPAD0 + 1 + (scancode - SDL_SCANCODE_KP_1);
  switch (scancode) {
    case SDL_SCANCODE_0: return '0';
    case SDL_SCANCODE_RETURN: return VK_RETURN;
    case SDL_SCANCODE_ESCAPE: return VK_ESCAPE;
    case SDL_SCANCODE_BACKSPACE: return VK_BACK;
    case SDL_SCANCODE_TAB: return VK_TAB;
    case SDL_SCANCODE_SPACE: return VK_SPACE;
    case SDL_SCANCODE_MINUS: return VK_OEM_MINUS;
    case SDL_SCANCODE_EQUALS: return VK_OEM_PLUS;
    case SDL_SCANCODE_LEFTBRACKET: return VK_OEM_4;
    case SDL_SCANCODE_RIGHTBRACKET: return VK_OEM_6;
    case SDL_SCANCODE_BACKSLASH: return VK_OEM_5;
    case SDL_SCANCODE_NONUSHASH: return VK_OEM_5;
    case SDL_SCANCODE_SEMICOLON: return VK_OEM_1;
    case SDL_SCANCODE_APOSTROPHE: return VK_OEM_7;
    case SDL_SCANCODE_GRAVE: return VK_OEM_3;
    case SDL_SCANCODE_COMMA: return VK_OEM_COMMA;
    case SDL_SCANCODE_PERIOD: return VK_OEM_PERIOD;
    case SDL_SCANCODE_SLASH: return VK_OEM_2;
    case SDL_SCANCODE_NONUSBACKSLASH: return VK_OEM_102;
    case SDL_SCANCODE_CAPSLOCK: return VK_CAPITAL;
    case SDL_SCANCODE_PRINTSCREEN: return VK_SNAPSHOT;
    case SDL_SCANCODE_SCROLLLOCK: return VK_SCROLL;
    case SDL_SCANCODE_PAUSE: return VK_PAUSE;
    case SDL_SCANCODE_INSERT: return VK_INSERT;
    case SDL_SCANCODE_HOME: return VK_HOME;
    case SDL_SCANCODE_PAGEUP: return VK_PRIOR;
    case SDL_SCANCODE_DELETE: return VK_DELETE;
    case SDL_SCANCODE_END: return VK_END;
    case SDL_SCANCODE_PAGEDOWN: return VK_NEXT;
    case SDL_SCANCODE_RIGHT: return VK_RIGHT;
    case SDL_SCANCODE_LEFT: return VK_LEFT;
    case SDL_SCANCODE_DOWN: return VK_DOWN;
    case SDL_SCANCODE_UP: return VK_UP;
    case SDL_SCANCODE_NUMLOCKCLEAR: return VK_NUMLOCK;
    case SDL_SCANCODE_KP_DIVIDE: return VK_DIVIDE;
    case SDL_SCANCODE_KP_MULTIPLY: return VK_MULTIPLY;
    case SDL_SCANCODE_KP_MINUS: return VK_SUBTRACT;
    case SDL_SCANCODE_KP_PLUS: return VK_ADD;
    case SDL_SCANCODE_KP_ENTER: return VK_RETURN;
    case SDL_SCANCODE_KP_0: return VK_NUMPAD0;
    case SDL_SCANCODE_KP_PERIOD: return VK_DECIMAL;
    case SDL_SCANCODE_KP_COMMA: return VK_SEPARATOR;
    case SDL_SCANCODE_APPLICATION: return VK_APPS;
    case SDL_SCANCODE_LCTRL:
    case SDL_SCANCODE_RCTRL: return VK_CONTROL;
    case SDL_SCANCODE_LSHIFT:
    case SDL_SCANCODE_RSHIFT: return VK_SHIFT;
    case SDL_SCANCODE_LALT:
    case SDL_SCANCODE_RALT: return VK_MENU;
    case SDL_SCANCODE_LGUI: return VK_LWIN;
    case SDL_SCANCODE_RGUI: return VK_RWIN;
    default: return 0;
  }
}

// buttons_ already holds MK_ bits, so the modifiers are simply added. Callers must update buttons_
// first if the message is about a button.
uintptr_t EventTranslator::MouseFlags() const {
  uintptr_t flags = buttons_;
  if (shift_) flags |= MK_SHIFT;
  if (control_) flags |= MK_CONTROL;
  return flags;
}

// Updates the modifier state, queues the key message, and for some presses queues a character
// message right behind it. Printable characters without Alt are left to Text.
void EventTranslator::KeyEvent(const SDL_Event& event, std::deque<MessageRecord>& out) {
  const bool down = event.type == SDL_KEYDOWN;
  const int scancode = event.key.keysym.scancode;
  // Taken before the switch below clears the flag, so that releasing Alt can still be seen as part
  // of an Alt combination and go out as WM_SYSKEYUP.
  const bool wasAlt = AltDown();
  switch (scancode) {
    case SDL_SCANCODE_LSHIFT:
    case SDL_SCANCODE_RSHIFT: shift_ = down; break;
    case SDL_SCANCODE_LCTRL:
    case SDL_SCANCODE_RCTRL: control_ = down; break;
    // The two Alt keys are kept apart because Text looks at the left one alone.
    case SDL_SCANCODE_LALT: leftAlt_ = down; break;
    case SDL_SCANCODE_RALT: rightAlt_ = down; break;
    default: break;
  }
  const int vk = VirtualKey(scancode, event.key.keysym.sym);
  // The modifier flags above are already up to date, even when the key itself yields no message.
  if (vk == 0) return;
  // The Alt key's own release still counts as an Alt combination.
  const bool alt = (vk == VK_MENU) ? (down || wasAlt) : AltDown();
  // Ctrl turns a system key back into an ordinary one: Alt+F4 is WM_SYSKEYDOWN, Ctrl+Alt+F4 is
  // WM_KEYDOWN. F10 is a system key even without Alt, but then lacks the Alt context bit.
  const bool sys = !control_ && (alt || vk == VK_F10);

  // The low bits are the repeat count. A held key sends separate messages with a count of 1,
  // marked by the previous-state bit.
  uint32_t lParam = 1;
  if (IsExtendedKey(scancode)) lParam |= kKeyExtendedBit;
  if (alt) lParam |= kKeyContextAltBit;
  if (down) {
    if (event.key.repeat) lParam |= kKeyPreviousStateBit;
  } else {
    // A key being released was necessarily down before, so both bits go together.
    lParam |= kKeyPreviousStateBit | kKeyTransitionBit;
  }
  MessageRecord key;
  key.window = event.key.windowID;
  key.message = down ? (sys ? WM_SYSKEYDOWN : WM_KEYDOWN) : (sys ? WM_SYSKEYUP : WM_KEYUP);
  key.wParam = static_cast<uintptr_t>(vk);
  key.lParam = static_cast<intptr_t>(lParam);
  out.push_back(key);
  // Releases and bare modifiers make no character. They also leave swallowText_ alone, so lifting
  // a key before its text event arrives does not undo the swallowing.
  if (!down || vk == VK_SHIFT || vk == VK_CONTROL || vk == VK_MENU) return;

  // The character a press makes when the text input would not deliver one: control
  // characters, and the system characters of Alt combinations.
  MessageRecord ch = key;
  // A new press drops a leftover request. Alt+F4 sets the flag but brings no text; without this
  // reset, the next letter typed would be lost.
  swallowText_ = false;
  if (alt && !control_) {
    // Set before the character is worked out, so text is dropped even for Alt combinations that
    // get no WM_SYSCHAR here.
    swallowText_ = true;
    int c = 0;
    // Virtual keys for letters are capitals, so the case comes from Shift: Alt+S gives 's',
    // Alt+Shift+S gives 'S'.
    if (vk >= 'A' && vk <= 'Z') c = shift_ ? vk : vk + ('a' - 'A');
    else if (vk >= '0' && vk <= '9') c = vk;
    else if (vk == VK_RETURN) c = '\r';
    else if (vk == VK_SPACE) c = ' ';
    else if (vk == VK_BACK) c = '\b';
    if (c == 0) return;
    ch.message = WM_SYSCHAR;
    ch.wParam = static_cast<uintptr_t>(c);
    out.push_back(ch);
    return;
  }
  int c = 0;
  // Ctrl and Alt together take neither branch, so c stays 0 and whatever such a combination types
  // comes through Text.
  if (control_ && !alt) {
    // Ctrl+A is 1 and Ctrl+Z is 26; the bracket and backslash keys carry on from there with 27 to
    // 29.
    if (vk >= 'A' && vk <= 'Z') c = vk - 'A' + 1;
    else if (vk == VK_OEM_4) c = 27;
    else if (vk == VK_OEM_5) c = 28;
    else if (vk == VK_OEM_6) c = 29;
    else if (vk == VK_BACK) c = 127;
    else if (vk == VK_RETURN) c = '\n';
    else if (vk == VK_ESCAPE) c = 27;
  } else if (!control_) {
    // These keys bring no text event, so their characters are made here. A printing key leaves c
    // at 0, which keeps it from being typed twice.
    if (vk == VK_BACK) c = '\b';
    else if (vk == VK_TAB) c = '\t';
    else if (vk == VK_RETURN) c = '\r';
    else if (vk == VK_ESCAPE) c = 27;
  }
  if (c == 0) return;
  ch.message = WM_CHAR;
  ch.wParam = static_cast<uintptr_t>(c);
  out.push_back(ch);
}

void EventTranslator::Text(const SDL_Event& event, std::deque<MessageRecord>& out) {
  if (swallowText_) {
    // The request covers a single text event, the one belonging to the Alt combination.
    swallowText_ = false;
    return;
  }
  // Left Alt without Ctrl makes system characters; a text event with it is the same key.
  if (leftAlt_ && !control_) return;
  std::u16string units = WideToUtf16(Utf8ToWide(event.text.text));
  // One message goes out per UTF-16 unit, so a character above U+FFFF arrives as two WM_CHARs,
  // high surrogate first.
  for (char16_t unit : units) {
    // Control characters come from the key presses themselves.
    if (unit < 0x20 || unit == 0x7F) continue;
    MessageRecord ch;
    ch.window = event.text.windowID;
    ch.message = WM_CHAR;
    ch.wParam = unit;
    ch.lParam = 1;
    out.push_back(ch);
  }
}

void EventTranslator::MouseButton(const SDL_Event& event, uint32_t now, std::deque<MessageRecord>& out) {
  const bool down = event.type == SDL_MOUSEBUTTONDOWN;
  uint32_t bit = 0;
  uint32_t downMsg = 0, upMsg = 0, dblMsg = 0;
  switch (event.button.button) {
    case SDL_BUTTON_LEFT:
      bit = MK_LBUTTON, downMsg = WM_LBUTTONDOWN, upMsg = WM_LBUTTONUP, dblMsg = WM_LBUTTONDBLCLK;
      break;
    case SDL_BUTTON_RIGHT:
      bit = MK_RBUTTON, downMsg = WM_RBUTTONDOWN, upMsg = WM_RBUTTONUP, dblMsg = WM_RBUTTONDBLCLK;
      break;
    case SDL_BUTTON_MIDDLE:
      bit = MK_MBUTTON, downMsg = WM_MBUTTONDOWN, upMsg = WM_MBUTTONUP, dblMsg = WM_MBUTTONDBLCLK;
      break;
    default:
      // Other buttons leave before any state is touched, so they do not move the pointer or
      // restart the hover wait.
      return;
  }
  // Done before MouseFlags is read: a press reports its own button as held, a release does not.
  // Releasing the right button while the left is down sends MK_LBUTTON alone.
  if (down) buttons_ |= bit;
  else buttons_ &= ~bit;
  pointerWindow_ = event.button.windowID;
  pointerX_ = event.button.x;
  pointerY_ = event.button.y;
  // A click counts as movement for hovering, so the rest period begins again.
  hoverAnchorX_ = pointerX_, hoverAnchorY_ = pointerY_, hoverAnchorTick_ = now;
  MessageRecord m;
  m.window = event.button.windowID;
  // Every second press of a quick series is the double click, as the original numbers them:
  // down, up, double-click, up, then down again for a third press.
  m.message = down ? (event.button.clicks >= 2 && event.button.clicks % 2 == 0 ? dblMsg : downMsg) : upMsg;
  m.wParam = MouseFlags();
  m.lParam = MakeLParam(event.button.x, event.button.y);
  out.push_back(m);
}

// Cases that break queue the record built so far; cases that return change state at most.
void EventTranslator::WindowEvent(const SDL_Event& event, std::deque<MessageRecord>& out) {
  MessageRecord m;
  m.window = event.window.windowID;
  switch (event.window.event) {
    case SDL_WINDOWEVENT_EXPOSED:
      m.message = WM_PAINT;
      break;
    case SDL_WINDOWEVENT_MOVED:
      m.message = WM_MOVE;
      m.lParam = MakeLParam(event.window.data1, event.window.data2);
      break;
    case SDL_WINDOWEVENT_SIZE_CHANGED:
      m.message = WM_SIZE;
      m.wParam = SIZE_RESTORED;
      m.lParam = MakeLParam(event.window.data1, event.window.data2);
      break;
    case SDL_WINDOWEVENT_MINIMIZED:
      // Minimising, maximising and restoring set only the kind of change. The new width and height
      // travel in the SIZE_CHANGED message.
      m.message = WM_SIZE;
      m.wParam = SIZE_MINIMIZED;
      break;
    case SDL_WINDOWEVENT_MAXIMIZED:
      m.message = WM_SIZE;
      m.wParam = SIZE_MAXIMIZED;
      break;
    case SDL_WINDOWEVENT_RESTORED:
      m.message = WM_SIZE;
      m.wParam = SIZE_RESTORED;
      break;
    case SDL_WINDOWEVENT_FOCUS_GAINED:
      m.message = WM_ACTIVATEAPP;
      m.wParam = 1;
      break;
    case SDL_WINDOWEVENT_FOCUS_LOST:
      m.message = WM_ACTIVATEAPP;
      m.wParam = 0;
      break;
    case SDL_WINDOWEVENT_CLOSE:
      m.message = WM_CLOSE;
      // SDL follows the closing of its last window with SDL_QUIT. Remembering the window lets
      // Translate skip that event instead of sending a second WM_CLOSE.
      closedWindow_ = m.window;
      break;
    case SDL_WINDOWEVENT_ENTER:
      pointerWindow_ = m.window;
      pointerInside_ = true;
      return;
    case SDL_WINDOWEVENT_LEAVE:
      // Cleared whether or not anyone asked for a leave message, because Poll and PointerPosition
      // rely on it.
      pointerInside_ = false;
      if ((trackFlags_ & TME_LEAVE) && trackWindow_ == m.window) {
        // A leave notification ends every tracking request, as the original does.
        trackFlags_ = 0;
        m.message = WM_MOUSELEAVE;
        break;
      }
      return;
    default:
      return;
  }
  out.push_back(m);
}

// May append no message, one, or several. The time in now is used just for the hover wait and must
// be on the same clock as the one given to Poll and TrackMouse.
void EventTranslator::Translate(const SDL_Event& event, uint32_t now, std::deque<MessageRecord>& out) {
  switch (event.type) {
    case SDL_KEYDOWN:
    case SDL_KEYUP:
      KeyEvent(event, out);
      break;
    case SDL_TEXTINPUT:
      Text(event, out);
      break;
    case SDL_MOUSEMOTION: {
      pointerWindow_ = event.motion.windowID;
      pointerX_ = event.motion.x;
      pointerY_ = event.motion.y;
      pointerInside_ = true;
      // Distance is measured from the anchor, not from the last position. Jitter within the slop
      // leaves the wait running, while a slow drift adds up until it passes the limit on either
      // axis and restarts it.
      if (std::abs(pointerX_ - hoverAnchorX_) > kHoverSlopPixels ||
          std::abs(pointerY_ - hoverAnchorY_) > kHoverSlopPixels) {
        hoverAnchorX_ = pointerX_, hoverAnchorY_ = pointerY_, hoverAnchorTick_ = now;
      }
      MessageRecord m;
      m.window = event.motion.windowID;
      m.message = WM_MOUSEMOVE;
      m.wParam = MouseFlags();
      m.lParam = MakeLParam(event.motion.x, event.motion.y);
      out.push_back(m);
      break;
    }
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP:
      MouseButton(event, now, out);
      break;
    case SDL_MOUSEWHEEL: {
      int notches = event.wheel.y;
      // SDL reports reversed values in flipped mode; negating them gives the usual sign back.
      if (event.wheel.direction == SDL_MOUSEWHEEL_FLIPPED) notches = -notches;
      // A purely horizontal scroll has no vertical notches and sends nothing.
      if (notches == 0) break;
      MessageRecord m;
      m.window = event.wheel.windowID;
      m.message = WM_MOUSEWHEEL;
      // The signed delta sits in the high word and the flags in the low one. With a WHEEL_DELTA of
      // 120, one notch back is -120, masked to 0xFF88, so wParam is 0xFF880000 when nothing is
      // held. Without the mask, the sign bits would spill past the word.
      m.wParam = ((static_cast<uintptr_t>(notches * WHEEL_DELTA) & 0xFFFFu) << 16) | MouseFlags();
      // The original gives screen coordinates here; the engine reads only the delta.
      m.lParam = MakeLParam(pointerX_, pointerY_);
      out.push_back(m);
      break;
    }
    case SDL_WINDOWEVENT:
      WindowEvent(event, out);
      break;
    case SDL_DISPLAYEVENT: {
      MessageRecord m;
      m.message = WM_DISPLAYCHANGE;
      out.push_back(m);
      break;
    }
    case SDL_QUIT: {
      // A close request from outside (a signal, the session ending) when no window close
      // announced it already.
      if (closedWindow_ != kNoWindow) break;
      MessageRecord m;
      m.message = WM_CLOSE;
      out.push_back(m);
      break;
    }
    default:
      break;
  }
}

// Queues at most one tracking message per call, with leave taking precedence over hover.
void EventTranslator::Poll(uint32_t now, std::deque<MessageRecord>& out) {
  // Covers a leave request made while the pointer was already outside, when SDL has no further
  // leave event to send. Hover tracking ends with it.
  if ((trackFlags_ & TME_LEAVE) && !pointerInside_) {
    trackFlags_ = 0;
    MessageRecord m;
    m.window = trackWindow_;
    m.message = WM_MOUSELEAVE;
    out.push_back(m);
    return;
  }
  if ((trackFlags_ & TME_HOVER) && pointerInside_ && pointerWindow_ == trackWindow_ &&
      now - hoverAnchorTick_ >= hoverTime_) {
    // Hover is reported once per request and must be asked for again; a leave request stays armed.
    trackFlags_ &= ~TME_HOVER;
    MessageRecord m;
    m.window = trackWindow_;
    m.message = WM_MOUSEHOVER;
    m.wParam = MouseFlags();
    m.lParam = MakeLParam(pointerX_, pointerY_);
    out.push_back(m);
  }
}

// The coordinates are the last ones seen and belong to the window the pointer was in. They are
// relative to the given window only when over is true.
void EventTranslator::PointerPosition(WindowHandle window, int& x, int& y, bool& over) const {
  x = pointerX_;
  y = pointerY_;
  over = pointerInside_ && pointerWindow_ == window;
}

// There is one tracked window, so a new request also moves any flags still armed to that window.
void EventTranslator::TrackMouse(WindowHandle window, uint32_t flags, uint32_t hoverTime, uint32_t now) {
  if (flags & TME_CANCEL) {
    // Cancelling removes just the kinds named: TME_CANCEL with TME_HOVER leaves a leave request
    // armed.
    trackFlags_ &= ~(flags & (TME_HOVER | TME_LEAVE));
    return;
  }
  trackWindow_ = window;
  trackFlags_ |= flags & (TME_HOVER | TME_LEAVE);
  if (flags & TME_HOVER) {
    // Zero is treated like HOVER_DEFAULT; otherwise Poll would report a hover at once.
    hoverTime_ = (hoverTime == HOVER_DEFAULT || hoverTime == 0) ? kDefaultHoverTimeMs : hoverTime;
    // The rest period starts when hover tracking is asked for.
    hoverAnchorX_ = pointerX_, hoverAnchorY_ = pointerY_, hoverAnchorTick_ = now;
  }
}

}  // namespace platform
