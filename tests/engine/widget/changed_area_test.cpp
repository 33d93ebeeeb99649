// The draw pass draws only where something changed: a widget deep in a screen's tree that
// marks itself costs its own rectangle, clipped out of every top-level widget over it, back to
// front; the rest of the screen image is left as it was.
#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/gfx/Graphics.h"
#include "engine/gfx/MemoryImage.h"
#include "engine/widget/WidgetManager.h"
#include "widget_test_util.h"

using namespace Nimb;
using Nimb::DirtyRects;

namespace {

// Fills its whole rectangle with one colour, counting its draws.
class Paint : public Widget {
public:
  uint32_t rgb;
  int draws = 0;
  explicit Paint(uint32_t theRgb) : rgb(theRgb) {}
  void Draw(Graphics* g) override {
    ++draws;
    g->SetColor(Color((rgb >> 16) & 0xFF, (rgb >> 8) & 0xFF, rgb & 0xFF, 255));
    g->FillRect(0, 0, width, height);
  }
};

constexpr uint32_t kBlack = 0x000000, kGrey = 0x646464, kRed = 0xC80000, kYellow = 0xC8C800, kGreen = 0x00C800,
                   kBlue = 0x0000C8, kCyan = 0x00C8C8, kSentinel = 0xFF00FF;

// A screen root (0,0 200x100, grey) holding a black panel (10,0 100x50) with a button (10,10
// 30x20 in the panel: 20..49 x 10..29 on screen, red); a green sibling of the panel in front of
// the button's right part (40..69 x 20..39); a blue top-level widget over all (45..54 x 25..34).
struct Scene {
  widget_test::TestApp app;
  WidgetManager manager{&app};
  MemoryImage screen;
  Paint root{kGrey}, panel{kBlack}, button{kRed}, green{kGreen}, blue{kBlue};

  Scene() {
    manager.Resize(Rect(0, 0, 800, 600), Rect(0, 0, 800, 600));
    screen.Create(800, 600);
    manager.image = &screen;
    root.Resize(0, 0, 200, 100);
    panel.Resize(10, 0, 100, 50);
    button.Resize(10, 10, 30, 20);
    green.Resize(40, 20, 30, 20);
    blue.Resize(45, 25, 10, 10);
    manager.AddWidget(&root);
    root.AddWidget(&panel);
    panel.AddWidget(&button);
    root.AddWidget(&green);
    manager.AddWidget(&blue);
  }
  ~Scene() {
    manager.image = nullptr;
    panel.RemoveWidget(&button);
    root.RemoveWidget(&panel);
    root.RemoveWidget(&green);
    manager.RemoveWidget(&root);
    manager.RemoveWidget(&blue);
  }
  uint32_t Pixel(int x, int y) { return screen.GetBits()[y * 800 + x] & 0xFFFFFF; }
  // Paints the whole screen image over, so that whatever a pass leaves shows as the sentinel.
  void Sentinel() {
    uint32_t* bits = screen.GetBits();
    for (int i = 0; i < 800 * 600; ++i) bits[i] = 0xFF000000u | kSentinel;
    screen.BitsChanged();
  }
};

struct Expect {
  int x, y;
  uint32_t rgb;
};

void CheckPixels(Scene& s, const std::vector<Expect>& table, const char* what) {
  for (const Expect& e : table)
    EXPECT_EQ(s.Pixel(e.x, e.y), e.rgb) << what << " at " << e.x << "," << e.y;
}

}  // namespace

