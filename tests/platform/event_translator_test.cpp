// SDL events in, window messages out: the order and contents the engine's window procedure
// and recorded demos rely on.
#include <SDL.h>
#include <gtest/gtest.h>

#include <cstring>
#include <deque>
#include <vector>

#include "platform/EventTranslator.h"

using namespace platform;

namespace {

// It is nonzero on purpose of the checks: an id left at 0 by the builders' memset would not match
// it. PointerPositionFollowsTheEvents adds a second id for another window.
constexpr uint32_t kWin = 7;

// SDL_Event is a union, so it is zeroed whole before the key fields are set. Scancode and symbol
// are separate arguments because layout cases pair a position with another layout's symbol.
// keysym.mod stays 0, so a held Ctrl, Alt or Shift is told to the translator only by an earlier
// key-down event.
SDL_Event Key(bool down, SDL_Scancode sc, SDL_Keycode sym, bool repeat = false) {
  SDL_Event e;
  std::memset(&e, 0, sizeof(e));
  e.type = down ? SDL_KEYDOWN : SDL_KEYUP;
  e.key.windowID = kWin;
  e.key.state = down ? SDL_PRESSED : SDL_RELEASED;
  e.key.repeat = repeat ? 1 : 0;
  e.key.keysym.scancode = sc;
  e.key.keysym.sym = sym;
  return e;
}

// Copies at most one byte less than the array holds; the zeroed event supplies the terminator,
// which strncpy does not add when it cuts a long text.
SDL_Event Text(const char* utf8) {
  SDL_Event e;
  std::memset(&e, 0, sizeof(e));
  e.type = SDL_TEXTINPUT;
  e.text.windowID = kWin;
  std::strncpy(e.text.text, utf8, sizeof(e.text.text) - 1);
  return e;
}

// `clicks` is SDL's count of clicks in a row, 1 for a single and 2 for a double, and decides
// between a plain and a double-click message.
SDL_Event Button(bool down, int button, int clicks, int x, int y) {
  SDL_Event e;
  std::memset(&e, 0, sizeof(e));
  e.type = down ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP;
  e.button.windowID = kWin;
  e.button.button = static_cast<Uint8>(button);
  e.button.clicks = static_cast<Uint8>(clicks);
  e.button.x = x;
  e.button.y = y;
  return e;
}

// The event's own button state stays 0, so a button held during a move is known only from an
// earlier Button event.
SDL_Event Motion(int x, int y) {
  SDL_Event e;
  std::memset(&e, 0, sizeof(e));
  e.type = SDL_MOUSEMOTION;
  e.motion.windowID = kWin;
  e.motion.x = x;
  e.motion.y = y;
  return e;
}

// With `flipped`, SDL reports the amount with its sign reversed, so the same `y` has to give the
// opposite delta.
SDL_Event Wheel(int y, bool flipped = false) {
  SDL_Event e;
  std::memset(&e, 0, sizeof(e));
  e.type = SDL_MOUSEWHEEL;
  e.wheel.windowID = kWin;
  e.wheel.y = y;
  e.wheel.direction = flipped ? SDL_MOUSEWHEEL_FLIPPED : SDL_MOUSEWHEEL_NORMAL;
  return e;
}

// What d1 and d2 mean depends on the id; for SDL_WINDOWEVENT_MOVED they are the new x and y.
SDL_Event WindowEv(SDL_WindowEventID id, int d1 = 0, int d2 = 0) {
  SDL_Event e;
  std::memset(&e, 0, sizeof(e));
  e.type = SDL_WINDOWEVENT;
  e.window.windowID = kWin;
  e.window.event = static_cast<Uint8>(id);
  e.window.data1 = d1;
  e.window.data2 = d2;
  return e;
}

// Leaves out lParam and the window, so tests that check those read the MessageRecord queue
// directly.
struct Msg {
  uint32_t message;
  uintptr_t wParam;
};

// The translator comes by reference, so keys, buttons and a close seen in one call still count in
// the next. All events of a call get the same time, and one event may yield no message, one or
// several.
std::vector<Msg> Translate(EventTranslator& t, const std::vector<SDL_Event>& events, uint32_t now = 1000) {
  std::deque<MessageRecord> out;
  for (const SDL_Event& e : events) t.Translate(e, now, out);
  std::vector<Msg> result;
  for (const MessageRecord& m : out) result.push_back({m.message, m.wParam});
  return result;
}

// The size is asserted first because the loop indexes both lists. A failed ASSERT leaves only this
// function, so a caller's remaining rows still run.
void ExpectMessages(const std::vector<Msg>& got, const std::vector<Msg>& want, const char* what) {
  ASSERT_EQ(got.size(), want.size()) << what;
  for (size_t i = 0; i < got.size(); ++i) {
    EXPECT_EQ(got[i].message, want[i].message) << what << " #" << i;
    EXPECT_EQ(got[i].wParam, want[i].wParam) << what << " #" << i;
  }
}

}  // namespace

