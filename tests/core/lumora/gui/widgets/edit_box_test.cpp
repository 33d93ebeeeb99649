/*
 * Exercises the edit box and the slide bar against a small skin held in a string, plus the
 * numbering that they and the list box share. A test builds a World from that skin and registers
 * the fonts and images it needs before constructing the widget, because the constructor looks them
 * up by skin path. Input then arrives as key calls on the widget or as direct calls on its
 * listener, which finds its target by id. Results are read back from the widget, from counters
 * filled by its callbacks, or from a pixel of a drawn canvas.
 */
#include <gtest/gtest.h>

#include <string>

#include "core/lumora/gui/widgets/EditBox.h"
#include "core/lumora/gui/widgets/ListBox.h"
#include "core/lumora/gui/widgets/Slidebar.h"
#include "engine/gfx/Graphics.h"
#include "engine/gfx/MemoryImage.h"
#include "engine/widget/EditListener.h"
#include "engine/widget/SliderListener.h"
#include "tests/core/lumora/gui/text/text_test_kit.h"

namespace lumora = zorel::lumora;
using texttest::World;

namespace {

// Each top-level element is addressed as "root/" plus its tag, so "root/name" gets x 10, y 20,
// width 200 and height 30. Only that element carries colours.
const char* const kSkin =
    "<name position=\"10; 20\" dimensions=\"200; 30\">"
    "<background color=\"1; 2; 3\"/><border color=\"4; 5; 6\"/><text color=\"7; 8; 9\"/>"
    "<hilite color=\"10; 11; 12\"/><hilite_text color=\"13; 14; 15\"/></name>"
    "<plain position=\"0; 0\" dimensions=\"100; 20\"/>"
    "<volume position=\"5; 6\" dimensions=\"120; 16\"/>"
    "<users position=\"0; 0\" dimensions=\"200; 100\"/>";

// Sends one KeyChar per character, so each is accepted or refused on its own and a refusal does
// not stop the ones after it.
void type(lumora::EditBox& box, const std::wstring& text) {
  for (wchar_t c : text) box.KeyChar(c);
}

bool same(const Nimb::Color& c, int r, int g, int b, int a = 255) {
  return c.red == r && c.green == g && c.blue == b && c.alpha == a;
}

}  // namespace

TEST(EditBox, SkinGivesPlaceFontAndColours) {
  World world(kSkin);
  world.resources.add_font("root/name/font");
  lumora::EditBox box(&world.manager, "root/name");
  EXPECT_EQ(box.x, 10);
  EXPECT_EQ(box.y, 20);
  EXPECT_EQ(box.width, 200);
  EXPECT_EQ(box.height, 30);
  ASSERT_NE(box.font, nullptr);
  EXPECT_NE(box.font, world.skin().find_font("root/name/font"));  // its own copy
  EXPECT_TRUE(same(box.background_color(), 1, 2, 3));
  EXPECT_TRUE(same(box.outline_color(), 4, 5, 6));
  EXPECT_TRUE(same(box.text_color(), 7, 8, 9));
  EXPECT_TRUE(same(box.hilite_color(), 10, 11, 12));
  EXPECT_TRUE(same(box.hilite_text_color(), 13, 14, 15));
  EXPECT_TRUE(world.manager.HasWidget(&box));
}

// The image is registered under the widget's own path. Finding it there makes the skin's 1; 2; 3
// background and 4; 5; 6 border give way to alpha 0, while the text colours still come from the
// skin.
TEST(EditBox, ABackgroundImageLeavesBackgroundAndBorderTransparent) {
  World world(kSkin);
  world.resources.add_image("root/name", 200, 30);
  lumora::EditBox box(&world.manager, "root/name");
  ASSERT_NE(box.background(), nullptr);
  EXPECT_TRUE(same(box.background_color(), 0, 0, 0, 0));
  EXPECT_TRUE(same(box.outline_color(), 0, 0, 0, 0));
  EXPECT_TRUE(same(box.text_color(), 7, 8, 9));
  EXPECT_TRUE(same(box.hilite_text_color(), 13, 14, 15));
  EXPECT_EQ(box.font, nullptr);  // no "/font" resource
}

