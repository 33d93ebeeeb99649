// The list widget (lines, linked columns, sorting, hover, wheel) and the movie host.
#include <gtest/gtest.h>

#include "engine/widget/FlashWidget.h"
#include "engine/widget/FlashWidgetListener.h"
#include "engine/widget/ListListener.h"
#include "engine/widget/ListWidget.h"
#include "engine/widget/ScrollbarWidget.h"
#include "engine/widget/WidgetManager.h"
#include "widget_test_util.h"

using namespace Nimb;
using widget_test::ManagerFixture;
using Log = std::vector<std::string>;

namespace {

// The name in front of each entry tells two listeners apart when they write to the same log, which
// lets a test check the order of calls across columns. The log pointer starts out null and must be
// set before the first callback.
class RecordingListListener : public ListListener {
public:
  explicit RecordingListListener(std::string theName) : name(std::move(theName)) {}
  std::string name;
  Log* log = nullptr;
  void ListClicked(int id, int idx, int count) override {
    log->push_back(name + ".Clicked(" + std::to_string(id) + "," + std::to_string(idx) + "," +
                   std::to_string(count) + ")");
  }
  void ListClosed(int id) override { log->push_back(name + ".Closed(" + std::to_string(id) + ")"); }
  void ListHiliteChanged(int id, int oldIdx, int newIdx) override {
    log->push_back(name + ".Hilite(" + std::to_string(id) + "," + std::to_string(oldIdx) + "," +
                   std::to_string(newIdx) + ")");
  }
};

// Joins the lines with commas for comparison. Each wide character is cut to one char, so this
// suits ASCII lines only.
std::string Lines(const ListWidget& list) {
  std::string out;
  for (const std::wstring& line : list.lines) {
    if (!out.empty()) out += ",";
    out += std::string(line.begin(), line.end());
  }
  return out;
}

// Two linked columns side by side, each with its own listener but one shared log. A height of 108
// less 8 leaves room for exactly five lines of 20.
struct ListFixture : ManagerFixture {
  widget_test::FixedFont font;  // height 14
  RecordingListListener leftListener{"L"};
  RecordingListListener rightListener{"R"};
  ListWidget left{1, &font, &leftListener};
  ListWidget right{2, &font, &rightListener};

  ListFixture() {
    leftListener.log = &log;
    rightListener.log = &log;
    left.itemHeight = 20;
    right.itemHeight = 20;
    // The link is made in both directions before any line exists, so the columns start level and
    // every later change can reach the other one from either side.
    left.child = &right;
    right.parent = &left;
    left.Resize(0, 0, 100, 108);
    right.Resize(100, 0, 100, 108);
    manager.AddWidget(&left);
    manager.AddWidget(&right);
  }
  // Removing a list calls its listener, which still writes to the log. Doing it in the destructor
  // body means the lists, the listeners and the log are all alive at that point.
  ~ListFixture() {
    manager.RemoveWidget(&left);
    manager.RemoveWidget(&right);
  }
};

}  // namespace

TEST(ListWidgetTest, AlphabeticalLinesGoInOrder) {
  widget_test::FixedFont font;
  ListWidget list(1, &font, nullptr);
  EXPECT_EQ(list.itemHeight, 14);
  EXPECT_EQ(list.AddLine(L"apple", true), 0);
  EXPECT_EQ(list.AddLine(L"cherry", true), 1);
  // "banana" goes in front of "cherry", so the returned index is the place it took and not the end
  // of the list.
  EXPECT_EQ(list.AddLine(L"banana", true), 1);
  EXPECT_EQ(list.AddLine(L"zebra", true), 3);   // after every line: appended
  EXPECT_EQ(list.AddLine(L"Apple", false), 4);  // not alphabetical: appended
  EXPECT_EQ(Lines(list), "apple,banana,cherry,zebra,Apple");
  EXPECT_EQ(list.GetLineIdx(L"cherry"), 2);
  EXPECT_EQ(list.GetLineIdx(L"plum"), -1);
  EXPECT_EQ(list.GetStringAt(1), L"banana");
  // The widest lines, "cherry" and "banana", have six characters of 10 pixels, plus 16 around
  // them. The height below is five lines of 14 plus 8.
  EXPECT_EQ(list.GetOptimalWidth(), 60 + 16);
  EXPECT_EQ(list.GetOptimalHeight(), 14 * 5 + 8);
}

