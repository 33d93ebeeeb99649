// The bouquet counter's backgrounds as the data pipeline makes them: the band just under the
// stats bar (the bar is 64 pixels tall at the top of the screen) down to the orders' caption
// holds the plain wall, so nothing of the background peeks out from under the bar.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include "engine/res/ImageLib.h"

namespace {

namespace fs = std::filesystem;

// The largest step of a colour channel between two neighbouring pixels in rows [top, bottom).
int largest_step(const Nimb::ImageLib::Image& picture, int top, int bottom) {
  const uint32_t* bits = picture.GetBits();
  const int width = picture.GetWidth();
  int largest = 0;
  for (int y = top; y < bottom; ++y)
    for (int x = 1; x < width; ++x)
      for (int shift = 0; shift < 32; shift += 8) {
        const int a = static_cast<int>((bits[y * width + x - 1] >> shift) & 0xFF);
        const int b = static_cast<int>((bits[y * width + x] >> shift) & 0xFF);
        largest = std::max(largest, std::abs(a - b));
      }
  return largest;
}

TEST(BouquetBackdrop, TheWallUnderTheStatsBarIsPlain) {
  const fs::path data = fs::path(GV_SOURCE_DIR) / "data";
  for (const char* name : {"bouquets_screen", "bouquets_screen_loc5"}) {
    SCOPED_TRACE(name);
    const fs::path file = data / "data" / "skin" / name / "background.png";
    if (!fs::exists(file)) GTEST_SKIP() << "the skin pictures are not made yet: build the gamedata target";
    std::unique_ptr<Nimb::ImageLib::Image> picture(Nimb::ImageLib::GetImage(file.string(), true));
    ASSERT_TRUE(picture);
    ASSERT_EQ(picture->GetWidth(), 800);
    // From the bar's lower edge to the orders' caption (y 96): a smooth gradient changes by a
    // unit or two from one pixel to the next, a picture's edge by far more.
    EXPECT_LE(largest_step(*picture, 64, 96), 3);
  }
}

}  // namespace
