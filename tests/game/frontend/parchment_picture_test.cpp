// The parchment under every talk and message box is plain paper: the speaker's picture, the
// question and the answer buttons stand on it anywhere, so nothing may be drawn on it. Its
// paper is one soft gradient (light at the top left, about 90 levels at most from top to bottom
// over 420 pixels), so across its face no pixel differs from its neighbours by more than a
// few levels; a picture on it would show as an edge.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <memory>

#include "engine/gfx/MemoryImage.h"
#include "tests/game/support/DiskImageHost.h"

namespace {

namespace fs = std::filesystem;

int channel_step(uint32_t a, uint32_t b) {
  int most = 0;
  for (int shift : {0, 8, 16, 24}) most = std::max(most, std::abs(static_cast<int>((a >> shift) & 0xFF) - static_cast<int>((b >> shift) & 0xFF)));
  return most;
}

TEST(ParchmentPicture, ItsFaceIsPlainPaperWithNoPictureOnIt) {
  const fs::path file = fs::path(GV_SOURCE_DIR) / "data" / "data" / "main_menu" / "dialog_roll.png";
  if (!fs::exists(file)) GTEST_SKIP() << "the data pipeline has not made the pictures";
  std::unique_ptr<Nimb::MemoryImage> roll(gametest::DiskImageHost().GetImage(file.string(), true));
  ASSERT_TRUE(roll);
  ASSERT_EQ(roll->GetWidth(), 640);
  ASSERT_EQ(roll->GetHeight(), 420);
  const uint32_t* bits = roll->GetBits();
  // The face inside the rounded corners (radius 40) and under the sheen along the top.
  int edges = 0;
  for (int y = 30; y < 380; ++y)
    for (int x = 40; x < 600; ++x) {
      const uint32_t here = bits[y * 640 + x];
      ASSERT_EQ(here >> 24, 0xFFu) << "the paper is opaque at " << x << "," << y;
      if (channel_step(here, bits[y * 640 + x + 1]) > 3 || channel_step(here, bits[(y + 1) * 640 + x]) > 3) {
        ADD_FAILURE_AT(__FILE__, __LINE__) << "an edge on the paper at " << x << "," << y;
        if (++edges == 5) return;
      }
    }
}

}  // namespace