TEST(ListWidgetTest, ColumnsHoldTheSameLinesAndColours) {
  ListFixture f;
  f.left.SetColor(ListWidget::COLOR_TEXT, Color(200, 0, 0));
  f.left.AddLine(L"one", false);
  f.right.AddLine(L"two", false);
  // A line added to one column puts a "-" in the other, so an index means the same row in both.
  // Either column can be the one that receives the line.
  EXPECT_EQ(Lines(f.left), "one,-");
  EXPECT_EQ(Lines(f.right), "-,two");
  ASSERT_EQ(f.right.lineColors.size(), 2u);
  EXPECT_EQ(f.right.lineColors[0], Color(200, 0, 0));  // the first column's colour
  EXPECT_EQ(f.left.lineColors[1], Color(0, 0, 0));

  f.right.SetLineColor(0, Color(1, 2, 3));
  EXPECT_EQ(f.left.lineColors[0], Color(1, 2, 3));
  f.right.SetLineColor(9, Color(9, 9, 9));  // out of range: ignored
  // This form looks the line up by its text in the first column, and the colour then applies to
  // the whole row.
  f.left.SetColor(L"one", Color(4, 5, 6));
  EXPECT_EQ(f.right.lineColors[0], Color(4, 5, 6));

  f.right.SetSelect(1);
  EXPECT_EQ(f.left.selectIdx, 1);

  f.left.RemoveLine(0);
  EXPECT_EQ(Lines(f.left), "-");
  EXPECT_EQ(Lines(f.right), "two");
  f.left.RemoveAll();
  EXPECT_EQ(f.right.GetLineCount(), 0);
  EXPECT_EQ(f.right.selectIdx, -1);
}

TEST(ListWidgetTest, AnIndexThatIsNoLineIsIgnored) {
  ListFixture f;
  f.left.AddLine(L"a", false);
  f.left.AddLine(L"b", false);
  // With two lines the valid indexes are 0 and 1, so 2 is the first one past the end. A bad index
  // must leave the second column alone as well, or the rows would no longer match.
  for (int bad : {-1, 2, 99, -7}) f.left.RemoveLine(bad);
  EXPECT_EQ(Lines(f.left), "a,b");
  EXPECT_EQ(f.right.GetLineCount(), 2);
  f.left.SetLine(5, L"x");
  EXPECT_EQ(Lines(f.left), "a,b");
  EXPECT_EQ(f.left.GetStringAt(-1), L"");
}

TEST(ListWidgetTest, SortingPadsNumbersAndMovesEveryColumn) {
  ListFixture f;
  // Numbers are compared as if padded to three places: 009, 010, 100. Compared as plain text, "10"
  // and "100" would both come before "9".
  f.left.maxNumericPlaces = 3;
  for (const wchar_t* n : {L"10", L"9", L"100"}) {
    int idx = f.left.AddLine(n, false);
    // Adding to the left column has already made a "-" in this row on the right, so the text is
    // set there and not added as a further line.
    f.right.SetLine(idx, std::wstring(L"r") + n);
  }
  f.left.Sort(true);
  EXPECT_EQ(Lines(f.left), "9,10,100");
  EXPECT_EQ(Lines(f.right), "r9,r10,r100");
  f.left.Sort(false);
  EXPECT_EQ(Lines(f.left), "100,10,9");
  EXPECT_EQ(Lines(f.right), "r100,r10,r9");
}

TEST(ListWidgetTest, EqualKeysKeepTheirOrderAndTheChildKeyCanLead) {
  ListFixture f;
  for (const wchar_t* n : {L"b", L"a", L"b", L"a"}) f.left.AddLine(n, false);
  const wchar_t* second[] = {L"1", L"2", L"3", L"4"};
  for (int i = 0; i < 4; ++i) f.right.SetLine(i, second[i]);
  f.left.Sort(true);
  // The rows are b1, a2, b3, a4. Sorting by the left column puts both "a" rows first, and within
  // equal keys the earlier row stays ahead: 2, 4, then 1, 3.
  EXPECT_EQ(Lines(f.right), "2,4,1,3");
  // The second column now decides first, so the descending order is 4, 3, 2, 1 whatever the
  // letters beside it.
  f.left.sortFromChild = true;
  f.left.Sort(false);
  EXPECT_EQ(Lines(f.right), "4,3,2,1");
}