TEST(ChangedAreaTest, AButtonsNewLookRedrawsOnlyItsRectangle) {
  Scene s;
  ASSERT_TRUE(s.manager.DrawScreen());
  CheckPixels(s, {{0, 0, kGrey}, {10, 0, kBlack}, {20, 10, kRed}, {45, 25, kBlue}, {60, 30, kGreen},
                  {199, 99, kGrey}},
              "first pass");
  s.Sentinel();
  EXPECT_FALSE(s.manager.DrawScreen());  // nothing changed: nothing drawn
  EXPECT_EQ(s.Pixel(0, 0), kSentinel);

  s.button.rgb = kYellow;
  s.button.MarkDirty();
  EXPECT_TRUE(s.manager.DrawScreen());
  // The button's rectangle 20..49 x 10..29 is drawn again with what lies over it there (green
  // from x 40 and y 20, blue from 45,25); one pixel past each edge is left as it was.
  CheckPixels(s,
              {{20, 10, kYellow}, {49, 10, kYellow}, {20, 29, kYellow}, {39, 29, kYellow}, {40, 20, kGreen},
               {44, 29, kGreen}, {45, 25, kBlue}, {49, 29, kBlue}, {49, 24, kGreen},
               // one past the rectangle: untouched
               {19, 10, kSentinel}, {50, 10, kSentinel}, {20, 9, kSentinel}, {20, 30, kSentinel},
               {50, 25, kSentinel}, {45, 30, kSentinel}, {0, 0, kSentinel}, {100, 60, kSentinel}},
              "after the button's mark");
}

TEST(ChangedAreaTest, HidingRedrawsTheAreaLeftAndAHiddenMarkDrawsNothing) {
  Scene s;
  ASSERT_TRUE(s.manager.DrawScreen());
  s.Sentinel();
  s.button.SetVisible(false);
  EXPECT_TRUE(s.manager.DrawScreen());
  // The panel under the button shows there.
  CheckPixels(s, {{20, 10, kBlack}, {39, 29, kBlack}, {40, 20, kGreen}, {45, 25, kBlue}, {19, 10, kSentinel},
                  {50, 10, kSentinel}},
              "after hiding");
  s.button.rgb = kYellow;
  s.button.MarkDirty();
  EXPECT_FALSE(s.manager.DrawScreen());
  EXPECT_EQ(s.Pixel(19, 10), kSentinel);
}

TEST(ChangedAreaTest, AMovedWidgetRedrawsTheAreaItLeftAndTheAreaItTakes) {
  Scene s;
  ASSERT_TRUE(s.manager.DrawScreen());
  s.Sentinel();
  s.blue.Move(150, 60);  // a top-level widget: from 45..54 x 25..34 to 150..159 x 60..69
  EXPECT_TRUE(s.manager.DrawScreen());
  // The two places lie far apart: each is drawn again, and nothing between them.
  CheckPixels(s, {{45, 25, kGreen}, {50, 25, kGreen}, {54, 34, kGreen}, {150, 60, kBlue}, {159, 69, kBlue},
                  {44, 25, kSentinel}, {160, 69, kSentinel}, {150, 70, kSentinel}, {45, 24, kSentinel},
                  {55, 34, kSentinel}, {149, 60, kSentinel}, {100, 45, kSentinel}, {120, 45, kSentinel}},
              "after the move");
}

