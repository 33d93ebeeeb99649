// The button state machine with its state sounds and clicks, the mask, and the looks of the
// image push, image check and string push buttons; the static text's typewriter.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "core/lumora/gui/BasicButton.h"
#include "core/lumora/gui/Events.h"
#include "core/lumora/gui/ImageCheckButton.h"
#include "core/lumora/gui/ImagePushButton.h"
#include "core/lumora/gui/Input.h"
#include "core/lumora/gui/StaticText.h"
#include "core/lumora/gui/StringPushButton.h"
#include "engine/gfx/MemoryImage.h"
#include "gui_test_util.h"
#include "text_test_font.h"

namespace {

using namespace zorel::lumora;
using gui_test::Trace;
using zorel::math::Dimensions2I;
using zorel::math::Point2I;

// A button at (10, 10), 40 x 20, whose sounds, clicks and activations go to a trace.
struct Rig {
  // Members are destroyed in reverse order, so root goes before the app and the store it was built
  // after. The tests declare the rig ahead of their buttons for the same reason.
  gui_test::Managers store;
  gui_test::QuietApp app;
  Input input;
  Trace trace;
  Control root;

  // At 200 x 200 the root holds both (20, 20) and (100, 100), so for a button parented to it a
  // miss at (100, 100) comes from the button's own rectangle and not from clipping by the parent.
  Rig() { root.set_dimensions(Dimensions2I(200, 200)); }

