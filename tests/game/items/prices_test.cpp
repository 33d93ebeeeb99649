// The price rule: base price times the skill factor times the difficulty's multiplier, then
// + 0.5 truncated; worked out by hand from the rule.
#include <gtest/gtest.h>

#include <string>

#include "core/lumora/xml/Document.h"
#include "game/state/DifficultParams.h"
#include "game/items/ItemPrices.h"
#include "game/progress/CharacterSkills.h"
#include "tests/core/support/CoreTestEnv.h"
#include "tests/game/farm/FarmTestKit.h"
#include "tests/game/items/ItemsTestKit.h"

using namespace zorel::green_vale;

namespace {

// A skill table whose "buy_goods" and "sell_goods" factors are moved by the given amounts
// (buy_goods moves down when raised).
struct Skills {
  coretest::TempFolder folder;
  zorel::lumora::xml::Document document;
  std::unique_ptr<CharacterSkills> skills;
  Skills(float buy_down, float sell_up) {
    std::string path = folder / "skills.xml";
    coretest::write_file(path, "<?xml version=\"1.0\" encoding=\"windows-1251\"?>\n<character><skills/>"
                               "<skill_limits buy_goods=\"0.9\" sell_goods=\"5\"/></character>\n");
    EXPECT_TRUE(document.load(path));
    skills = std::make_unique<CharacterSkills>(document);
    if (buy_down != 0) skills->raise("buy_goods", buy_down);
    if (sell_up != 0) skills->raise("sell_goods", sell_up);
  }
};

// The difficulty in force, with the given multipliers for the casual level.
struct Difficulty {
  farmtest::CommonTree tree;
  DifficultParams params;
  Difficulty(const std::string& buy, const std::string& sell)
      : tree("<difficult><dif_0_casual buy_price=\"" + buy + "\" sell_price=\"" + sell + "\"/></difficult>") {
    DifficultParams::make_current(&params);
  }
  ~Difficulty() { DifficultParams::make_current(nullptr); }
};

TEST(ItemPrices, TheRuleRoundsHalvesUp) {
  struct Case {
    int base;
    float buy_down;  // buy factor = 1 - buy_down
    const char* k;
    int price;
  } cases[] = {
      {10, 0, "1", 10},     {10, 0, "1.25", 13}, {10, 0, "1.24", 12}, {10, 0, "1.26", 13},
      {10, 0, "0.75", 8},   {10, 0, "0.74", 7},  {3, 0.5f, "1", 2},   {0, 0.5f, "3", 0},
      {1, 0, "0.5", 1},     {1, 0, "0.49", 0},   {7, 0.75f, "2", 4},
  };
  for (const Case& c : cases) {
    Difficulty difficulty(c.k, "1");
    Skills skills(c.buy_down, 0);
    itemstest::TestItem priced("x", "product", "", c.base, 0);
    EXPECT_EQ(get_buy_price(priced, *skills.skills), c.price) << c.base << " x" << c.k;
    EXPECT_EQ(get_buy_price(c.base, *skills.skills), c.price) << "a bare base price " << c.base << " x" << c.k;
    EXPECT_EQ(get_sell_price(priced, *skills.skills), 0);
  }
}

TEST(ItemPrices, SellingUsesItsOwnFactorAndMultiplier) {
  Difficulty difficulty("3", "0.75");
  Skills skills(0.5f, 1.0f);  // buy factor 0.5, sell factor 2
  itemstest::TestItem priced("x", "product", "", 10, 5);
  EXPECT_EQ(get_buy_price(priced, *skills.skills), 15);  // 0.5 x 10 x 3
  EXPECT_EQ(get_sell_price(priced, *skills.skills), 8);  // 2 x 5 x 0.75 = 7.5
}

TEST(ItemPrices, WithoutADifficultyInForceTheMultiplierIsOne) {
  ASSERT_EQ(DifficultParams::current(), nullptr);
  Skills skills(0, 0);
  itemstest::TestItem priced("x", "product", "", 12, 9);
  EXPECT_EQ(get_buy_price(priced, *skills.skills), 12);
  EXPECT_EQ(get_sell_price(priced, *skills.skills), 9);
}

}  // namespace