// Two changes near each other (8 pixels apart or less) are drawn as the box around both, which
// takes in the pixels between them; 9 pixels apart they stay two parts.
TEST(ChangedAreaTest, NearChangesAreDrawnAsOneBoxAndFarOnesApart) {
  for (int gap : {8, 9}) {
    Scene s;
    ASSERT_TRUE(s.manager.DrawScreen());
    s.Sentinel();
    // Screen column 10 and column 11 + gap over rows 40..44, on the black panel: gap empty
    // columns lie between them.
    s.root.MarkDirtyArea(Nimb::Rect(10, 40, 1, 5));
    s.root.MarkDirtyArea(Nimb::Rect(11 + gap, 40, 1, 5));
    EXPECT_TRUE(s.manager.DrawScreen());
    const uint32_t between = gap == 8 ? kBlack : kSentinel;
    CheckPixels(s, {{10, 40, kBlack}, {10, 44, kBlack}, {11 + gap, 40, kBlack}, {11 + gap, 44, kBlack},
                    {11, 42, between}, {10 + gap, 42, between}, {9, 42, kSentinel}, {12 + gap, 42, kSentinel},
                    {10, 39, kSentinel}, {10, 45, kSentinel}},
                gap == 8 ? "8 apart" : "9 apart");
  }
}
// A widget taken out of the tree leaves its place to what lies under it: the whole of its last
// box is drawn again, nested or top-level, and a hidden one (nothing shown) costs nothing.
TEST(ChangedAreaTest, RemovingAWidgetRedrawsTheWholeAreaItLeft) {
  {
    Scene s;
    ASSERT_TRUE(s.manager.DrawScreen());
    s.Sentinel();
    s.manager.RemoveWidget(&s.blue);  // top-level, 45..54 x 25..34, over the green sibling
    EXPECT_TRUE(s.manager.DrawScreen());
    CheckPixels(s, {{45, 25, kGreen}, {54, 25, kGreen}, {45, 34, kGreen}, {54, 34, kGreen}, {44, 25, kSentinel},
                    {55, 34, kSentinel}, {45, 24, kSentinel}, {54, 35, kSentinel}},
                "after the top-level widget left");
  }
  {
    Scene s;
    ASSERT_TRUE(s.manager.DrawScreen());
    s.Sentinel();
    s.panel.RemoveWidget(&s.button);  // nested, 20..49 x 10..29 on screen
    EXPECT_TRUE(s.manager.DrawScreen());
    CheckPixels(s, {{20, 10, kBlack}, {49, 10, kBlack}, {20, 29, kBlack}, {39, 29, kBlack}, {40, 20, kGreen},
                    {45, 25, kBlue}, {49, 29, kBlue}, {19, 10, kSentinel}, {50, 10, kSentinel}, {20, 9, kSentinel},
                    {20, 30, kSentinel}},
                "after the nested widget left");
  }
  {
    Scene s;
    s.button.SetVisible(false);
    ASSERT_TRUE(s.manager.DrawScreen());
    s.Sentinel();
    s.panel.RemoveWidget(&s.button);
    EXPECT_FALSE(s.manager.DrawScreen());
    EXPECT_EQ(s.Pixel(20, 10), kSentinel);
  }
}

// A widget that clears its clip to reach past its own rectangle (a modal shade) covers the
// whole screen image in a whole pass, and only the changed part in a pass for a part: the
// pixels outside the part stay as they were, beyond the widget and inside it alike.
TEST(ChangedAreaTest, AWidgetClearingItsClipStaysInsideTheChangedPart) {
  struct Beyond : Paint {
    Beyond() : Paint(kCyan) {}
    void Draw(Graphics* g) override {
      g->ClearClipRect();
      g->SetColor(Color(0, 200, 200, 255));
      g->FillRect(-x, -y, 800, 600);
    }
  };
  Scene s;
  Beyond shade;
  shade.Resize(0, 0, 200, 100);
  s.manager.AddWidget(&shade);
  ASSERT_TRUE(s.manager.DrawScreen());
  CheckPixels(s, {{0, 0, kCyan}, {20, 10, kCyan}, {300, 300, kCyan}, {799, 599, kCyan}}, "whole pass");
  s.Sentinel();
  s.button.MarkDirty();  // 20..49 x 10..29
  ASSERT_TRUE(s.manager.DrawScreen());
  CheckPixels(s, {{20, 10, kCyan}, {49, 29, kCyan}, {19, 10, kSentinel}, {50, 29, kSentinel}, {20, 9, kSentinel},
                  {49, 30, kSentinel}, {0, 0, kSentinel}, {300, 300, kSentinel}},
              "a part");
  s.manager.RemoveWidget(&shade);
}

// What a screenshot draws is everything, whatever changed.
TEST(ChangedAreaTest, AScreenshotDrawsEverything) {
  Scene s;
  ASSERT_TRUE(s.manager.DrawScreen());
  s.Sentinel();
  Graphics g(&s.screen);
  s.manager.DrawWidgetsTo(&g);
  CheckPixels(s, {{0, 0, kGrey}, {20, 10, kRed}, {199, 99, kGrey}, {200, 99, kSentinel}}, "screenshot");
}