// Printable characters come from the text event, while backspace, tab, enter, escape and Ctrl with
// a letter get their WM_CHAR from the key-down itself. With Alt held, the key-down makes the
// WM_SYSCHAR and the text that follows is dropped, or the letter would arrive twice.
TEST(EventTranslator, KeySequencesBecomeKeyAndCharacterMessages) {
  struct Case {
    const char* what;
    std::vector<SDL_Event> events;
    // An empty list demands silence. WM_CHAR carries UTF-16 units: U+1F345 less 0x10000 is 0xF345,
    // whose upper bits 0x3C give 0xD83C and whose lower ten bits 0x345 give 0xDF45.
    std::vector<Msg> want;
  } cases[] = {
      {"letter with its text",
       {Key(true, SDL_SCANCODE_A, SDLK_a), Text("a"), Key(false, SDL_SCANCODE_A, SDLK_a)},
       {{WM_KEYDOWN, 'A'}, {WM_CHAR, 'a'}, {WM_KEYUP, 'A'}}},
      {"backspace, tab, enter and escape are characters too",
       {Key(true, SDL_SCANCODE_BACKSPACE, SDLK_BACKSPACE), Key(true, SDL_SCANCODE_TAB, SDLK_TAB),
        Key(true, SDL_SCANCODE_RETURN, SDLK_RETURN), Key(true, SDL_SCANCODE_ESCAPE, SDLK_ESCAPE)},
       {{WM_KEYDOWN, VK_BACK}, {WM_CHAR, 8}, {WM_KEYDOWN, VK_TAB}, {WM_CHAR, 9},
        {WM_KEYDOWN, VK_RETURN}, {WM_CHAR, 13}, {WM_KEYDOWN, VK_ESCAPE}, {WM_CHAR, 27}}},
      {"Ctrl+C is character 3",
       {Key(true, SDL_SCANCODE_LCTRL, SDLK_LCTRL), Key(true, SDL_SCANCODE_C, SDLK_c),
        Key(false, SDL_SCANCODE_C, SDLK_c), Key(false, SDL_SCANCODE_LCTRL, SDLK_LCTRL)},
       {{WM_KEYDOWN, VK_CONTROL}, {WM_KEYDOWN, 'C'}, {WM_CHAR, 3}, {WM_KEYUP, 'C'}, {WM_KEYUP, VK_CONTROL}}},
      {"Alt+F4 is a system key",
       {Key(true, SDL_SCANCODE_LALT, SDLK_LALT), Key(true, SDL_SCANCODE_F4, SDLK_F4),
        Key(false, SDL_SCANCODE_F4, SDLK_F4), Key(false, SDL_SCANCODE_LALT, SDLK_LALT)},
       {{WM_SYSKEYDOWN, VK_MENU}, {WM_SYSKEYDOWN, VK_F4}, {WM_SYSKEYUP, VK_F4}, {WM_SYSKEYUP, VK_MENU}}},
      {"Alt+R makes a system character and no second character from the text",
       {Key(true, SDL_SCANCODE_LALT, SDLK_LALT), Key(true, SDL_SCANCODE_R, SDLK_r), Text("r")},
       {{WM_SYSKEYDOWN, VK_MENU}, {WM_SYSKEYDOWN, 'R'}, {WM_SYSCHAR, 'r'}}},
      {"Alt+Enter",
       {Key(true, SDL_SCANCODE_LALT, SDLK_LALT), Key(true, SDL_SCANCODE_RETURN, SDLK_RETURN)},
       {{WM_SYSKEYDOWN, VK_MENU}, {WM_SYSKEYDOWN, VK_RETURN}, {WM_SYSCHAR, 13}}},
      {"Ctrl+Alt+D stays a plain key (the developer switch)",
       {Key(true, SDL_SCANCODE_LCTRL, SDLK_LCTRL), Key(true, SDL_SCANCODE_LALT, SDLK_LALT),
        Key(true, SDL_SCANCODE_D, SDLK_d)},
       {{WM_KEYDOWN, VK_CONTROL}, {WM_KEYDOWN, VK_MENU}, {WM_KEYDOWN, 'D'}}},
      {"F10 alone is a system key",
       {Key(true, SDL_SCANCODE_F10, SDLK_F10)},
       {{WM_SYSKEYDOWN, VK_F10}}},
      {"right shift and keypad enter",
       {Key(true, SDL_SCANCODE_RSHIFT, SDLK_RSHIFT), Key(true, SDL_SCANCODE_KP_ENTER, SDLK_KP_ENTER)},
       {{WM_KEYDOWN, VK_SHIFT}, {WM_KEYDOWN, VK_RETURN}, {WM_CHAR, 13}}},
      {"text beyond the basic plane becomes a surrogate pair",
       {Text("\xF0\x9F\x8D\x85")},
       {{WM_CHAR, 0xD83C}, {WM_CHAR, 0xDF45}}},
      {"Cyrillic text",
       {Text("\xD0\x96")},
       {{WM_CHAR, 0x0416}}},
      {"keys without a code make nothing",
       {Key(true, SDL_SCANCODE_MUTE, SDLK_MUTE)},
       {}},
  };
  for (const Case& c : cases) {
    // Each row needs its own translator, since some rows end with a modifier down: Alt left held
    // by the Alt+R row would otherwise leak into the rows after it.
    EventTranslator t;
    ExpectMessages(Translate(t, c.events), c.want, c.what);
  }
}