TEST(ListWidgetTest, HoverIsSharedByEveryColumnAndToldToEachListener) {
  ListFixture f;
  for (const wchar_t* n : {L"a", L"b", L"c"}) f.left.AddLine(n, false);
  f.log.clear();
  f.manager.MouseMove(10, 30);  // (30 - 4) / 20 = line 1
  EXPECT_EQ(f.left.hiliteIdx, 1);
  EXPECT_EQ(f.right.hiliteIdx, 1);
  EXPECT_EQ(widget_test::CurrentCursor(f.app), 1);
  f.manager.MouseMove(10, 35);  // the same line: nothing more
  f.manager.MouseMove(150, 90);  // over the second column, past the last line
  EXPECT_EQ(f.left.hiliteIdx, -1);
  EXPECT_EQ(widget_test::CurrentCursor(f.app), 0);
  f.manager.MouseMove(150, 5);
  f.manager.MouseExit(0, 0);
  // The first column is told before the second even when the mouse is over the second. Each change
  // appears once per column; the move to y 35 adds nothing.
  EXPECT_EQ(f.log, (Log{"L.Hilite(1,-1,1)", "R.Hilite(2,-1,1)", "L.Hilite(1,1,-1)",
                        "R.Hilite(2,1,-1)", "L.Hilite(1,-1,0)", "R.Hilite(2,-1,0)",
                        "L.Hilite(1,0,-1)", "R.Hilite(2,0,-1)"}));
}

TEST(ListWidgetTest, AClickReportsTheHoveredLineWithoutSelectingIt) {
  ListFixture f;
  for (const wchar_t* n : {L"a", L"b"}) f.left.AddLine(n, false);
  f.manager.MouseMove(10, 10);
  f.log.clear();
  f.manager.MouseDown(10, 10, 2);
  // Unlike a hover change, the click is reported by the clicked column alone. The last number is
  // the click count handed to MouseDown.
  EXPECT_EQ(f.log, (Log{"L.Clicked(1,0,2)"}));
  EXPECT_EQ(f.left.selectIdx, -1);
  f.manager.MouseUp(10, 10, 2);
}

TEST(ListWidgetTest, PageSizeFollowsTheHeight) {
  ListFixture f;
  EXPECT_DOUBLE_EQ(f.left.pageSize, 5);  // (108 - 8) / 20
  f.left.Resize(0, 0, 100, 20);
  // (20 - 8) / 20 is less than one line, but the page size does not go below 1.
  EXPECT_DOUBLE_EQ(f.left.pageSize, 1);
  f.left.Resize(0, 0, 100, 70);
  EXPECT_DOUBLE_EQ(f.left.pageSize, 3);  // whole lines only
}

TEST(ListWidgetTest, TheScrollBarFollowsTheLinesAndTheWheelMovesFiveLines) {
  ListFixture f;
  ScrollbarWidget bar(0, &f.left);
  // The link runs both ways: the list tells the bar about its lines, and the bar, which has the
  // list as its listener, tells the list where to scroll.
  f.left.scrollbar = &bar;
  f.left.Resize(0, 0, 100, 108);
  for (int i = 0; i < 30; ++i) f.left.AddLine(L"line", false);
  EXPECT_DOUBLE_EQ(bar.maxValue, 30);
  EXPECT_DOUBLE_EQ(bar.pageSize, 5);
  bar.SetValue(10);
  EXPECT_DOUBLE_EQ(f.left.position, 10);
  EXPECT_DOUBLE_EQ(f.right.position, 10);  // the chain below scrolls along
  // The wheel goes to the focused widget, so the list needs the focus first.
  f.manager.SetFocus(&f.left);
  f.manager.MouseWheel(1);  // away from the user: up
  EXPECT_DOUBLE_EQ(bar.value, 5);
  // Only the sign of the wheel value counts: -3 moves five lines down, from 5 to 10, just as 1
  // moved five lines up.
  f.manager.MouseWheel(-3);
  EXPECT_DOUBLE_EQ(bar.value, 10);
  f.left.RemoveLine(0);
  EXPECT_DOUBLE_EQ(bar.maxValue, 29);
  f.left.RemoveAll();
  EXPECT_DOUBLE_EQ(bar.maxValue, 0);
  EXPECT_DOUBLE_EQ(f.left.position, 0);
  // The bar is declared after the fixture and is destroyed before it, so the list must let go of
  // it while it still exists.
  f.left.scrollbar = nullptr;
}