// Far-apart changes each cost their own rectangle up to the part limit (8); one more and the
// pass draws the box around them all. Squares of 10 x 10 on a diagonal, 40 pixels apart, over a
// grey base: a pixel between two squares is drawn again only in the box.
TEST(ChangedAreaTest, PastThePartLimitTheBoxAroundAllChangesIsDrawn) {
  static_assert(DirtyRects::kMaxParts == 8, "the counts below are worked out for 8");
  for (int changed : {7, 8, 9}) {
    widget_test::TestApp app;
    WidgetManager manager{&app};
    MemoryImage screen;
    manager.Resize(Rect(0, 0, 800, 600), Rect(0, 0, 800, 600));
    screen.Create(800, 600);
    manager.image = &screen;
    Paint base{kGrey};
    base.Resize(0, 0, 800, 600);
    manager.AddWidget(&base);
    std::vector<std::unique_ptr<Paint>> squares;
    for (int i = 0; i < 9; ++i) {
      squares.push_back(std::make_unique<Paint>(kRed));
      squares.back()->Resize(20 + i * 50, 20 + i * 50, 10, 10);  // 20..29, 70..79, ... 420..429
      base.AddWidget(squares.back().get());
    }
    ASSERT_TRUE(manager.DrawScreen());
    uint32_t* bits = screen.GetBits();
    for (int i = 0; i < 800 * 600; ++i) bits[i] = 0xFF000000u | kSentinel;
    screen.BitsChanged();
    for (int i = 0; i < changed; ++i) {
      squares[size_t(i)]->rgb = kYellow;
      squares[size_t(i)]->MarkDirty();
    }
    ASSERT_TRUE(manager.DrawScreen());
    auto pixel = [&](int x, int y) { return screen.GetBits()[y * 800 + x] & 0xFFFFFF; };
    for (int i = 0; i < 9; ++i) {
      const int at = 20 + i * 50;
      const uint32_t expected = i < changed ? kYellow : kSentinel;
      EXPECT_EQ(pixel(at, at), expected) << changed << " changed, square " << i;
      EXPECT_EQ(pixel(at + 9, at + 9), expected) << changed << " changed, square " << i;
    }
    // Between the first two squares, and just outside the box of the changed ones.
    const int last = 20 + (changed - 1) * 50 + 9;
    EXPECT_EQ(pixel(50, 50), changed > 8 ? kGrey : kSentinel) << changed;
    EXPECT_EQ(pixel(30, 20), changed > 8 ? kGrey : kSentinel) << changed;
    EXPECT_EQ(pixel(19, 20), kSentinel) << changed;
    EXPECT_EQ(pixel(last + 1, last), kSentinel) << changed;
    manager.image = nullptr;
    for (auto& square : squares) base.RemoveWidget(square.get());
    manager.RemoveWidget(&base);
  }
}

// A widget that clips to its rectangle and lies wholly outside a changed part is skipped for
// it, with its children: it could put no pixel there. The part is the button's, 20..49 x
// 10..29; a 10 x 10 probe on the root (with a 4 x 4 child) touches it, overlaps it by one pixel
// or lies one pixel off, at its right and at its bottom edge. One that does not clip is drawn
// (it may reach beyond itself), its clipped child not.
TEST(ChangedAreaTest, AWidgetOutsideAChangedPartIsNotDrawnForIt) {
  struct Case {
    int x, y;
    bool clip, drawn;
  };
  const Case cases[] = {
      {50, 15, true, false}, {49, 15, true, true}, {51, 15, true, false},  // right edge
      {25, 30, true, false}, {25, 29, true, true}, {25, 31, true, false},  // bottom edge
      {51, 15, false, true},                                               // draws beyond itself
  };
  for (const Case& c : cases) {
    Scene s;
    Paint probe{kCyan}, inner{kYellow};
    probe.Resize(c.x, c.y, 10, 10);
    probe.clip = c.clip;
    inner.Resize(0, 0, 4, 4);
    s.root.AddWidget(&probe);
    probe.AddWidget(&inner);
    ASSERT_TRUE(s.manager.DrawScreen());
    probe.draws = inner.draws = s.root.draws = 0;
    s.Sentinel();
    s.button.MarkDirty();
    ASSERT_TRUE(s.manager.DrawScreen());
    const std::string at = std::to_string(c.x) + "," + std::to_string(c.y) + (c.clip ? "" : " unclipped");
    EXPECT_EQ(s.root.draws, 1) << at;
    // The child clips to itself: it is drawn only where its own rectangle meets the part.
    const bool innerMeets = c.x < 50 && c.y < 30;
    EXPECT_EQ(probe.draws, c.drawn ? 1 : 0) << at;
    EXPECT_EQ(inner.draws, innerMeets ? 1 : 0) << at;
    // Only the part's pixels were drawn: the probe's corner in it shows, the rest is untouched.
    EXPECT_EQ(s.Pixel(c.x, c.y), innerMeets ? kYellow : kSentinel) << at;
    EXPECT_EQ(s.Pixel(c.x + 9, c.y + 9), kSentinel) << at;
    // Skipped for the button's part, its own next change is drawn.
    inner.rgb = kRed;
    inner.MarkDirty();
    ASSERT_TRUE(s.manager.DrawScreen());
    EXPECT_EQ(s.Pixel(c.x, c.y), kRed) << at;
    EXPECT_EQ(inner.draws, innerMeets ? 2 : 1) << at;
    probe.RemoveWidget(&inner);
    s.root.RemoveWidget(&probe);
  }
}