// Follows one arrow key through press, auto-repeat and release. In the Win32 layout the low word
// is the repeat count, bit 24 marks an extended key, bit 30 says the key was down before and bit
// 31 that it is going up.
TEST(EventTranslator, KeyParameterBits) {
  EventTranslator t;
  std::deque<MessageRecord> out;
  t.Translate(Key(true, SDL_SCANCODE_LEFT, SDLK_LEFT), 0, out);
  // A repeat is a message of its own with count 1, not a count of 2; only the previous-state bit
  // tells it from the first press.
  t.Translate(Key(true, SDL_SCANCODE_LEFT, SDLK_LEFT, true), 0, out);
  t.Translate(Key(false, SDL_SCANCODE_LEFT, SDLK_LEFT), 0, out);
  ASSERT_EQ(out.size(), 3u);
  EXPECT_EQ(static_cast<uint32_t>(out[0].lParam), 1u | kKeyExtendedBit);
  EXPECT_EQ(static_cast<uint32_t>(out[1].lParam), 1u | kKeyExtendedBit | kKeyPreviousStateBit);
  // The cast keeps the low 32 bits, so the comparison holds even if bit 31 was sign-extended into
  // a wider lParam.
  EXPECT_EQ(static_cast<uint32_t>(out[2].lParam), 1u | kKeyExtendedBit | kKeyPreviousStateBit | kKeyTransitionBit);
  EXPECT_EQ(out[0].window, kWin);
}

// Letters follow the layout's symbol, while the top-row digits follow the key's position. Right
// Alt gives the common VK_MENU, not a code for its side, and keypad 5 gives 0x65, which is 0x60
// plus the digit.
TEST(EventTranslator, VirtualKeysByPositionAndLayout) {
  struct Case {
    SDL_Scancode sc;
    SDL_Keycode sym;
    int vk;
  } cases[] = {
      {SDL_SCANCODE_F2, SDLK_F2, VK_F2},     {SDL_SCANCODE_F11, SDLK_F11, VK_F11},
      {SDL_SCANCODE_1, SDLK_1, '1'},         {SDL_SCANCODE_0, SDLK_0, '0'},
      {SDL_SCANCODE_Q, SDLK_a, 'A'},         // a French layout's A sits where Q is
      {SDL_SCANCODE_1, SDLK_AMPERSAND, '1'}, // the French top row still gives digits
      {SDL_SCANCODE_KP_5, SDLK_KP_5, 0x65},  {SDL_SCANCODE_SPACE, SDLK_SPACE, VK_SPACE},
      {SDL_SCANCODE_PAGEDOWN, SDLK_PAGEDOWN, VK_NEXT},
      {SDL_SCANCODE_MINUS, SDLK_MINUS, VK_OEM_MINUS}, {SDL_SCANCODE_RALT, SDLK_RALT, VK_MENU},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(EventTranslator::VirtualKey(c.sc, c.sym), c.vk) << c.sc;
  }
}

