// Slider (press, drag, release) and scroll bar (thumb maths, paging, arrow repeat).
#include <cmath>

#include <gtest/gtest.h>

#include "engine/gfx/MemoryImage.h"
#include "engine/widget/ScrollListener.h"
#include "engine/widget/ScrollbarWidget.h"
#include "engine/widget/ScrollbuttonWidget.h"
#include "engine/widget/Slider.h"
#include "engine/widget/SliderListener.h"
#include "engine/widget/WidgetManager.h"
#include "widget_test_util.h"

using namespace Nimb;
using widget_test::ManagerFixture;

namespace {

class Values : public SliderListener, public ScrollListener {
public:
  std::vector<double> heard;
  void SliderVal(int, double v) override { heard.push_back(v); }
  void ScrollPosition(int, double v) override { heard.push_back(v); }
};

struct SliderFixture : ManagerFixture {
  Values values;
  MemoryImage thumb;
  Slider slider{nullptr, &thumb, 3, &values};
  SliderFixture() {
    thumb.Create(20, 10);
    slider.Resize(0, 0, 100, 10);
    manager.AddWidget(&slider);
  }
  ~SliderFixture() { manager.RemoveWidget(&slider); }
};

}  // namespace

TEST(SliderTest, APressBesideTheThumbJumpsAndIsToldOnRelease) {
  SliderFixture f;
  f.slider.SetValue(0.5);  // the thumb covers 40 to 59
  EXPECT_TRUE(f.values.heard.empty());
  f.manager.MouseMove(90, 5);
  f.manager.MouseDown(90, 5, 1);
  EXPECT_DOUBLE_EQ(f.slider.value, 0.9);
  EXPECT_TRUE(f.values.heard.empty());
  f.manager.MouseUp(90, 5, 1);
  EXPECT_EQ(f.values.heard, std::vector<double>{0.9});
}

TEST(SliderTest, DraggingTellsOnlyChangesAndStopsAtTheEnds) {
  SliderFixture f;
  f.manager.MouseMove(5, 5);
  EXPECT_EQ(widget_test::CurrentCursor(f.app), 2);  // over the thumb
  f.manager.MouseDown(5, 5, 1);
  EXPECT_TRUE(f.slider.dragging);
  for (int x : {45, -50, -60, 500, 600}) f.manager.MouseMove(x, 5);
  EXPECT_EQ(widget_test::CurrentCursor(f.app), 2);  // kept while dragging off the slider
  f.manager.MouseUp(600, 5, 1);
  EXPECT_EQ(f.values.heard, (std::vector<double>{0.5, 0, 1, 1}));
  EXPECT_FALSE(f.slider.dragging);
  EXPECT_EQ(widget_test::CurrentCursor(f.app), 0);
}

TEST(SliderTest, SetValueClampsWithoutTellingTheListener) {
  SliderFixture f;
  f.slider.SetValue(3);
  EXPECT_DOUBLE_EQ(f.slider.value, 1);
  f.slider.SetValue(-1);
  EXPECT_DOUBLE_EQ(f.slider.value, 0);
  EXPECT_TRUE(f.values.heard.empty());
  EXPECT_TRUE(f.slider.IsTranslucent());
}

TEST(SliderTest, AVerticalSliderWorksAlongY) {
  SliderFixture f;
  f.slider.horizontal = false;
  f.slider.Resize(0, 0, 20, 110);  // the thumb is 10 high: 100 pixels of travel
  f.manager.MouseMove(5, 55);
  f.manager.MouseDown(5, 55, 1);
  EXPECT_DOUBLE_EQ(f.slider.value, 0.5);
  f.manager.MouseUp(5, 55, 1);
  f.manager.MouseDown(5, 52, 1);  // on the thumb (50 to 59), grabbed 2 below its top
  f.manager.MouseMove(5, 27);
  EXPECT_DOUBLE_EQ(f.slider.value, 0.25);
}

// --- scroll bar ---

namespace {

struct ScrollFixture : ManagerFixture {
  Values values;
  ScrollbarWidget bar{9, &values};
  ScrollFixture() {
    bar.ResizeScrollbar(0, 0, 16, 200);
    manager.AddWidget(&bar);
  }
  ~ScrollFixture() { manager.RemoveWidget(&bar); }
};

}  // namespace

