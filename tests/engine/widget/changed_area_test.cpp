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

namespace {

// Fills its whole rectangle with one colour.
class Paint : public Widget {
public:
  uint32_t rgb;
  explicit Paint(uint32_t theRgb) : rgb(theRgb) {}
  void Draw(Graphics* g) override {
    g->SetColor(Color((rgb >> 16) & 0xFF, (rgb >> 8) & 0xFF, rgb & 0xFF, 255));
    g->FillRect(0, 0, width, height);
  }
};

constexpr uint32_t kBlack = 0x000000, kGrey = 0x646464, kRed = 0xC80000, kYellow = 0xC8C800, kGreen = 0x00C800,
                   kBlue = 0x0000C8, kSentinel = 0xFF00FF;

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
  // The changed area is the box around both: 45..159 x 25..69.
  CheckPixels(s, {{45, 25, kGreen}, {50, 25, kGreen}, {54, 34, kGreen}, {150, 60, kBlue}, {159, 69, kBlue},
                  {100, 45, kBlack}, {120, 45, kGrey}, {44, 25, kSentinel}, {160, 69, kSentinel},
                  {150, 70, kSentinel}, {45, 24, kSentinel}},
              "after the move");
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

// What a screenshot draws is everything, whatever changed.
TEST(ChangedAreaTest, AScreenshotDrawsEverything) {
  Scene s;
  ASSERT_TRUE(s.manager.DrawScreen());
  s.Sentinel();
  Graphics g(&s.screen);
  s.manager.DrawWidgetsTo(&g);
  CheckPixels(s, {{0, 0, kGrey}, {20, 10, kRed}, {199, 99, kGrey}, {200, 99, kSentinel}}, "screenshot");
}
