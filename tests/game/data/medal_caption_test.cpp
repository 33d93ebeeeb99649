// A new medal's caption ("New medal!") is drawn over the screen that earned it, whose
// statistics bar stays in sight at the top: the caption stands wholly below the bar, never over
// its numbers.
#include <gtest/gtest.h>

#include <sstream>
#include <string>

#include "tests/game/data/GameDataKit.h"

namespace {

using gamedata::kData;

// "a; b" as two numbers; false when the text holds none.
bool pair_of(const std::string& text, int& a, int& b) {
  char sep = 0;
  return static_cast<bool>(std::istringstream(text) >> a >> sep >> b);
}

TEST(MedalCaption, StandsBelowTheStatisticsBar) {
  zorel::lumora::LumoraPropertyManager common;
  ASSERT_TRUE(common.load((kData / "xml" / "properties.xml").string()));
  const gamedata::LayoutAndTexts data;
  int bar_x = 0, bar_y = 0, bar_w = 0, bar_h = 0;
  ASSERT_TRUE(pair_of(data.layout_value("root/game_screen/item_stat", "position"), bar_x, bar_y));
  ASSERT_TRUE(pair_of(data.layout_value("root/game_screen/item_stat", "dimensions"), bar_w, bar_h));
  int x = 0, y = 0, w = 0, h = 0;
  const std::string caption = "root/screens/gain_medal_screen/header_text";
  ASSERT_TRUE(pair_of(gamedata::LayoutAndTexts::value(common, caption, "position"), x, y));
  ASSERT_TRUE(pair_of(gamedata::LayoutAndTexts::value(common, caption, "dimensions"), w, h));
  EXPECT_GE(y, bar_y + bar_h) << "the caption (" << x << ", " << y << ") " << w << " x " << h
                              << " reaches into the statistics bar, whose bottom is " << bar_y + bar_h;
  // And wholly inside the window.
  EXPECT_GE(x, 0);
  EXPECT_LE(x + w, 800);
  EXPECT_LE(y + h, 600);
}

}  // namespace