TEST(EditBox, LeavesItsContainerWhenDestroyed) {
  World world(kSkin);
  auto* box = new lumora::EditBox(&world.manager);
  EXPECT_TRUE(world.manager.HasWidget(box));
  // Keeps the address so that the container can be asked about it after the delete; the test does
  // not dereference it again.
  Nimb::Widget* widget = box;
  delete box;
  EXPECT_FALSE(world.manager.HasWidget(widget));
}

TEST(WidgetRegistries, IdsCountPerKindAndAreNeverReused) {
  World world(kSkin);
  world.resources.add_font("root/users/font");
  world.resources.add_image("root/volume/thumb", 10, 16);
  // Ids are compared relative to this one, so the test does not depend on where the counter stands
  // when it begins.
  int first_edit;
  {
    // This box is gone before the next is built. If a freed id were handed out again, the second
    // box would get first_edit instead of first_edit + 1.
    lumora::EditBox box(&world.manager);
    first_edit = box.id;
  }
  lumora::EditBox second(&world.manager);
  EXPECT_EQ(second.id, first_edit + 1);
  lumora::Slidebar bar1(&world.manager, "root/volume");
  lumora::Slidebar bar2(&world.manager, "root/volume");
  EXPECT_EQ(bar2.id, bar1.id + 1);
  lumora::EditBox third(&world.manager);
  EXPECT_EQ(third.id, second.id + 1);  // slide bars count apart
  lumora::ListBox list(&world.manager, "root/users");
  lumora::ListBox list2(&world.manager, "root/users");
  EXPECT_EQ(list2.id, list.id + 1);
}

TEST(EditBox, ChangesAreReportedOncePerUpdate) {
  World world(kSkin);
  world.resources.add_font("root/plain/font");
  lumora::EditBox box(&world.manager, "root/plain");
  int changes = 0;
  box.set_on_change([&] { ++changes; });
  box.Update();
  EXPECT_EQ(changes, 0);
  // Typing only changes the text. The callback waits for the next Update, so three characters give
  // one call and not three.
  type(box, L"abc");
  EXPECT_EQ(changes, 0);
  box.Update();
  EXPECT_EQ(changes, 1);
  EXPECT_EQ(box.text(), L"abc");
  box.Update();
  EXPECT_EQ(changes, 1);
  box.set_text(L"xyz");
  box.Update();
  EXPECT_EQ(changes, 2);
  // Setting the text it already holds is no change, so the count stays at 2.
  box.set_text(L"xyz");
  box.Update();
  EXPECT_EQ(changes, 2);
}

TEST(EditBox, TheValidatorRefusesTextsTheEngineWouldTake) {
  World world(kSkin);
  world.resources.add_font("root/plain/font");
  lumora::EditBox box(&world.manager, "root/plain");
  // Without a validator the answer is false, so a caller cannot read a missing validator as
  // acceptance.
  EXPECT_FALSE(box.validate());  // no validator yet
  // A user name becomes a folder name: letters and digits only.
  box.set_validator([](const std::wstring& t) {
    for (wchar_t c : t)
      if (!iswalnum(c)) return false;
    return true;
  });
  // The slash, both dots and the backslash are refused one at a time while the text stays "Ann";
  // the final e is then appended to that.
  type(box, L"Ann/..\\e");
  EXPECT_EQ(box.text(), L"Anne");
  EXPECT_TRUE(box.validate());
  // Clearing stays possible even for a validator that refuses empty names.
  box.set_validator([](const std::wstring& t) { return !t.empty(); });
  // Each press of key 8 removes one character, and the fourth reaches the empty text. The
  // validator refuses that text, yet the box still takes it, and validate() then reports false.
  for (int i = 0; i < 4; ++i) box.KeyDown(8);
  EXPECT_EQ(box.text(), L"");
  EXPECT_FALSE(box.validate());
}