// Only a count of 2 makes a double-click message; the third click is a plain press again. The
// right button's double click comes without an earlier right press, so the choice rests on SDL's
// count and not on messages already sent.
TEST(EventTranslator, DoubleClickKeepsTheOriginalOrder) {
  EventTranslator t;
  auto got = Translate(t, {Button(true, SDL_BUTTON_LEFT, 1, 5, 6), Button(false, SDL_BUTTON_LEFT, 1, 5, 6),
                     Button(true, SDL_BUTTON_LEFT, 2, 5, 6), Button(false, SDL_BUTTON_LEFT, 2, 5, 6),
                     Button(true, SDL_BUTTON_LEFT, 3, 5, 6), Button(false, SDL_BUTTON_LEFT, 3, 5, 6),
                     Button(true, SDL_BUTTON_RIGHT, 2, 5, 6), Button(true, SDL_BUTTON_MIDDLE, 1, 5, 6)});
  // wParam holds the buttons down after the event: a press includes its own button, a release does
  // not. The right button is never let go, so the middle press carries both flags.
  ExpectMessages(got,
                 {{WM_LBUTTONDOWN, MK_LBUTTON}, {WM_LBUTTONUP, 0}, {WM_LBUTTONDBLCLK, MK_LBUTTON}, {WM_LBUTTONUP, 0},
                  {WM_LBUTTONDOWN, MK_LBUTTON}, {WM_LBUTTONUP, 0}, {WM_RBUTTONDBLCLK, MK_RBUTTON},
                  {WM_MBUTTONDOWN, MK_RBUTTON | MK_MBUTTON}},
                 "clicks");
}

// Shift goes down first and stays down, so the move and the wheel messages carry MK_SHIFT, and the
// messages of interest start at index 1.
TEST(EventTranslator, MousePositionsAndWheel) {
  EventTranslator t;
  std::deque<MessageRecord> out;
  t.Translate(Key(true, SDL_SCANCODE_LSHIFT, SDLK_LSHIFT), 0, out);
  t.Translate(Motion(-3, 700), 0, out);
  t.Translate(Wheel(1), 0, out);
  t.Translate(Wheel(-2), 0, out);
  t.Translate(Wheel(1, true), 0, out);
  ASSERT_EQ(out.size(), 5u);
  EXPECT_EQ(out[1].message, WM_MOUSEMOVE);
  EXPECT_EQ(out[1].wParam, MK_SHIFT);
  // A captured pointer can have negative coordinates. -3 is stored as 0xFFFD and must be read back
  // signed, as unsigned it would be 65533; nor may its sign spill into the high word, which holds
  // 700.
  EXPECT_EQ(LowWordSigned(out[1].lParam), -3);
  EXPECT_EQ(HighWordSigned(out[1].lParam), 700);
  // The high word is the wheel step times 120, so 1 gives 120, -2 gives -240 and a flipped 1 gives
  // -120. The key flags share wParam in the low word, hence the mask below.
  EXPECT_EQ(HighWordSigned(static_cast<intptr_t>(out[2].wParam)), 120);
  EXPECT_EQ(out[2].wParam & 0xFFFF, MK_SHIFT);
  EXPECT_EQ(HighWordSigned(static_cast<intptr_t>(out[3].wParam)), -240);
  EXPECT_EQ(HighWordSigned(static_cast<intptr_t>(out[4].wParam)), -120);
}