TEST(ScrollbarTest, ThumbSizeAndPosition) {
  struct Case {
    double maxValue, pageSize, value;
    int track, thumbSize, thumbPos;
  };
  const Case cases[] = {
      {100, 10, 0, 168, 17, 16},   // 168 x 10 / 100 + 0.5
      {100, 10, 90, 168, 17, 167},
      {100, 10, 45, 168, 17, 92},  // 151 x 0.5 + 0.5 = 76, plus the button
      {100, 2, 0, 168, 8, 16},     // at least 8
      {10, 20, 0, 168, 0, 16},     // nothing to scroll
      {20, 20, 0, 168, 168, 16},   // the page is the whole
      {0, 0, 0, 168, 168, 16},
  };
  for (const Case& c : cases) {
    ScrollFixture f;
    f.bar.SetMaxValue(c.maxValue);
    f.bar.SetPageSize(c.pageSize);
    f.bar.SetValue(c.value);
    EXPECT_EQ(f.bar.GetTrackSize(), c.track);
    EXPECT_EQ(f.bar.GetThumbSize(), c.thumbSize) << c.maxValue << "/" << c.pageSize;
    EXPECT_EQ(f.bar.GetThumbPosition(), c.thumbPos) << c.maxValue << "/" << c.pageSize << "@" << c.value;
  }
}

TEST(ScrollbarTest, TheValueStaysWithinTheRangeAndIsAlwaysTold) {
  ScrollFixture f;
  f.bar.SetMaxValue(100);
  f.bar.SetPageSize(10);
  f.values.heard.clear();
  f.bar.SetValue(200);
  EXPECT_DOUBLE_EQ(f.bar.value, 90);
  f.bar.SetValue(-3);
  EXPECT_DOUBLE_EQ(f.bar.value, 0);
  f.bar.SetValue(0);  // unchanged, told anyway
  // A clamped value is told twice: once by the clamp, once by SetValue.
  EXPECT_EQ(f.values.heard, (std::vector<double>{90, 90, 0, 0, 0}));
  EXPECT_FALSE(f.bar.IsAtEnd());
  f.bar.ScrollToEnd();
  EXPECT_DOUBLE_EQ(f.bar.value, 90);
  EXPECT_TRUE(f.bar.IsAtEnd());
  // Shrinking the range pulls the value in and tells the listener of the change.
  f.values.heard.clear();
  f.bar.SetMaxValue(50);
  EXPECT_DOUBLE_EQ(f.bar.value, 40);
  EXPECT_EQ(f.values.heard, std::vector<double>{40});
}

TEST(ScrollbarTest, NothingToScrollDisablesAndMayHideTheBar) {
  ScrollFixture f;
  EXPECT_TRUE(f.bar.disabled);  // a new bar has nothing to scroll
  f.bar.SetMaxValue(100);
  f.bar.SetPageSize(10);
  EXPECT_FALSE(f.bar.disabled);
  EXPECT_FALSE(f.bar.upButton->disabled);
  EXPECT_FALSE(f.bar.downButton->disabled);
  f.bar.SetPageSize(150);
  EXPECT_TRUE(f.bar.disabled);
  EXPECT_TRUE(f.bar.upButton->disabled);
  EXPECT_TRUE(f.bar.downButton->disabled);
  EXPECT_TRUE(f.bar.visible);
  f.bar.SetInvisIfNoScroll(true);
  EXPECT_FALSE(f.bar.visible);
  f.bar.SetPageSize(100);
  EXPECT_FALSE(f.bar.visible);  // equal: still nothing to scroll
  EXPECT_FALSE(f.bar.upButton->visible);
  f.bar.SetPageSize(10);
  EXPECT_TRUE(f.bar.visible);
  EXPECT_TRUE(f.bar.downButton->visible);
}

