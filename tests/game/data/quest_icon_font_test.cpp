// The quest button's icon font made by the data pipeline: "q" draws the journal's scroll and
// "w" its lit blink picture, each a 24 by 24 icon standing on the baseline like a capital;
// characters it does not hold draw nothing; the quest button style's font id names it.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "engine/gfx/Graphics.h"
#include "engine/gfx/ImageFont.h"
#include "engine/gfx/MemoryImage.h"
#include "tests/engine/gfx/FontTestSupport.h"

namespace {

namespace fs = std::filesystem;

const fs::path kFonts = fs::path(GV_SOURCE_DIR) / "data" / "data" / "fonts";
constexpr int kIcon = 24;
constexpr uint32_t kGrey = 0xFF808080;

struct QuestIcons : ::testing::Test {
  fonttest::TestHost host;
  std::unique_ptr<Nimb::ImageFont> font;

  void SetUp() override {
    if (!fs::exists(kFonts / "quest_icons.txt")) GTEST_SKIP() << "the data pipeline has not made the fonts";
    font = std::make_unique<Nimb::ImageFont>(&host, (kFonts / "quest_icons.txt").string());
    ASSERT_TRUE(font->IsLoaded()) << (host.popups.empty() ? "" : host.popups[0]);
  }
  // The text drawn on a grey 40 by 40 canvas with its baseline at (8, 32).
  std::vector<uint32_t> drawn(const std::wstring& text) {
    Nimb::MemoryImage canvas;
    canvas.Create(40, 40);
    uint32_t* bits = canvas.GetBits();
    std::fill(bits, bits + 40 * 40, kGrey);
    canvas.BitsChanged();
    Nimb::Graphics g(&canvas);
    g.SetFont(font.get());
    g.SetColor(Nimb::Color(255, 255, 255));
    g.DrawString(text, 8, 32);
    return std::vector<uint32_t>(canvas.GetBits(), canvas.GetBits() + 40 * 40);
  }
};

TEST_F(QuestIcons, BothIconsAreWholeCellsOnTheBaseline) {
  EXPECT_EQ(font->GetAscent(), kIcon);
  EXPECT_EQ(font->GetHeight(), kIcon);
  EXPECT_EQ(font->CharWidth(L'q'), kIcon);
  EXPECT_EQ(font->CharWidth(L'w'), kIcon);
  EXPECT_EQ(font->StringWidth(L"qw"), 2 * kIcon);
}

// Each icon covers its cell, from x 8 to 31 and from y 8 (baseline 32 less the ascent) to
// 31, and nothing outside it; the blink picture differs from the resting one.
TEST_F(QuestIcons, IconsDrawInsideTheirCellAndDiffer) {
  const std::vector<uint32_t> q = drawn(L"q"), w = drawn(L"w");
  for (const std::vector<uint32_t>* icon : {&q, &w}) {
    int inside = 0, outside = 0;
    for (int y = 0; y < 40; ++y)
      for (int x = 0; x < 40; ++x) {
        const bool changed = (*icon)[y * 40 + x] != kGrey;
        const bool in_cell = x >= 8 && x < 8 + kIcon && y >= 8 && y < 8 + kIcon;
        (in_cell ? inside : outside) += changed;
      }
    EXPECT_GT(inside, kIcon * kIcon / 3);  // a scroll, not a speck
    EXPECT_EQ(outside, 0);
  }
  int differing = 0;
  for (size_t i = 0; i < q.size(); ++i) differing += q[i] != w[i];
  EXPECT_GT(differing, 40);
}

TEST_F(QuestIcons, LettersItDoesNotHoldDrawNothing) {
  EXPECT_EQ(font->CharWidth(L'a'), 0);
  const std::vector<uint32_t> a = drawn(L"a");
  for (uint32_t pixel : a) ASSERT_EQ(pixel, kGrey);
}

TEST(QuestIconManifest, TheQuestButtonStyleDrawsWithTheIconFont) {
  std::ifstream manifest(fs::path(GV_SOURCE_DIR) / "data" / "xml" / "resource.xml");
  std::stringstream text;
  text << manifest.rdbuf();
  EXPECT_NE(text.str().find("<Font id=\"root/button_styles/quest_small/font\" path=\"data/fonts/quest_icons.txt\" />"),
            std::string::npos);
}

}  // namespace
