// The tips' "Got it" reads on the paper balloon it stands on: its colour, and the colour under
// the pointer, keep a contrast of 4.5 or more against every row of the balloon's body (the
// balloon may be drawn upside down, so the word can stand at either end of it). The colours
// come from the game's own layout file, the paper from the picture the data build made.
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <memory>
#include <sstream>
#include <string>

#include "core/lumora/properties/LumoraPropertyManager.h"
#include "core/lumora/properties/Properties.h"
#include "core/lumora/properties/Property.h"
#include "engine/res/ImageLib.h"
#include "tests/game/support/Contrast.h"

namespace {

namespace fs = std::filesystem;

const fs::path kData = fs::path(GV_SOURCE_DIR) / "data";

// "r; g; b; a" as 0xFFRRGGBB; 0 when the value is missing.
uint32_t colour(const zorel::lumora::LumoraPropertyManager& layout, const std::string& record,
                const std::string& attribute) {
  const auto properties = layout.find_properties(record);
  if (!properties) return 0;
  const auto property = properties->find_property(attribute);
  if (!property) return 0;
  std::istringstream in(property->value());
  int r = 0, g = 0, b = 0;
  char separator = 0;
  if (!(in >> r >> separator >> g >> separator >> b)) return 0;
  return 0xFF000000u | (uint32_t(r) << 16) | (uint32_t(g) << 8) | uint32_t(b);
}

TEST(BalloonWords, GotItReadsOnEveryRowOfTheBalloonsPaper) {
  const fs::path balloon_file = kData / "data" / "skin" / "tutorial" / "baloon.png";
  if (!fs::exists(balloon_file)) GTEST_SKIP() << "the data pipeline has not made the pictures";
  zorel::lumora::LumoraPropertyManager layout;
  ASSERT_TRUE(layout.load((kData / "xml" / "properties_en.xml").string()));
  std::unique_ptr<Nimb::ImageLib::Image> balloon(Nimb::ImageLib::GetImage(balloon_file.string(), true));
  ASSERT_NE(balloon, nullptr);
  // The balloon is 260 x 160: a paper body over rows 0-139 with a 30-pixel rounded edge, its
  // tail below. Its middle column, from just inside the top edge to just above the tail.
  ASSERT_EQ(balloon->GetWidth(), 260);
  ASSERT_EQ(balloon->GetHeight(), 160);
  for (const char* look : {"normal_color", "active_color"}) {
    const uint32_t word = colour(layout, "root/button_styles/tutorial_close", look);
    ASSERT_NE(word, 0u) << look;
    for (int y = 10; y <= 135; y += 5) {
      const uint32_t paper = balloon->GetBits()[y * 260 + 130];
      EXPECT_GE(gametest::contrast_ratio(word, paper), 4.5) << look << " on row " << y;
    }
  }
}

}  // namespace