// The place given with the move event is not compared here, as Msg has no lParam; only the kind,
// order and wParam are.
TEST(EventTranslator, WindowEvents) {
  EventTranslator t;
  auto got = Translate(t, {WindowEv(SDL_WINDOWEVENT_FOCUS_GAINED), WindowEv(SDL_WINDOWEVENT_FOCUS_LOST),
                     WindowEv(SDL_WINDOWEVENT_MINIMIZED), WindowEv(SDL_WINDOWEVENT_RESTORED),
                     WindowEv(SDL_WINDOWEVENT_MAXIMIZED), WindowEv(SDL_WINDOWEVENT_MOVED, 10, 20),
                     WindowEv(SDL_WINDOWEVENT_EXPOSED), WindowEv(SDL_WINDOWEVENT_CLOSE)});
  ExpectMessages(got,
                 {{WM_ACTIVATEAPP, 1}, {WM_ACTIVATEAPP, 0}, {WM_SIZE, SIZE_MINIMIZED}, {WM_SIZE, SIZE_RESTORED},
                  {WM_SIZE, SIZE_MAXIMIZED}, {WM_MOVE, 0}, {WM_PAINT, 0}, {WM_CLOSE, 0}},
                 "window");
  // The quit that follows the last window's close is not a second close.
  SDL_Event quit;
  std::memset(&quit, 0, sizeof(quit));
  quit.type = SDL_QUIT;
  // This must be the same translator that saw the close above, because the quit is dropped on the
  // strength of that earlier event.
  EXPECT_TRUE(Translate(t, {quit}).empty());
  // A translator that has seen no close turns the quit into WM_CLOSE, so a request to end from
  // outside still reaches the window procedure.
  EventTranslator fresh;
  ExpectMessages(Translate(fresh, {quit}), {{WM_CLOSE, 0}}, "outside close");
}

// Time is passed in as plain numbers, so the test never waits. Hover messages come out of Poll,
// and the queue is cleared before checks so that the WM_MOUSEMOVE of a motion is not mistaken for
// one.
TEST(EventTranslator, HoverAfterRestOnlyWhenAskedAndOnce) {
  EventTranslator t;
  std::deque<MessageRecord> out;
  t.Translate(WindowEv(SDL_WINDOWEVENT_ENTER), 0, out);
  t.Translate(Motion(100, 100), 0, out);
  out.clear();
  t.Poll(5000, out);
  EXPECT_TRUE(out.empty()) << "no hover without a request";

  // The rest period runs from the request, not from the last move at time 0. HOVER_DEFAULT is 400
  // ms here, so 6399 is still too early and 6400 is due.
  t.TrackMouse(kWin, TME_HOVER | TME_LEAVE, HOVER_DEFAULT, 6000);
  t.Poll(6399, out);
  EXPECT_TRUE(out.empty());
  // A wobble inside the hover rectangle does not restart the rest period.
  t.Translate(Motion(102, 99), 6200, out);
  out.clear();
  t.Poll(6400, out);
  ASSERT_EQ(out.size(), 1u);
  EXPECT_EQ(out[0].message, WM_MOUSEHOVER);
  // The hover reports the pointer's latest place, after the wobble, not the place where the rest
  // began.
  EXPECT_EQ(LowWordSigned(out[0].lParam), 102);
  out.clear();
  t.Poll(9000, out);
  EXPECT_TRUE(out.empty()) << "hover is one-shot";

  // A real move restarts the rest period of a new request.
  t.TrackMouse(kWin, TME_HOVER, 100, 9000);
  // The request at 9000 for 100 ms would be due at 9100. This move, about 50 pixels each way,
  // starts the rest again at 9050, so 9120 stays silent and 9150 fires.
  t.Translate(Motion(150, 150), 9050, out);
  out.clear();
  t.Poll(9120, out);
  EXPECT_TRUE(out.empty());
  t.Poll(9150, out);
  ASSERT_EQ(out.size(), 1u);
  EXPECT_EQ(out[0].message, WM_MOUSEHOVER);
}