TEST(ListWidgetTest, LeavingTheManagerTellsTheListener) {
  ListFixture f;
  f.log.clear();
  f.manager.RemoveWidget(&f.right);
  // Only the removed column reports; its neighbour stays in the manager and says nothing.
  EXPECT_EQ(f.log, (Log{"R.Closed(2)"}));
}

// --- the movie host ---

namespace {

class MovieListener : public FlashWidgetListener {
public:
  int ended = 0;
  void MovieEnded(int) override { ++ended; }
};

}  // namespace

TEST(FlashWidgetTest, WithoutAPlayerNoMoviePlays) {
  ManagerFixture f;
  MovieListener listener;
  FlashWidget flash(0, &listener);
  flash.Resize(0, 0, 800, 600);
  f.manager.AddWidget(&flash);
  EXPECT_FALSE(flash.HasControl());
  // Without a control the call returns false and the state stays idle. The updates that follow
  // must not report an end for a movie that did not start.
  EXPECT_FALSE(flash.PlayMovie("logo.swf"));
  EXPECT_EQ(flash.state, FlashWidget::STATE_IDLE);
  for (int i = 0; i < 5; ++i) f.manager.UpdateFrame();
  EXPECT_EQ(listener.ended, 0);
  f.manager.RemoveWidget(&flash);
}

TEST(FlashWidgetTest, PausesNestAndFocusLossPausesOnce) {
  ManagerFixture f;
  FlashWidget flash(0, nullptr);
  f.manager.AddWidget(&flash);
  flash.PauseMovie();
  flash.PauseMovie();
  flash.ResumeMovie();
  // Pauses are counted, so two pauses need two resumes; after the first resume the movie is still
  // held.
  EXPECT_EQ(flash.pauseCount, 1);
  flash.ResumeMovie();
  EXPECT_EQ(flash.pauseCount, 0);

  f.manager.LostFocus();
  // The focus is looked at on every update, so pausedForFocus must remember that the pause was
  // already taken. Without it five updates would add five pauses, and one resume would not undo
  // them.
  for (int i = 0; i < 5; ++i) f.manager.UpdateFrame();
  EXPECT_EQ(flash.pauseCount, 1);
  EXPECT_TRUE(flash.pausedForFocus);
  f.manager.GotFocus();
  f.manager.UpdateFrame();
  EXPECT_EQ(flash.pauseCount, 0);
  EXPECT_FALSE(flash.pausedForFocus);

  // With automatic pausing off, losing the focus leaves the count at 0.
  flash.autoPause = false;
  f.manager.LostFocus();
  f.manager.UpdateFrame();
  EXPECT_EQ(flash.pauseCount, 0);
  f.manager.RemoveWidget(&flash);
}

TEST(FlashWidgetTest, TheHostDrawsAndHostsItsChildren) {
  ManagerFixture f;
  FlashWidget flash(0, nullptr);
  flash.Resize(0, 0, 800, 600);
  f.manager.AddWidget(&flash);
  auto* child = f.Make("Fader", 100, 100, 50, 50, &flash);
  f.manager.DrawScreen();
  EXPECT_EQ(child->draws, 1);
  EXPECT_FALSE(flash.needsPaint);
  // The child covers 100 to 150 in both directions, so (120, 120) finds it. At (500, 500) there is
  // no child and the host itself answers.
  EXPECT_EQ(f.manager.GetWidgetAt(120, 120), child);
  EXPECT_EQ(f.manager.GetWidgetAt(500, 500), &flash);
  f.manager.MouseMove(500, 500);
  f.manager.MouseExit(0, 0);
  EXPECT_EQ(widget_test::CurrentCursor(f.app), 0);
  // The child leaves the host first, and then the host leaves the manager, since the host is a
  // local object that ends with this test.
  flash.RemoveWidget(child);
  f.manager.RemoveWidget(&flash);
}
