#pragma once
// A farm day of the game's own data with its shop's host, drawn in software into an 800 x 600
// frame, and the frame written as PNG for a person to look at (GV_PICTURES names the folder
// that keeps them; the test's temporary folder otherwise).
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "core/lumora/gui/gui_test_util.h"
#include "core/lumora/screens/LumoraScreenSystem.h"
#include "engine/gfx/MemoryImage.h"
#include "engine/res/ImageLib.h"
#include "tests/game/hud/FarmHudKit.h"
#include "tests/game/shop/ShopTestKit.h"

namespace shoptest {

inline void write_png(Nimb::MemoryImage& frame, const std::string& name) {
  const char* keep = std::getenv("GV_PICTURES");
  const std::string out = (keep ? std::string(keep) + "/" : ::testing::TempDir()) + name;
  Nimb::ImageLib::Image file(frame.mWidth, frame.mHeight);
  std::transform(frame.GetBits(), frame.GetBits() + frame.mWidth * frame.mHeight, file.GetBits(),
                 [](uint32_t p) { return p | 0xFF000000u; });
  EXPECT_TRUE(Nimb::ImageLib::WritePNGImage(out, &file));
  std::printf("picture: %s\n", out.c_str());
}

inline uint32_t frame_pixel(Nimb::MemoryImage& image, int x, int y) { return image.GetBits()[y * image.mWidth + x]; }

struct FramedFarmDay : ::testing::Test {
  gui_test::QuietApp app;
  Nimb::WidgetManager manager{&app};
  zorel::lumora::ScreenSystem system{&manager};
  hudfarm::FarmDay day;
  RecordingHost host{system};
  Nimb::MemoryImage frame;

  FramedFarmDay() { frame.Create(800, 600); }
};

}  // namespace shoptest
