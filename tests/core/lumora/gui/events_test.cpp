// Input events: their data, the shared input state they read, and their acceptor cell.
#include <gtest/gtest.h>

#include "core/lumora/gui/Events.h"
#include "core/lumora/gui/Input.h"
#include "gui_test_util.h"

namespace {

using namespace zorel::lumora;
using zorel::math::Point2I;

// 0x0416 loses its high byte and becomes 0x16. The byte 0xFF must come back as 255, not as a
// negative number from a signed char.
TEST(EventsTest, CharacterKeepsTheLowEightBits) {
  Input input;
  EXPECT_EQ(CharEvent(input, 0x0416, false).character(), 0x16);
  EXPECT_EQ(CharEvent(input, 0xFF, true).character(), 0xFF);
  EXPECT_TRUE(CharEvent(input, 'a', true).is_repeat());
}

TEST(EventsTest, ModifierMasks) {
  struct Case {
    int key;
    KeyboardModifiers mask;
    bool expected;
  };
  // The default mask covers 16, 17 and 18 but not 65. With only the last flag set, 91 and 92 count
  // and 17 does not. With only the first flag cleared, 16 no longer counts.
  const Case cases[] = {
      {16, KeyboardModifiers(), true},
      {17, KeyboardModifiers(), true},
      {18, KeyboardModifiers(), true},
      {91, KeyboardModifiers(false, false, false, true), true},
      {92, KeyboardModifiers(false, false, false, true), true},
      {17, KeyboardModifiers(false, false, false, true), false},
      {16, KeyboardModifiers(false, true, true, true), false},
      {65, KeyboardModifiers(), false},
  };
  for (const Case& c : cases) {
    Input input;
    input.set_key_state(c.key, 1);
    // The event's own key plays no part: the answer comes from the key table in the input.
    KeyPressEvent e(input, 'A', false);
    EXPECT_EQ(e.modifiers_down(c.mask), c.expected) << c.key;
    EXPECT_EQ(e.any_modifier_down(), e.modifiers_down()) << c.key;
  }
}

// The event refers to the input instead of copying it, so changes made after its construction are
// visible. The input must therefore outlive its events.
TEST(EventsTest, CursorEventsReadTheInputAtTheTimeOfTheCall) {
  Input input;
  SelectPressEvent press(input);
  input.set_cursor_position(Point2I(7, 9));
  EXPECT_EQ(press.cursor_position(), Point2I(7, 9));
  input.set_key_state(1, 1);
  EXPECT_TRUE(press.is_key_down(1));
}

// The copy starts with the original's acceptor, but from then on each has its own: clearing it in
// b leaves a unchanged.
TEST(EventsTest, CopyingAnEventGivesItsOwnAcceptorCell) {
  Input input;
  gui_test::Trace trace;
  gui_test::RecordingControl c("C", &trace);
  SelectPressEvent a(input);
  EXPECT_EQ(a.acceptor(), nullptr);
  a.set_acceptor(&c);
  SelectPressEvent b(a);
  EXPECT_EQ(b.acceptor(), &c);
  b.set_acceptor(nullptr);
  EXPECT_EQ(a.acceptor(), &c);
}

// The table holds codes 0 to 255. Setting a code outside it does nothing and asking about one
// gives false, while both end codes work normally.
TEST(EventsTest, KeyCodesOutsideTheTableAreIgnored) {
  Input input;
  for (int key : {-1, 256, 0x10000}) {
    input.set_key_state(key, 1);
    EXPECT_FALSE(input.is_key_down(key)) << key;
  }
  input.set_key_state(255, 1);
  EXPECT_TRUE(input.is_key_down(255));
  input.set_key_state(0, 1);
  EXPECT_TRUE(input.is_key_down(0));
  input.release_all_keys();
  EXPECT_FALSE(input.is_key_down(255));
}

// A key counts as down only when its state is exactly 1, so other non-zero values read as up.
TEST(EventsTest, OnlyStateOneCountsAsDown) {
  Input input;
  input.set_key_state(40, 2);
  EXPECT_FALSE(input.is_key_down(40));
}

}  // namespace