// A leave is reported only on request, and it ends the whole request, hover included.
TEST(EventTranslator, LeaveWhenAskedEndsTracking) {
  EventTranslator t;
  std::deque<MessageRecord> out;
  t.Translate(WindowEv(SDL_WINDOWEVENT_ENTER), 0, out);
  t.Translate(WindowEv(SDL_WINDOWEVENT_LEAVE), 0, out);
  EXPECT_TRUE(out.empty()) << "no leave without a request";

  t.Translate(WindowEv(SDL_WINDOWEVENT_ENTER), 0, out);
  t.TrackMouse(kWin, TME_HOVER | TME_LEAVE, HOVER_DEFAULT, 0);
  t.Translate(WindowEv(SDL_WINDOWEVENT_LEAVE), 10, out);
  ASSERT_EQ(out.size(), 1u);
  EXPECT_EQ(out[0].message, WM_MOUSELEAVE);
  // Both flags are gone after the leave, so the hover that would have been due at 400 must not
  // appear in the later Poll at 5000.
  EXPECT_EQ(t.TrackedFlags(), 0u);
  out.clear();
  t.Poll(5000, out);
  EXPECT_TRUE(out.empty());

  // Asking for leave while the pointer is outside answers at once.
  t.TrackMouse(kWin, TME_LEAVE, HOVER_DEFAULT, 6000);
  // TrackMouse is given no queue to write to, so the leave comes out of the next Poll, even one at
  // the very time of the request.
  t.Poll(6000, out);
  ASSERT_EQ(out.size(), 1u);
  EXPECT_EQ(out[0].message, WM_MOUSELEAVE);
}

// The pointer as the engine reads it every step: the last position an event gave, and
// whether the window has the pointer. Each row is a series of events and what they leave.
TEST(EventTranslator, PointerPositionFollowsTheEvents) {
  constexpr uint32_t kOther = 9;
  struct Case {
    const char* what;
    std::vector<SDL_Event> events;
    // The window asked about, which need not be the one that got the events. It affects only
    // `over`: the position is the last one seen in whichever window, as the rows asking about or
    // moving to kOther show.
    uint32_t window;
    int x, y;
    bool over;
  };
  // Motion stamps kWin on its event, so the id is replaced afterwards.
  SDL_Event elsewhere = Motion(30, 40);
  elsewhere.motion.windowID = kOther;
  const std::vector<Case> cases = {
      {"nothing seen yet", {}, kWin, 0, 0, false},
      {"moves inside", {WindowEv(SDL_WINDOWEVENT_ENTER), Motion(10, 20), Motion(799, 599)}, kWin, 799, 599, true},
      {"a click moves it too", {WindowEv(SDL_WINDOWEVENT_ENTER), Motion(10, 20), Button(true, 1, 1, 12, 22)}, kWin,
       12, 22, true},
      {"left the window: last seen at the edge, no longer over it",
       {WindowEv(SDL_WINDOWEVENT_ENTER), Motion(400, 300), Motion(0, 300), WindowEv(SDL_WINDOWEVENT_LEAVE)}, kWin,
       0, 300, false},
      {"came back", {Motion(0, 300), WindowEv(SDL_WINDOWEVENT_LEAVE), WindowEv(SDL_WINDOWEVENT_ENTER), Motion(5, 6)},
       kWin, 5, 6, true},
      // A held button captures the pointer: past the leave the window keeps getting its moves,
      // outside its client area, until the button is let go out there.
      {"button held while it leaves",
       {WindowEv(SDL_WINDOWEVENT_ENTER), Button(true, 1, 1, 790, 300), WindowEv(SDL_WINDOWEVENT_LEAVE),
        Motion(805, 310)},
       kWin, 805, 310, true},
      {"button let go outside",
       {WindowEv(SDL_WINDOWEVENT_ENTER), Button(true, 1, 1, 10, 10), Motion(-20, 10), Button(false, 1, 1, -25, 12)},
       kWin, -25, 12, true},
      {"asked of a window it is not over", {WindowEv(SDL_WINDOWEVENT_ENTER), Motion(10, 20)}, kOther, 10, 20, false},
      {"moved on to another window", {WindowEv(SDL_WINDOWEVENT_ENTER), Motion(10, 20), elsewhere}, kWin, 30, 40,
       false},
  };
  for (const Case& c : cases) {
    EventTranslator t;
    // The messages are discarded; the events are fed only for the state they leave in the
    // translator.
    Translate(t, c.events);
    int x = -1, y = -1;
    // Starts as the opposite of the expected answer, and x and y start at -1, which no row
    // expects, so a call that wrote nothing would fail every row.
    bool over = !c.over;
    t.PointerPosition(c.window, x, y, over);
    EXPECT_EQ(x, c.x) << c.what;
    EXPECT_EQ(y, c.y) << c.what;
    EXPECT_EQ(over, c.over) << c.what;
  }
}
