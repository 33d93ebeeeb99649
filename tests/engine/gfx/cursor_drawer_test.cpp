// The cursor drawer puts the image's centre on the hot spot.
#include <gtest/gtest.h>

#include <memory>

#include "RecordingImage.h"
#include "engine/gfx/CursorDrawer.h"
#include "engine/gfx/Graphics.h"

namespace {

using namespace Nimb;

TEST(CursorImageDrawer, CentresTheImageOnTheHotSpot) {
  gfxtest::RecordingImage screen(800, 600);
  gfxtest::RecordingImage cursor(32, 24);
  Graphics g(&screen);
  CursorImageDrawer drawer(&cursor);
  drawer.Draw(&g, 100, 50);
  ASSERT_EQ(screen.calls.size(), 1u);
  EXPECT_EQ(screen.calls[0], "Blt@84,38 src(0,0,32,24)");
  // An odd size: the centre rounds down.
  gfxtest::RecordingImage odd(5, 5);
  CursorImageDrawer oddDrawer(&odd);
  oddDrawer.Draw(&g, 10, 10);
  EXPECT_EQ(screen.calls.back(), "Blt@8,8 src(0,0,5,5)");
}

TEST(CursorImageDrawer, WithoutAnImageDrawsNothing) {
  gfxtest::RecordingImage screen(800, 600);
  Graphics g(&screen);
  CursorImageDrawer drawer(nullptr);
  drawer.Draw(&g, 100, 50);
  EXPECT_TRUE(screen.calls.empty());
}

}  // namespace

namespace {

// A drawer whose picture moves with time, as the application's step drives it.
class AnimatedDrawer : public Nimb::BaseCursorDrawer {
 public:
  void Update(float seconds) override { elapsed += seconds; }
  void Draw(Nimb::Graphics*, int, int) override {}
  float elapsed = 0;
};

TEST(CursorDrawer, UpdateReachesTheDrawerThroughTheBase) {
  auto animated = std::make_shared<AnimatedDrawer>();
  Nimb::CursorDrawerRef held = animated;
  held->Update(0.032f);
  held->Update(0.032f);
  EXPECT_FLOAT_EQ(animated->elapsed, 0.064f);
  // The image drawer has no animation: its update changes nothing it draws.
  gfxtest::RecordingImage screen(100, 100), cursor(4, 4);
  Nimb::Graphics g(&screen);
  Nimb::CursorImageDrawer still(&cursor);
  still.Update(1.0f);
  still.Draw(&g, 10, 10);
  ASSERT_EQ(screen.calls.size(), 1u);
  EXPECT_EQ(screen.calls[0], "Blt@8,8 src(0,0,4,4)");
}

}  // namespace
