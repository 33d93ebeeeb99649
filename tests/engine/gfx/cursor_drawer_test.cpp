// The cursor drawer puts the image's centre on the hot spot.
#include <gtest/gtest.h>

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
