/*
 * Checks the list box, its scroll bar and the bar's arrow buttons, mostly through the state they
 * leave behind. Lines added to or removed from a list decide whether it has a bar at all, and the
 * bar in turn moves the list's position when its arrows are pressed. Mouse and button events are
 * delivered by calling the widgets or their listeners directly, with no window involved. Skin
 * images have to be registered before the widget that shows them is built.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "core/lumora/gui/widgets/ListBox.h"
#include "core/lumora/gui/widgets/ScrollBar.h"
#include "engine/widget/ListListener.h"
#include "tests/core/lumora/gui/text/text_test_kit.h"

namespace list_box_test {

namespace lumora = zorel::lumora;
using texttest::World;

namespace {

// 200 wide: lines up to 170 pixels (17 characters of the test font) are shown whole. Lines
// are 12 high, so 100 pixels hold 7 lines ((100 - 8) / 12) and 8 lines need 104.
const char* const kSkin =
    "<users position=\"4; 6\" dimensions=\"200; 100\">"
    "<background color=\"1; 2; 3\"/><border color=\"4; 5; 6\"/><text color=\"7; 8; 9\"/>"
    "<hilite color=\"10; 11; 12\"/><select color=\"13; 14; 15\"/><select_text color=\"16; 17; 18\"/>"
    "<scrollbar dimensions=\"16; 100\"><thumb dimensions=\"16; 20\"/></scrollbar></users>";

// The font is registered here because a ListBox cannot be constructed without one. The
// missing-font test uses a bare World for that reason.
struct ListWorld : World {
  ListWorld() : World(kSkin) { resources.add_font("root/users/font"); }
};

// Numbering restarts at 0 on each call, so repeated calls give duplicate texts. The names stay far
// below 170 pixels and are not shortened.
void add(lumora::ListBox& list, int count) {
  for (int i = 0; i < count; ++i) list.add_line(L"user " + std::to_wstring(i));
}

}  // namespace

TEST(ListBox, SkinGivesFontPlaceAndColours) {
  ListWorld world;
  lumora::ListBox list(&world.manager, "root/users");
  EXPECT_EQ(list.font, world.skin().find_font("root/users/font"));  // shared, not copied
  EXPECT_EQ(list.x, 4);
  EXPECT_EQ(list.height, 100);
  const std::pair<int, Nimb::Color> expected[] = {
      {Nimb::ListWidget::COLOR_BKG, Nimb::Color(1, 2, 3)},      {Nimb::ListWidget::COLOR_OUTLINE, Nimb::Color(4, 5, 6)},
      {Nimb::ListWidget::COLOR_TEXT, Nimb::Color(7, 8, 9)},     {Nimb::ListWidget::COLOR_HILITE, Nimb::Color(10, 11, 12)},
      {Nimb::ListWidget::COLOR_SELECT, Nimb::Color(13, 14, 15)}, {Nimb::ListWidget::COLOR_SELECT_TEXT, Nimb::Color(16, 17, 18)}};
  // The colour index is printed on failure, since the loop would otherwise not tell which entry
  // differed.
  for (const auto& e : expected) {
    const Nimb::Color& c = list.GetColor(e.first);
    EXPECT_EQ(c.red, e.second.red) << e.first;
    EXPECT_EQ(c.blue, e.second.blue) << e.first;
  }
}

TEST(ListBox, AMissingFontFailsWithTheSkinError) {
  World world(kSkin);
  try {
    lumora::ListBox list(&world.manager, "root/users");
    FAIL() << "built without a font";
  } catch (const std::exception& e) {
    EXPECT_NE(std::string(e.what()).find("Font resource not found: root/users/font"), std::string::npos);
  }
  // The throwing constructor must leave nothing registered, as no destructor will run to take the
  // list out of the container.
  EXPECT_TRUE(world.manager.widgets.empty());
}

TEST(ListBox, LinesWiderThanTheListLessThirtyPixelsEndInDots) {
  ListWorld world;
  lumora::ListBox list(&world.manager, "root/users");
  const std::wstring fits(17, L'a');     // 170 pixels: at the limit
  const std::wstring over(18, L'b');     // 180: one past it
  const std::wstring short_of(16, L'c');  // 160
  const std::wstring long_one(40, L'd');
  for (const auto& t : {fits, over, short_of, long_one}) list.add_line(t);
  EXPECT_EQ(list.lines[0], fits);
  // Characters go until the prefix and "..." fit: 14 + 3 = 17 characters.
  EXPECT_EQ(list.lines[1], std::wstring(14, L'b') + L"...");
  EXPECT_EQ(list.lines[2], short_of);
  EXPECT_EQ(list.lines[3], std::wstring(14, L'd') + L"...");
  // The list keeps two texts for a line: `lines` holds what is drawn, while line() returns the
  // full text as added. Code that needs the real value, such as a user name, has to use line().
  EXPECT_EQ(list.line(1), over);
  EXPECT_EQ(list.line(3), long_one);
  // An index one past the end gives an empty string instead of an error.
  EXPECT_EQ(list.line(4), L"");
  EXPECT_EQ(list.line_count(), 4);
}

TEST(ListBox, TheScrollBarComesWithOverflowAndGoesWithIt) {
  ListWorld world;
  lumora::ListBox list(&world.manager, "root/users");
  add(list, 7);  // 7 * 12 + 8 = 92: fits
  EXPECT_EQ(list.scroll_bar(), nullptr);
  // The eighth line makes 8 * 12 + 8 = 104 pixels, more than the height of 100, and this call
  // creates the bar.
  list.add_line(L"user 7");  // 104 > 100
  lumora::ScrollBar* bar = list.scroll_bar();
  ASSERT_NE(bar, nullptr);
  EXPECT_EQ(list.scrollbar, bar);
  EXPECT_EQ(bar->attached_list(), &list);
  EXPECT_TRUE(list.HasWidget(bar));
  EXPECT_EQ(bar->x, 200 - 16);  // at the right edge, its own skin size
  EXPECT_EQ(bar->width, 16);
  // The range is the line count and the page is the number of whole lines that fit: (100 - 8) / 12
  // = 7. Both must follow each added line, or the thumb would stand for the wrong part of the
  // list.
  EXPECT_EQ(bar->maxValue, 8);
  EXPECT_EQ(bar->pageSize, 7);
  EXPECT_EQ(bar->GetThumbSize(), 20);  // the skin's thumb length
  list.add_line(L"user 8");
  EXPECT_EQ(list.scroll_bar(), bar);  // still the one bar
  EXPECT_EQ(bar->maxValue, 9);
  list.remove_line(0);
  EXPECT_EQ(list.scroll_bar(), bar);
  list.remove_line(0);  // 7 lines fit again
  // The list's own pointer, the engine's pointer and the child entry all have to go together. The
  // test does not touch `bar` from here on.
  EXPECT_EQ(list.scroll_bar(), nullptr);
  EXPECT_EQ(list.scrollbar, nullptr);
  EXPECT_EQ(list.widgets.size(), 0u);
  // Seven lines remain, so five more make 12 * 12 + 8 = 152 pixels and a bar is needed again.
  add(list, 5);
  ASSERT_NE(list.scroll_bar(), nullptr);
  list.clear();
  EXPECT_EQ(list.scroll_bar(), nullptr);
  EXPECT_EQ(list.line_count(), 0);
}

TEST(ListBox, SelectionFollowsRemovedLines) {
  ListWorld world;
  lumora::ListBox list(&world.manager, "root/users");
  add(list, 3);
  list.set_selected_index(2);
  // Index 2 no longer exists after this, so the selection moves to 1 instead of pointing past the
  // end.
  list.remove_line(2);  // the selected last line: the new last line
  EXPECT_EQ(list.selected_index(), 1);
  EXPECT_EQ(list.line(1), L"user 1");
  list.set_selected_index(0);
  // Lines "user 0" and "user 1" are left at this point. Removing one after the selected line does
  // not shift the selected index.
  list.remove_line(1);  // below the selection: kept
  EXPECT_EQ(list.selected_index(), 0);
  list.remove_line(5);  // no such line: nothing changes
  EXPECT_EQ(list.line_count(), 1);
  list.remove_line(0);  // the only line
  // With no line left to move to, the selection becomes -1, the same value a list has before
  // anything is selected.
  EXPECT_EQ(list.selected_index(), -1);
  EXPECT_EQ(list.line_count(), 0);
}

TEST(ListBox, ClicksGoToTheirHandlersByCount) {
  ListWorld world;
  lumora::ListBox list(&world.manager, "root/users");
  add(list, 3);
  std::vector<std::string> told;
  list.set_on_select([&](int i) { told.push_back("select " + std::to_string(i)); });
  list.set_on_double_click([&](int i) { told.push_back("double " + std::to_string(i)); });
  Nimb::ListListener* listener = list.listListener;
  // The arguments are the list id, the line and the click count. A count of 2 goes to the
  // double-click handler alone.
  listener->ListClicked(list.id, 2, 2);
  EXPECT_EQ(list.selected_index(), -1);  // a double click selects nothing
  listener->ListClicked(list.id, 1, 1);
  EXPECT_EQ(list.selected_index(), 1);
  // A triple click reaches neither handler, which is why `told` ends with only two entries.
  listener->ListClicked(list.id, 0, 3);
  listener->ListClicked(list.id + 1000, 0, 1);  // no such list
  EXPECT_EQ(told, (std::vector<std::string>{"double 2", "select 1"}));
}

TEST(ScrollBar, ArrowsMoveTheValueOnlyWhileAttached) {
  ListWorld world;
  // Only the down arrow gets images, so one bar shows both cases: a button with its own looks and
  // one without.
  world.resources.add_image("root/users/scrollbar/buttons/down/normal", 16, 16);
  world.resources.add_image("root/users/scrollbar/buttons/down/active", 16, 16);
  world.resources.add_image("root/users/scrollbar/buttons/down/selected", 16, 16);
  lumora::ScrollBar loose("root/users/scrollbar");
  auto* down = dynamic_cast<lumora::ScrollBarButton*>(loose.downButton);
  ASSERT_NE(down, nullptr);
  EXPECT_NE(down->current_image(), nullptr);
  // With no list attached there is nothing to scroll, so the press must leave the value at 0.
  down->buttonListener->ButtonPress(down->id);
  EXPECT_EQ(loose.value, 0);

  lumora::ListBox list(&world.manager, "root/users");
  // Twelve lines with seven visible leave five steps of scrolling, so the two presses below stay
  // within the range.
  add(list, 12);
  lumora::ScrollBar* bar = list.scroll_bar();
  ASSERT_NE(bar, nullptr);
  auto* bar_down = dynamic_cast<lumora::ScrollBarButton*>(bar->downButton);
  auto* bar_up = dynamic_cast<lumora::ScrollBarButton*>(bar->upButton);
  ASSERT_TRUE(bar_down && bar_up);
  EXPECT_EQ(bar_up->current_image(), nullptr);  // no images: the engine draws it
  bar_down->buttonListener->ButtonPress(bar_down->id);
  bar_down->buttonListener->ButtonPress(bar_down->id);
  EXPECT_EQ(bar->value, 2);
  EXPECT_EQ(list.position, 2);  // the list scrolled with it
  bar_up->buttonListener->ButtonPress(bar_up->id);
  EXPECT_EQ(bar->value, 1);
}

TEST(ScrollBar, ThumbLooksNeedAllThreeImages) {
  ListWorld world;
  world.resources.add_image("root/users/scrollbar/thumb_normal", 16, 20);
  world.resources.add_image("root/users/scrollbar/thumb_selected", 16, 20);
  lumora::ScrollBar partial("root/users/scrollbar");
  EXPECT_EQ(partial.current_thumb(), nullptr);  // "active" missing ends the reading
  world.resources.add_image("root/users/scrollbar/thumb_active", 16, 20);
  // The third image is registered first and a new bar is then built, rather than expecting the
  // earlier bar to pick it up.
  lumora::ScrollBar full("root/users/scrollbar");
  EXPECT_EQ(full.current_thumb(), full.thumb_image(0));
  lumora::ListBox list(&world.manager, "root/users");
  // Attached by hand: three lines need only 3 * 12 + 8 = 44 pixels, so the list makes no bar of
  // its own.
  full.attach(&list);
  add(list, 3);
  // The thumb stands at the top of the track (below the 16-pixel arrow): hovering it shows
  // the active look, leaving it the normal one.
  full.MouseMove(8, 16 + 5);
  EXPECT_EQ(full.current_thumb(), full.thumb_image(1));
  // The thumb is 20 long and covers y 16 to 35, so y 80 is on the bare track and the active look
  // ends although the mouse is still over the bar.
  full.MouseMove(8, 80);
  EXPECT_EQ(full.current_thumb(), full.thumb_image(0));
  full.MouseMove(8, 16 + 5);
  // Leaving the bar brings no further MouseMove, so this event has to reset the look by itself.
  full.MouseLeave();
  EXPECT_EQ(full.current_thumb(), full.thumb_image(0));
}

TEST(ScrollBar, ArrowLooksFollowTheMouse) {
  ListWorld world;
  const char* const looks[] = {"normal", "active", "selected"};
  // The order of the names matches the indices used below: 0 is normal, 1 active and 2 selected.
  for (const char* look : looks) world.resources.add_image(std::string("root/users/scrollbar/buttons/up/") + look, 16, 16);
  lumora::ScrollBar bar("root/users/scrollbar");
  auto* up = dynamic_cast<lumora::ScrollBarButton*>(bar.upButton);
  ASSERT_NE(up, nullptr);
  EXPECT_TRUE(bar.HasWidget(up));
  EXPECT_EQ(up->current_image(), up->image(0));
  up->MouseEnter();
  EXPECT_EQ(up->current_image(), up->image(1));
  up->MouseDown(2, 2, 0, 1);
  EXPECT_EQ(up->current_image(), up->image(2));
  // Released while the mouse is still over the button, so the look goes back to active; only
  // MouseLeave brings back normal.
  up->MouseUp(2, 2);
  EXPECT_EQ(up->current_image(), up->image(1));
  up->MouseLeave();
  EXPECT_EQ(up->current_image(), up->image(0));
}

}  // namespace list_box_test