TEST(ScrollbarTest, HoldingOnTheTrackPagesUntilTheThumbReachesTheMouse) {
  ScrollFixture f;
  f.bar.SetMaxValue(100);
  f.bar.SetPageSize(10);
  f.manager.MouseMove(8, 150);
  f.manager.MouseDown(8, 150, 1);  // below the thumb: one page at once
  EXPECT_DOUBLE_EQ(f.bar.value, 10);
  EXPECT_EQ(f.bar.updateMode, 2);
  // value after n updates: a page at the 25th, then every 5th until the thumb covers y 150
  const std::pair<int, double> checks[] = {{24, 10}, {25, 20}, {29, 20}, {30, 30},
                                           {50, 70}, {55, 80}, {100, 80}};
  int done = 0;
  for (auto [updates, value] : checks) {
    for (; done < updates; ++done) f.manager.UpdateFrame();
    EXPECT_DOUBLE_EQ(f.bar.value, value) << updates;
  }
  EXPECT_EQ(f.bar.updateMode, 0);
  f.manager.MouseUp(8, 150, 1);

  // Above the thumb it pages back.
  f.manager.MouseDown(8, 20, 1);
  EXPECT_DOUBLE_EQ(f.bar.value, 70);
  EXPECT_EQ(f.bar.updateMode, 1);
  f.manager.MouseUp(8, 20, 1);
  EXPECT_EQ(f.bar.updateMode, 0);
}

TEST(ScrollbarTest, HoldingAnArrowRepeatsAfterAPause) {
  ScrollFixture f;
  f.bar.SetMaxValue(100);
  f.bar.SetPageSize(10);
  f.manager.MouseMove(8, 190);
  f.manager.MouseDown(8, 190, 1);  // the down arrow: one unit at the press
  EXPECT_DOUBLE_EQ(f.bar.value, 1);
  for (int i = 0; i < 24; ++i) f.manager.UpdateFrame();
  EXPECT_DOUBLE_EQ(f.bar.value, 1);
  f.manager.UpdateFrame();
  EXPECT_DOUBLE_EQ(f.bar.value, 2);
  f.manager.UpdateFrame();
  EXPECT_DOUBLE_EQ(f.bar.value, 3);
  f.manager.MouseUp(8, 190, 1);
  f.manager.UpdateFrame();
  EXPECT_DOUBLE_EQ(f.bar.value, 3);

  f.manager.MouseMove(8, 5);
  f.manager.MouseDown(8, 5, 1);  // the up arrow
  EXPECT_DOUBLE_EQ(f.bar.value, 2);
  f.manager.MouseUp(8, 5, 1);
}

TEST(ScrollbarTest, DraggingTheThumbMapsItsTravelOntoTheRange) {
  ScrollFixture f;
  f.bar.SetMaxValue(100);
  f.bar.SetPageSize(10);
  f.manager.MouseMove(8, 20);
  f.manager.MouseDown(8, 20, 1);  // on the thumb (16 to 32)
  EXPECT_TRUE(f.bar.pressedOnThumb);
  f.manager.MouseMove(8, 20 + 151);  // the whole free travel of the thumb
  EXPECT_DOUBLE_EQ(f.bar.value, 90);
  f.manager.MouseMove(8, 20 + 75);
  EXPECT_NEAR(f.bar.value, 75 * 90.0 / 151, 1e-9);
  f.manager.MouseMove(8, -500);
  EXPECT_DOUBLE_EQ(f.bar.value, 0);
  f.manager.MouseUp(8, -500, 1);
  EXPECT_FALSE(f.bar.pressedOnThumb);
}

TEST(ScrollbarTest, AHorizontalBarPlacesItsButtonsAtTheEnds) {
  ScrollFixture f;
  f.bar.SetHorizontal(true);
  f.bar.ResizeScrollbar(10, 20, 300, 18);
  EXPECT_EQ(f.bar.upButton->GetRect(), Rect(0, 0, 18, 18));
  EXPECT_EQ(f.bar.downButton->GetRect(), Rect(282, 0, 18, 18));
  EXPECT_TRUE(f.bar.downButton->horizontal);
  EXPECT_EQ(f.bar.GetTrackSize(), 264);
  f.bar.SetMaxValue(10);
  f.bar.SetPageSize(5);
  EXPECT_EQ(f.bar.ThumbCompare(17, 99), -1);
  EXPECT_EQ(f.bar.ThumbCompare(18, 0), 0);
  EXPECT_EQ(f.bar.ThumbCompare(18 + 132, 0), 1);
}