// A top-level widget that draws everything below it (an effect holding the window's picture)
// spares the widgets under it when it covers the whole changed part; they are left as drawn,
// so their own next change is drawn again once the cover is gone. One pixel short on either
// edge, the widgets below are drawn as before.
TEST(ChangedAreaTest, AWidgetDrawingAllBelowItSparesThemWhereItCoversTheChange) {
  struct Case {
    int width, height;
    bool spared;
  };
  // The button's part is 20..49 x 10..29.
  const Case cases[] = {{200, 100, true}, {50, 30, true}, {49, 30, false}, {50, 29, false}};
  for (const Case& c : cases) {
    Scene s;
    Paint cover{kCyan};
    cover.Resize(0, 0, c.width, c.height);
    cover.coversBelow = true;
    s.manager.AddWidget(&cover);
    ASSERT_TRUE(s.manager.DrawScreen());
    s.root.draws = s.panel.draws = s.button.draws = s.green.draws = s.blue.draws = cover.draws = 0;
    s.Sentinel();
    s.button.rgb = kYellow;
    s.button.MarkDirty();
    ASSERT_TRUE(s.manager.DrawScreen());
    const std::string at = std::to_string(c.width) + "x" + std::to_string(c.height);
    const int below = c.spared ? 0 : 1;
    EXPECT_EQ(s.root.draws, below) << at;
    EXPECT_EQ(s.panel.draws, below) << at;
    EXPECT_EQ(s.button.draws, below) << at;
    EXPECT_EQ(s.green.draws, below) << at;
    EXPECT_EQ(s.blue.draws, below) << at;
    EXPECT_EQ(cover.draws, 1) << at;
    EXPECT_FALSE(s.button.dirty) << at;
    EXPECT_FALSE(s.root.dirty) << at;
    // The cover's own pixels where it lies, the part's pixels past it drawn from below.
    EXPECT_EQ(s.Pixel(20, 10), kCyan) << at;
    EXPECT_EQ(s.Pixel(49, 10), c.width >= 50 ? kCyan : kYellow) << at;
    EXPECT_EQ(s.Pixel(20, 29), c.height >= 30 ? kCyan : kYellow) << at;
    EXPECT_EQ(s.Pixel(19, 10), kSentinel) << at;
    // The cover gone, the button's next change shows with what lies over it.
    s.manager.RemoveWidget(&cover);
    ASSERT_TRUE(s.manager.DrawScreen());
    s.button.rgb = kRed;
    s.button.MarkDirty();
    ASSERT_TRUE(s.manager.DrawScreen());
    EXPECT_EQ(s.Pixel(20, 10), kRed) << at;
    EXPECT_EQ(s.Pixel(40, 20), kGreen) << at;
    EXPECT_EQ(s.Pixel(45, 25), kBlue) << at;
  }
}