  // The button's callbacks capture this rig, so it must outlive the button. The state word takes
  // the place of %state% before the player is called, which is why the trace shows finished sound
  // names.
  void wire(BasicButton& b, const std::string& pattern = "data/sounds/buttons/simple_button_%state%") {
    gui_test::place(b, 10, 10, 40, 20);
    b.set_sound(pattern);
    b.set_sound_player([this](const std::string& s) { trace.push_back("sound " + s); });
    b.set_on_click([this] { trace.push_back("click"); });
    b.set_on_activate([this](bool on) { trace.push_back(on ? "on" : "off"); });
  }
  // Runs one event through the button as the dispatch would; taken: an earlier control took it.
  bool send(BasicButton& b, events::Event& e, bool taken = false) {
    Control other;
    // A non-null acceptor is what marks the event as taken; the button under test never sees the
    // other control in any other way.
    if (taken) e.set_acceptor(&other);
    const bool processed = b.process_event(e).get();
    // The acceptor is cleared because `other` dies on return and the caller's event would
    // otherwise keep a pointer to it.
    e.set_acceptor(nullptr);
    return processed;
  }
  bool move(BasicButton& b, int x, int y, bool taken = false) {
    // The coordinates travel only through the shared input, so the cursor has to be set before the
    // event is processed. The same holds for press and release.
    input.set_cursor_position(Point2I(x, y));
    PositionEvent e(input, Point2I(0, 0));
    return send(b, e, taken);
  }
  bool press(BasicButton& b, int x, int y, bool taken = false) {
    input.set_cursor_position(Point2I(x, y));
    SelectPressEvent e(input);
    return send(b, e, taken);
  }
  bool release(BasicButton& b, int x, int y) {
    input.set_cursor_position(Point2I(x, y));
    SelectReleaseEvent e(input);
    return send(b, e);
  }
  // Swapping empties the trace, so each comparison covers just the steps since the previous take.
  Trace take() {
    Trace t;
    t.swap(trace);
    return t;
  }
};

// Must match the "sound " prefix of the player and the default pattern in wire up to %state%; the
// tests append the state word.
const std::string kSound = "sound data/sounds/buttons/simple_button_";

TEST(BasicButtonTest, StateTableWithSoundsAndClicks) {
  Rig rig;
  BasicButton b;
  rig.wire(b);
  // The button covers x 10 to 49 and y 10 to 29, so this is an entry: the sound comes first, then
  // the activation callback.
  EXPECT_TRUE(rig.move(b, 20, 20));
  EXPECT_EQ(rig.take(), (Trace{kSound + "activated", "on"}));
  EXPECT_TRUE(rig.move(b, 21, 20)) << "still over it: true, nothing new";
  EXPECT_TRUE(rig.take().empty());
  EXPECT_EQ(b.visual_state(), 1);

  EXPECT_TRUE(rig.press(b, 21, 20));
  EXPECT_EQ(b.visual_state(), 2);
  EXPECT_TRUE(rig.release(b, 21, 20));
  // The click follows the deselected sound and comes with the release, not with the press.
  EXPECT_EQ(rig.take(), (Trace{kSound + "selected", kSound + "deselected", "click"}));
  EXPECT_FALSE(b.is_selected());

  // Pressed, dragged off, released outside: both sounds, no click.
  rig.press(b, 21, 20);
  // Leaving reports false and ends the hover, but the press is kept; that is why the release
  // outside is still processed and still plays its sound.
  EXPECT_FALSE(rig.move(b, 100, 100));
  EXPECT_TRUE(b.is_selected());
  EXPECT_FALSE(b.is_activated());
  EXPECT_TRUE(rig.release(b, 100, 100));
  EXPECT_EQ(rig.take(), (Trace{kSound + "selected", kSound + "deactivated", "off", kSound + "deselected"}));

  EXPECT_FALSE(rig.release(b, 20, 20)) << "a release without a press";
  EXPECT_FALSE(rig.press(b, 100, 100)) << "a press beside it";
  EXPECT_TRUE(rig.take().empty());
}

TEST(BasicButtonTest, ATakenEventDeactivatesAndIsNotPressed) {
  Rig rig;
  BasicButton b;
  rig.wire(b);
  rig.move(b, 20, 20);
  // The position is the same as before, inside the button. Only the acceptor differs, and it is
  // enough to end the hover.
  EXPECT_FALSE(rig.move(b, 20, 20, true));
  EXPECT_FALSE(b.is_activated());
  EXPECT_FALSE(rig.press(b, 20, 20, true));
  EXPECT_FALSE(b.is_selected());
  EXPECT_EQ(rig.take(), (Trace{kSound + "activated", "on", kSound + "deactivated", "off"}));
}

TEST(BasicButtonTest, ProgrammaticSelectionDisablingAndTheBareStateWord) {
  Rig rig;
  BasicButton b;
  rig.wire(b, "");
  // Selecting from code clicks at once, unlike the mouse, where the click waits for the release.
  // The repeated call changes nothing, so one sound and one click are expected.
  b.set_selected(true);
  b.set_selected(true);
  EXPECT_EQ(rig.take(), (Trace{"sound selected", "click"}));
  b.set_selected(false);
  EXPECT_EQ(rig.take(), (Trace{"sound deselected"}));

  rig.move(b, 20, 20);
  b.set_selected(true);
  // Drops the hover and selection entries, leaving only what disabling causes.
  rig.take();
  b.set_enabled(false);
  // The disabled look wins over the held flag, which is still set here.
  EXPECT_EQ(b.visual_state(), 3);
  EXPECT_FALSE(b.is_activated());
  EXPECT_TRUE(b.is_selected()) << "disabling keeps the held flag";
  EXPECT_EQ(rig.take(), (Trace{"sound deactivated", "off"}));
}

TEST(BasicButtonTest, AppCursorModeTakesTheHandAndGivesItBack) {
  Rig rig;
  BasicButton b;
  rig.wire(b);
  b.use_app_cursor();
  rig.move(b, 20, 20);
  EXPECT_EQ(rig.app.GetCursor(), 1);
  rig.move(b, 100, 100);
  EXPECT_EQ(rig.app.GetCursor(), 0);
  rig.move(b, 20, 20);
  // Hovering was restored one line earlier, so the cursor is given back because of the acceptor
  // alone, without the pointer moving.
  rig.move(b, 20, 20, true);
  EXPECT_EQ(rig.app.GetCursor(), 0) << "another control took the position";
  rig.move(b, 20, 20);
  // Hiding must return the cursor by itself, since no further move event is sent.
  b.hide();
  EXPECT_EQ(rig.app.GetCursor(), 0);
}

TEST(BasicButtonTest, MaskHitsOnlyOpaquePixelsInsideItsOwnSize) {
  Rig rig;
  BasicButton b;
  rig.wire(b);
  // A 30 x 10 mask (smaller than the 40 x 20 button): opaque only in its left half.
  auto mask = std::make_shared<Nimb::MemoryImage>();
  // The top byte of a pixel is its alpha. The transparent half is white and the opaque half black,
  // so a test that looked at colour instead of alpha would give the opposite answers.
  mask->Create(30, 10);
  uint32_t* bits = mask->GetBits();
  for (int y = 0; y < 10; ++y)
    for (int x = 0; x < 30; ++x) bits[y * 30 + x] = x < 15 ? 0xFF000000u : 0x00FFFFFFu;
  b.set_input_mask(mask);
  // Mask coordinates are the point minus (10, 10): (24, 19) is (14, 9), the last opaque column and
  // last row; (25, 10) is (15, 0), the first transparent column; (40, 10) is (30, 0), one past the
  // mask's width.
  struct Case {
    int x, y;
    bool hit;
  } cases[] = {
      {10, 10, true},  {24, 19, true},   {25, 10, false},  // the transparent half
      {39, 19, false},                                     // the mask's last column
      {40, 10, false}, {10, 20, false}, {49, 29, false},   // inside the button, beyond the mask
      {9, 10, false},  {50, 30, false},                    // outside the button
  };
  for (const Case& c : cases) EXPECT_EQ(b.contains_point(Point2I(c.x, c.y)), c.hit) << c.x << "," << c.y;
  // No move comes before these presses, so a press does its own hit test and doesn't depend on the
  // hover flag. In the mask they fall on (20, 2) and (2, 2).
  EXPECT_FALSE(rig.press(b, 30, 12)) << "a press on a transparent pixel";
  EXPECT_TRUE(rig.press(b, 12, 12));
}

// The tests compare addresses, so the pictures need no content. The buttons are given raw
// pointers, so the looks are declared before them. The index must stay within 0 to 7.
struct Looks {
  Nimb::MemoryImage images[8];
  Looks() {
    for (Nimb::MemoryImage& i : images) i.Create(4, 4);
  }
  Nimb::Image* operator[](int k) { return &images[k]; }
};

TEST(ImagePushButtonTest, LooksFollowHoverPressAndDisabling) {
  Rig rig;
  Looks looks;
  ImagePushButton b;
  rig.wire(b);
  EXPECT_EQ(b.current_image(), nullptr);
  b.set_normal_image(looks[0]);
  b.set_active_image(looks[1]);
  b.set_selected_image(looks[2]);
  EXPECT_EQ(b.current_image(), looks[0]);
  rig.move(b, 20, 20);
  EXPECT_EQ(b.current_image(), looks[1]);
  rig.press(b, 20, 20);
  EXPECT_EQ(b.current_image(), looks[2]);
  // Dragging off shows the normal look although the press is still held; the selected look needs
  // both the press and the hover, as the return below shows.
  rig.move(b, 100, 100);
  EXPECT_EQ(b.current_image(), looks[0]);
  rig.move(b, 20, 20);
  EXPECT_EQ(b.current_image(), looks[2]) << "back over it while held";
  rig.release(b, 20, 20);
  EXPECT_EQ(b.current_image(), looks[1]);
}

TEST(ImageCheckButtonTest, AReleaseOverTheButtonTogglesBeforeTheClick) {
  Rig rig;
  Looks looks;
  ImageCheckButton b(&rig.root, "");
  rig.wire(b);
  b.set_normal_image(looks[0]);
  b.set_active_image(looks[1]);
  b.set_selected_image(looks[2]);
  // Checked looks sit four places after their unchecked counterparts: 0 and 4 normal, 1 and 5
  // active, 2 and 6 selected.
  b.set_checked_normal_image(looks[4]);
  b.set_checked_active_image(looks[5]);
  b.set_checked_selected_image(looks[6]);
  b.set_on_check([&](bool on) { rig.trace.push_back(on ? "checked" : "unchecked"); });
  EXPECT_EQ(b.current_image(), looks[0]);

  rig.move(b, 20, 20);
  rig.press(b, 20, 20);
  EXPECT_EQ(b.current_image(), looks[2]);
  rig.take();
  rig.release(b, 20, 20);
  EXPECT_TRUE(b.is_checked());
  EXPECT_EQ(b.current_image(), looks[5]);
  // The check flips between the sound and the click, so a click handler already reads the new
  // value.
  EXPECT_EQ(rig.take(), (Trace{kSound + "deselected", "checked", "click"}));

  rig.press(b, 20, 20);
  EXPECT_EQ(b.current_image(), looks[6]);
  rig.move(b, 100, 100);
  rig.release(b, 100, 100);
  EXPECT_TRUE(b.is_checked()) << "released elsewhere: no toggle";
  EXPECT_EQ(b.current_image(), looks[4]);

  rig.take();
  // Setting the value it already has runs no callback. A real change from code reports the check
  // but gives neither sound nor click.
  b.set_checked(true);
  EXPECT_TRUE(rig.take().empty());
  b.set_checked(false);
  EXPECT_EQ(rig.take(), (Trace{"unchecked"}));
  EXPECT_EQ(b.current_image(), looks[0]);
}

TEST(StringPushButtonTest, SizesItselfToItsLabelAndUsesTheAppCursor) {
  Rig rig;
  gui_test::FixedFont font;
  StringPushButton b(&rig.root);
  b.set_label(L"Play");
  EXPECT_EQ(b.current_image(), nullptr) << "nothing without a normal font";
  b.set_normal_font(&font);
  EXPECT_EQ(b.dimensions(), Dimensions2I(40, 12));
  b.set_label(L"Options");
  EXPECT_EQ(b.dimensions(), Dimensions2I(70, 12));
  // This button isn't wired, so the point is taken from its actual place. The cursor changes
  // without a call to use_app_cursor.
  rig.move(b, b.absolute_position().x() + 5, b.absolute_position().y() + 5);
  EXPECT_EQ(rig.app.GetCursor(), 1);
  // Every look is drawn on the normal font's baseline at x 0.
  for (const gui_test::DrawnString& d : font.drawn) {
    EXPECT_EQ(d.x, 0);
    EXPECT_EQ(d.y, 9);
  }
}

// A label blinking between two glyphs renders each once (three looks drawn with the font per
// label: normal, active, disabled) and shows the same pictures, so their textures are kept.
TEST(StringPushButtonTest, ALabelBackToTheOneBeforeTakesItsKeptLooks) {
  Rig rig;
  gui_test::FixedFont font;
  StringPushButton b(&rig.root);
  b.set_label(L"q");
  b.set_normal_font(&font);
  // The image pointers are kept to prove identity later: an equal picture in a new image would not
  // pass.
  Nimb::Image* const q = b.current_image();
  b.set_label(L"ww");
  Nimb::Image* const ww = b.current_image();
  for (int blink = 0; blink < 10; ++blink) {
    b.set_label(L"q");
    EXPECT_EQ(b.current_image(), q);
    EXPECT_EQ(b.dimensions(), Dimensions2I(10, 12));
    b.set_label(L"ww");
    EXPECT_EQ(b.current_image(), ww);
    EXPECT_EQ(b.dimensions(), Dimensions2I(20, 12));
  }
  // Two labels with three looks each make 6; the ten rounds added none.
  EXPECT_EQ(font.drawn.size(), 6u);
  EXPECT_EQ(font.drawn.back().text, L"ww");
  // A third label keeps only the one shown before it: the first is rendered again.
  b.set_label(L"x");
  // Showing "x" kept "ww" and dropped "q", so the draws go from 6 to 9 for "x" and to 12 for "q".
  // Now "x" is the kept one and returns without drawing.
  b.set_label(L"q");
  EXPECT_EQ(font.drawn.size(), 12u);
  b.set_label(L"x");
  EXPECT_EQ(font.drawn.size(), 12u);
  // A new colour renders the label shown and drops the looks kept with the colour before.
  b.set_normal_color(Nimb::Color(255, 0, 0, 255));
  EXPECT_EQ(font.drawn.size(), 15u);
  b.set_label(L"q");
  EXPECT_EQ(font.drawn.size(), 18u);
  // Entry 15 is the first draw after the count reached 15, so it belongs to "q" rendered anew in
  // the changed colour.
  EXPECT_EQ(font.drawn[15].color, Nimb::Color(255, 0, 0, 255));
}

TEST(StaticTextTest, TypewriterRevealsAStepPerPeriodFadingInTheNext) {
  gui_test::Managers store;
  StaticText text;
  text.set_typing(2, 0.1f);
  text.set_text(L"abcdef");
  EXPECT_EQ(text.visible_characters(), 0);
  // A step needs more than a full period: 0.1 reveals nothing, 0.101 reveals two characters.
  text.update_typing(0.1f);
  EXPECT_EQ(text.visible_characters(), 0) << "exactly one period reveals nothing yet";
  text.update_typing(0.001f);
  EXPECT_EQ(text.visible_characters(), 2);
  // One update can take several steps: 0.25 covers two more periods of 0.1, so 2 + 2 * 2 = 6.
  text.update_typing(0.25f);
  EXPECT_EQ(text.visible_characters(), 6);
  EXPECT_TRUE(text.is_typing_finished());

  text.set_typing(2, 0.0f);
  text.set_text(L"xyz");
  EXPECT_EQ(text.text_spot()->visible_chars(), 3) << "off: the whole text at once";
  text.set_typing(1, -0.5f);
  text.update_typing(1.0f);  // a negative period is off too, and never loops
  EXPECT_EQ(text.text_spot()->visible_chars(), 3);
}

}  // namespace
