// Difficulty multipliers, new-game constants and weather factors: defaults, values from the
// property tree, and values that follow edits of the tree.
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "game/farm/CommonParam.h"
#include "game/state/DifficultParams.h"
#include "game/state/WhetherTable.h"
#include "tests/game/farm/FarmTestKit.h"

using namespace zorel::green_vale;

namespace {

// Only 0 and 1 have names; every larger value tried, up to the largest 32-bit one, falls back to
// "unknown".
TEST(DifficultParams, NamesOfTheDifficulties) {
  EXPECT_STREQ(difficulty_name(0), "casual");
  EXPECT_STREQ(difficulty_name(1), "hardcore");
  EXPECT_STREQ(difficulty_name(2), "unknown");
  EXPECT_STREQ(difficulty_name(0xFFFFFFFFu), "unknown");
}

TEST(DifficultParams, WithoutATreeEveryMultiplierIsOne) {
  // The parameters are never handed the tree, so it has to be set up before they are made.
  farmtest::CommonTree tree;
  DifficultParams params;
  for (unsigned d : {0u, 1u, 2u}) {
    // Difficulty 2 has no name of its own, yet it is stored as given, not clamped, and its
    // multipliers are 1.
    params.set_difficulty(d);
    EXPECT_EQ(params.get_difficulty(), d);
    EXPECT_FLOAT_EQ(params.get_buy_price_k(), 1.0f);
    EXPECT_FLOAT_EQ(params.get_sell_price_k(), 1.0f);
    EXPECT_FLOAT_EQ(params.get_bug_life_k(), 1.0f);
    EXPECT_FLOAT_EQ(params.get_pour_count_k(), 1.0f);
    EXPECT_FLOAT_EQ(params.get_exp_k(), 1.0f);
  }
  // Missing values are created with their defaults.
  EXPECT_EQ(tree.value("root/difficult/dif_1_hardcore", "exp_k"), "1");
}

// Each node under "difficult" is one column, and the getters read the column of the selected
// difficulty, which is 0 until set_difficulty() is called.
TEST(DifficultParams, TheSelectedColumnAnswersAndFollowsEdits) {
  farmtest::CommonTree tree(
      "<difficult><dif_0_casual buy_price=\"0.5\" sell_price=\"2\" bug_life=\"0.75\" pour_count=\"1.5\" exp_k=\"1.25\"/>"
      "<dif_1_hardcore buy_price=\"1.5\" sell_price=\"0.8\" bug_life=\"3\" pour_count=\"2\" exp_k=\"1.5\"/></difficult>");
  DifficultParams params;
  EXPECT_EQ(params.get_difficulty(), 0u);
  EXPECT_FLOAT_EQ(params.get_buy_price_k(), 0.5f);
  EXPECT_FLOAT_EQ(params.get_sell_price_k(), 2.0f);
  EXPECT_FLOAT_EQ(params.get_bug_life_k(), 0.75f);
  EXPECT_FLOAT_EQ(params.get_pour_count_k(), 1.5f);
  EXPECT_FLOAT_EQ(params.get_exp_k(), 1.25f);
  params.set_difficulty(1);
  EXPECT_FLOAT_EQ(params.get_buy_price_k(), 1.5f);
  EXPECT_FLOAT_EQ(params.get_sell_price_k(), 0.8f);
  EXPECT_FLOAT_EQ(params.get_bug_life_k(), 3.0f);
  EXPECT_FLOAT_EQ(params.get_pour_count_k(), 2.0f);
  EXPECT_FLOAT_EQ(params.get_exp_k(), 1.5f);
  // The edit shows through the same object, with no reload or new selection.
  tree.edit("root/difficult/dif_1_hardcore", "exp_k", "2.5");
  EXPECT_FLOAT_EQ(params.get_exp_k(), 2.5f);
  // Moving on to a difficulty without a column must give 1, not leave the hardcore values, such as
  // the 2.5 just edited, in place.
  params.set_difficulty(2);
  EXPECT_FLOAT_EQ(params.get_exp_k(), 1.0f);
  EXPECT_FLOAT_EQ(params.get_buy_price_k(), 1.0f);
}

// make_current() takes a plain pointer and does not extend the object's life.
TEST(DifficultParams, TheCurrentInstanceIsTheOneMadeCurrent) {
  farmtest::CommonTree tree;
  EXPECT_EQ(DifficultParams::current(), nullptr);
  {
    DifficultParams params;
    DifficultParams::make_current(&params);
    EXPECT_EQ(DifficultParams::current(), &params);
  }
  // Nothing but the end of params happened in between, so its destruction is what resets the
  // pointer; otherwise it would dangle.
  EXPECT_EQ(DifficultParams::current(), nullptr);
}

// The fallbacks differ by value: no gold, but 5 units of water and a bouquet factor of 1.3.
TEST(CommonParam, DefaultsWithoutACommonNode) {
  farmtest::CommonTree tree;
  CommonParam params;
  EXPECT_EQ(params.get_gold_at_start(), 0);
  EXPECT_EQ(params.get_water_at_start(), 5);
  EXPECT_FLOAT_EQ(params.get_bouquet_price_k(), 1.3f);
  EXPECT_TRUE(params.get_vegetations_at_start().empty());
}

// Each name loses the spaces and tabs around it. A semicolon closes a name even if it is empty, so
// "a;;b" gives three names and ";" one empty name. A blank tail after the last semicolon adds
// nothing, yet text of blanks alone still counts as one empty name.
TEST(CommonParam, StartPlantsAreSplitAtSemicolons) {
  struct Case {
    const char* text;
    std::vector<std::string> names;
  } cases[] = {
      {" romashka ; tulip;\trose ;", {"romashka", "tulip", "rose"}},
      {"", {}},
      {";", {""}},
      {"a;;b", {"a", "", "b"}},
      {";a", {"", "a"}},
      {"a;  ", {"a"}},
      {"   ", {""}},
  };
  for (const Case& c : cases) {
    // A fresh tree and fresh parameters for each case keep one case's names out of the next.
    farmtest::CommonTree tree(std::string("<common vegetations_at_start=\"") + c.text + "\"/>");
    CommonParam params;
    EXPECT_EQ(params.get_vegetations_at_start(), c.names) << "'" << c.text << "'";
  }
}

TEST(CommonParam, ValuesFollowEditsUntilReleased) {
  farmtest::CommonTree tree(
      "<common gold_at_start=\"100\" water_at_start=\"3\" bouquet_price_k=\"2\" vegetations_at_start=\"a;b\"/>");
  CommonParam params;
  EXPECT_EQ(params.get_gold_at_start(), 100);
  EXPECT_EQ(params.get_water_at_start(), 3);
  EXPECT_FLOAT_EQ(params.get_bouquet_price_k(), 2.0f);
  EXPECT_EQ(params.get_vegetations_at_start(), (std::vector<std::string>{"a", "b"}));
  tree.edit("root/common", "gold_at_start", "250");
  // The list is rebuilt from the new text, not added to: "a;b" followed by "c" leaves only "c".
  tree.edit("root/common", "vegetations_at_start", "c");
  EXPECT_EQ(params.get_gold_at_start(), 250);
  EXPECT_EQ(params.get_vegetations_at_start(), (std::vector<std::string>{"c"}));
  // After release() the object no longer follows the tree but keeps its last values, so gold stays
  // 250 although the tree then says 1.
  params.release();
  tree.edit("root/common", "gold_at_start", "1");
  EXPECT_EQ(params.get_gold_at_start(), 250);
}

TEST(WhetherTable, WithoutConfigurationEveryFactorIsOne) {
  farmtest::CommonTree tree;
  WhetherTable table;
  for (int w = 0; w < 3; ++w) {
    EXPECT_FLOAT_EQ(table.product_k(w), 1.0f);
    EXPECT_FLOAT_EQ(table.hungry_k(w), 1.0f);
    EXPECT_FLOAT_EQ(table.bug_arrive_k(w), 1.0f);
  }
}

// The nodes are matched by name, not by their order in the text: 0 is normal, 1 is sun and 2 is
// rain. An attribute left out, such as bug_arrive for sun, counts as 1.
TEST(WhetherTable, EachWeatherReadsItsOwnNodeAndFollowsEdits) {
  farmtest::CommonTree tree(
      "<common><whether><rain product=\"0.5\" hungry=\"2\" bug_arrive=\"1.5\"/>"
      "<sun product=\"0.8\" hungry=\"0.6\"/><normal bug_arrive=\"0.9\"/></whether></common>");
  WhetherTable table;
  EXPECT_FLOAT_EQ(table.product_k(2), 0.5f);
  EXPECT_FLOAT_EQ(table.hungry_k(2), 2.0f);
  EXPECT_FLOAT_EQ(table.bug_arrive_k(2), 1.5f);
  EXPECT_FLOAT_EQ(table.product_k(1), 0.8f);
  EXPECT_FLOAT_EQ(table.hungry_k(1), 0.6f);
  EXPECT_FLOAT_EQ(table.bug_arrive_k(1), 1.0f);
  EXPECT_FLOAT_EQ(table.product_k(0), 1.0f);
  EXPECT_FLOAT_EQ(table.bug_arrive_k(0), 0.9f);
  // Only the sun entry changes; rain keeps its 0.5.
  tree.edit("root/common/whether/sun", "product", "0.25");
  EXPECT_FLOAT_EQ(table.product_k(1), 0.25f);
  EXPECT_FLOAT_EQ(table.product_k(2), 0.5f);
  // The same address twice shows that factors() returns a reference to a table it keeps, not a new
  // one for each call.
  EXPECT_EQ(&table.factors("hungry"), &table.factors("hungry"));
  EXPECT_FLOAT_EQ(table.factors("bug_arrive")[2], 1.5f);
}

// factors() takes the kind of factor, so "rain", which names a weather, is refused.
TEST(WhetherTable, BadNamesAndWeathersThrow) {
  farmtest::CommonTree tree;
  WhetherTable table;
  // Caught by hand because the message is compared too; FAIL() covers the case where nothing is
  // thrown.
  try {
    table.factors("rain");
    FAIL() << "no exception";
  } catch (const std::invalid_argument& e) {
    EXPECT_STREQ(e.what(), "Unknown whether k type");
  }
  // Valid weathers run from 0 to 2. An index just outside either end must throw, not read beside
  // the table, while 2 works even with no configuration.
  EXPECT_THROW(table.product_k(3), std::out_of_range);
  EXPECT_THROW(table.hungry_k(-1), std::out_of_range);
  EXPECT_NO_THROW(table.bug_arrive_k(2));
}

}  // namespace
