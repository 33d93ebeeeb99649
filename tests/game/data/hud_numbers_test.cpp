// The statistics bar's numbers (money or crystals, crates, water, day) read on the bar of every
// farm: the bar's picture under each number, on average, stands at a contrast of at least 3
// with the numbers' colour, the figure for large bold text (20 pixels). The cave's crystal bar
// was light blue under cream numbers (under 2.4).
#include <gtest/gtest.h>

#include <memory>
#include <sstream>
#include <string>

#include "engine/res/ImageLib.h"
#include "tests/game/data/GameDataKit.h"

namespace {

using gamedata::kData;

struct HudNumbers : ::testing::TestWithParam<const char*> {};

TEST_P(HudNumbers, EachNumberReadsOnTheBar) {
  const std::string bar = GetParam();
  std::unique_ptr<Nimb::ImageLib::Image> picture(Nimb::ImageLib::GetImage((kData / "data" / "skin" / (bar + ".png")).string(), true));
  if (!picture) GTEST_SKIP() << "the data pipeline has not made " << bar;
  const gamedata::LayoutAndTexts data;
  for (const char* number : {"money_count", "product_count", "water_count", "day_count"}) {
    SCOPED_TRACE(number);
    const std::string node = std::string("root/game_screen/item_stat/") + number;
    int x = 0, y = 0, r = 0, g = 0, b = 0;
    char sep = 0;
    std::istringstream(data.layout_value(node, "position")) >> x >> sep >> y;
    std::istringstream(data.layout_value(node, "color")) >> r >> sep >> g >> sep >> b;
    // The digits stand centred on the position's x, from its y down: 60 by 20 holds "3,462".
    double sum[3] = {0, 0, 0};
    int count = 0;
    for (int py = y; py < std::min(y + 20, picture->GetHeight()); ++py)
      for (int px = x - 30; px < x + 30; ++px, ++count) {
        const uint32_t p = picture->mBits[py * picture->GetWidth() + px];
        sum[0] += (p >> 16) & 0xFF;
        sum[1] += (p >> 8) & 0xFF;
        sum[2] += p & 0xFF;
      }
    ASSERT_GT(count, 0);
    const double under = gamedata::luminance(static_cast<int>(sum[0] / count), static_cast<int>(sum[1] / count),
                                             static_cast<int>(sum[2] / count));
    EXPECT_GE(gamedata::contrast(gamedata::luminance(r, g, b), under), 3.0) << bar << " at " << x << ", " << y;
  }
}

INSTANTIATE_TEST_SUITE_P(EveryBar, HudNumbers, ::testing::Values("stat_back", "stat_back_loc5"));

}  // namespace