// A box whose hooks refuse digits and keys above F1.
class PickyBox : public lumora::EditBox {
 public:
  using EditBox::EditBox;
  bool allow_char(wchar_t c) override { return !iswdigit(c); }
  // Key code 36 is the only one refused; every other key passes.
  bool allow_key(int key) override { return key != 36; }  // Home
};

TEST(EditBox, TheEngineAsksTheHooksThroughTheSharedListener) {
  World world(kSkin);
  world.resources.add_font("root/plain/font");
  PickyBox box(&world.manager, "root/plain");
  type(box, L"a1b2");
  EXPECT_EQ(box.text(), L"ab");
  box.KeyDown(36);  // refused: the cursor stays at the end
  // Shows where the cursor is: had key 36 been obeyed, the new character would have landed in
  // front and given "cab".
  box.KeyChar(L'c');
  EXPECT_EQ(box.text(), L"abc");
  // A listener call for an id no box holds is refused and touches nothing.
  EXPECT_FALSE(box.editListener->AllowChar(box.id + 1000, L'x'));
  EXPECT_FALSE(box.editListener->AllowText(box.id + 1000, L"x"));
}

TEST(Slidebar, PercentRoundTripsAndUserMovesTruncate) {
  World world(kSkin);
  world.resources.add_image("root/volume/thumb", 10, 16);
  lumora::Slidebar bar(&world.manager, "root/volume");
  EXPECT_EQ(bar.x, 5);
  EXPECT_EQ(bar.width, 120);
  EXPECT_EQ(bar.trackImage, nullptr);
  // Every whole percentage reads back as itself (29 is 0.29, whose hundredfold is just below 29).
  for (int p = 0; p <= 100; ++p) {
    // In binary floating point 0.29 * 100 is 28.999999999999996, which plain truncation would read
    // back as 28.
    bar.set_percent(p);
    EXPECT_EQ(bar.percent(), p);
  }
  std::vector<int> told;
  bar.set_on_change([&](int p) { told.push_back(p); });
  // A value from the listener is cut, not rounded: 0.999 is 99.9 percent and is told as 99. Full
  // scale is therefore reported only at the very end of the track.
  bar.sliderListener->SliderVal(bar.id, 0.999);
  bar.sliderListener->SliderVal(bar.id, 0.0);
  bar.sliderListener->SliderVal(bar.id + 1000, 0.5);  // no such bar
  EXPECT_EQ(told, (std::vector<int>{99, 0}));
}

TEST(Slidebar, AMissingThumbFailsWithTheSkinError) {
  World world(kSkin);
  try {
    lumora::Slidebar bar(&world.manager, "root/volume");
    FAIL() << "built without a thumb";
  } catch (const std::exception& e) {
    EXPECT_NE(std::string(e.what()).find("Image resource not found: root/volume/thumb"), std::string::npos);
  }
  // No destructor runs for an object whose constructor throws, so the failed bar must not be left
  // in the container, which would then hold a dangling pointer.
  EXPECT_EQ(world.manager.widgets.size(), 0u);
}

TEST(EditBox, DrawsItsBackgroundImageUnderTheText) {
  World world(kSkin);
  world.resources.add_image("root/name", 200, 30, 0xFF336699u);
  lumora::EditBox box(&world.manager, "root/name");
  Nimb::MemoryImage canvas;
  canvas.Create(200, 30);
  Nimb::Graphics g(&canvas);
  box.Draw(&g);
  // Pixels lie row by row, so this is x 100, y 15, the middle of the 200 by 30 canvas. Draw works
  // from the widget's own origin: shifted by the skin's y of 20, the picture would begin below
  // this row.
  const uint32_t p = canvas.GetBits()[15 * 200 + 100];
  EXPECT_EQ(p >> 24, 0xFFu);
  // One step of difference per channel is tolerated, which leaves room for rounding while
  // blending.
  EXPECT_NEAR(static_cast<int>((p >> 16) & 0xFF), 0x33, 1);
  EXPECT_NEAR(static_cast<int>(p & 0xFF), 0x99, 1);
}
