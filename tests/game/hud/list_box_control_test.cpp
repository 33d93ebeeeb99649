// The game's list box and its scroll bar: size and thumb length from the property node, and
// the thumb placed after the up button's height.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "core/lumora/gui/text/text_test_kit.h"
#include "engine/widget/ScrollbuttonWidget.h"
#include "game/hud/ListBoxControl.h"
#include "tests/game/hud/HudTestKit.h"

using zorel::green_vale::ListBoxControl;
using zorel::green_vale::ScrollBarControl;

namespace {

const char* const kBar = "root/users/scrollbar";

// 200 x 100 list of 12-pixel lines: 7 fit, 8 overflow.
const char* const kSkin =
    "<users position=\"4; 6\" dimensions=\"200; 100\">"
    "<scrollbar dimensions=\"16; 100\"><thumb dimensions=\"16; 20\"/></scrollbar></users>";

struct BarWorld : texttest::World {
  BarWorld() : texttest::World(kSkin) { resources.add_font("root/users/font"); }
  void put(const std::string& name, const std::string& value) {
    hudtest::set_property(*base.managers.common, kBar, name, value);
  }
};

// A bar 100 high with a 16 x 10 up button: the track is 100 - 2 x 16 = 68.
void shape(ScrollBarControl& bar, double max, double page, double value) {
  bar.upButton->Resize(0, 0, 16, 10);
  bar.maxValue = max;
  bar.pageSize = page;
  bar.value = value;
}

}  // namespace

TEST(ScrollBarControl, SizeComesFromThePropertiesAsItStands) {
  BarWorld world;
  {
    ScrollBarControl missing(kBar);  // the skin says 16 x 100, the properties nothing
    EXPECT_EQ(missing.width, 0);
    EXPECT_EQ(missing.height, 0);
  }
  world.put("width", "18");
  world.put("height", "100");
  ScrollBarControl bar(kBar);
  EXPECT_EQ(bar.width, 18);
  EXPECT_EQ(bar.height, 100);
}

TEST(ScrollBarControl, TheThumbStartsAfterTheUpButtonsHeight) {
  BarWorld world;
  world.put("height", "100");
  world.put("thumb_height", "20");
  ScrollBarControl bar(kBar);
  EXPECT_EQ(bar.GetThumbSize(), 20);
  const struct {
    double max, page, value;
    int position;
  } cases[] = {
      {50, 10, 0, 10},   // at the start: right after the button's height of 10 (not its width 16)
      {50, 10, 20, 34},  // half-way: (68 - 20) x 20 / 40 = 24, plus 10
      {50, 10, 40, 58},  // at the end
      {50, 10, 1, 11},   // 48 / 40 = 1.2 rounds to 1
      {9, 10, 0, 10},    // one line short of a page: nothing to scroll
      {10, 10, 0, 10},   // exactly a page: nothing to scroll either
      {11, 10, 1, 58},   // one line past a page: the whole free track in one step
  };
  for (const auto& c : cases) {
    shape(bar, c.max, c.page, c.value);
    EXPECT_EQ(bar.GetThumbPosition(), c.position) << c.max << " " << c.page << " " << c.value;
  }
}

TEST(ScrollBarControl, AThumbHeightOfMinusOneKeepsTheComputedLength) {
  BarWorld world;
  world.put("height", "100");
  world.put("thumb_height", "-1");
  ScrollBarControl bar(kBar);
  shape(bar, 50, 10, 20);
  EXPECT_EQ(bar.GetThumbSize(), 14);  // 68 x 10 / 50 = 13.6
  EXPECT_EQ(bar.GetThumbPosition(), 37);  // (68 - 14) x 20 / 40 = 27, plus 10
  world.put("thumb_height", "30");  // an edit of the property follows
  EXPECT_EQ(bar.GetThumbSize(), 30);
  EXPECT_EQ(bar.GetThumbPosition(), 29);  // 38 x 0.5 = 19, plus 10
}

TEST(ListBoxControl, ItsScrollBarIsTheGamesBarOnItsPath) {
  BarWorld world;
  world.put("width", "16");
  world.put("height", "100");
  world.put("thumb_height", "25");
  ListBoxControl list(&world.manager, "root/users");
  for (int i = 0; i < 8; ++i) list.add_line(L"user " + std::to_wstring(i));
  auto* bar = dynamic_cast<ScrollBarControl*>(list.scroll_bar());
  ASSERT_NE(bar, nullptr);
  EXPECT_EQ(bar->attached_list(), &list);
  EXPECT_EQ(bar->GetThumbSize(), 25);
}
