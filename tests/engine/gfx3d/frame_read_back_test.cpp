// The 3-D path reads its picture back from the device into an engine image, top row first.
#include <gtest/gtest.h>

#include <memory>

#include "engine/gfx/D3DCheck.h"
#include "engine/gfx/D3DImage.h"
#include "engine/gfx/D3DInterface.h"
#include "engine/gfx/Graphics.h"
#include "engine/gfx/MemoryImage.h"
#include "platform/Device3D.h"

using namespace Nimb;

namespace {

TEST(FrameReadBack, ThePictureComesBackTopRowFirstAtTheTargetsSize) {
  D3DInterface d3d(platform::CreateDirect3D(platform::GLPath::EglSurfaceless));
  if (!d3d.Init(0, 8, 6, true)) GTEST_SKIP() << "no OpenGL context can be made here (EGL surfaceless)";
  ASSERT_EQ(d3d.GetDevice()->Clear(platform::kClearTarget, 0xFF000000, 0, 0), platform::kOk3D);
  D3DImage screen(nullptr, &d3d);
  screen.mWidth = 8;
  screen.mHeight = 6;
  {
    Graphics g(&screen);
    g.SetColor(Color(10, 20, 30));
    g.FillRect(2, 1, 3, 2);  // columns 2 to 4 of rows 1 and 2: turned over, it would be rows 3 and 4
  }
  MemoryImage picture;
  ASSERT_TRUE(d3d.ReadBackFrame(&picture));  // the rectangle, still held back, goes out first
  ASSERT_EQ(picture.mWidth, 8);
  ASSERT_EQ(picture.mHeight, 6);
  const uint32_t* bits = picture.GetBits();
  for (int y = 0; y < 6; ++y)
    for (int x = 0; x < 8; ++x) {
      const bool inside = x >= 2 && x <= 4 && y >= 1 && y <= 2;
      EXPECT_EQ(bits[y * 8 + x], inside ? 0xFF0A141Eu : 0xFF000000u) << x << "," << y;
    }
  ClearD3DErrorText();
}

TEST(FrameReadBack, WithoutADeviceNothingIsRead) {
  D3DInterface d3d(platform::CreateDirect3D(platform::GLPath::EglSurfaceless));
  MemoryImage picture;
  EXPECT_FALSE(d3d.ReadBackFrame(&picture));
  EXPECT_FALSE(d3d.ReadBackFrame(nullptr));
}

}  // namespace
