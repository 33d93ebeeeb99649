// A product as an item: its kind's configuration, its node data, its run-time state and what
// a copy keeps.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/farm/Product.h"
#include "tests/game/items/ItemDataKit.h"

using namespace zorel::green_vale;
using zorel::math::Point2I;

namespace {

TEST(ProductItem, AKindWithoutConfigurationHasTheDefaults) {
  // The tree is never handed to the product, which finds its configuration through shared state.
  // Declaring the tree first puts it in place before the product looks anything up and destroys it
  // after the product.
  farmtest::CommonTree tree;
  Product product;
  product.set_name("p_nothing_1");
  EXPECT_STREQ(product.name(), "p_nothing_1");
  EXPECT_STREQ(product.kind(), "product");
  EXPECT_EQ(product.price(), 1);
  EXPECT_EQ(product.buy_price(), 1);
  EXPECT_EQ(product.sell_price(), 1);
  EXPECT_EQ(product.exp(), 1);
  EXPECT_TRUE(product.bonuses().empty());
  EXPECT_FALSE(product.is_shooting());
  EXPECT_EQ(product.sort_index(), 0);
  // With no node data for the name, the lookup falls back to 25, and the offset below falls back
  // to the origin.
  EXPECT_EQ(Product::info("p_nothing_1"), 25);
  EXPECT_EQ(Product::placement_offset("p_nothing_1"), Point2I(0, 0));
  EXPECT_TRUE(product.in_farm_inventory());
}

TEST(ProductItem, TakesItsKindsValuesAndNodeData) {
  // Two nodes share the name: the outer one holds the kind's values, such as price and exp, and
  // the inner one holds the offset and radius used for placement.
  farmtest::CommonTree tree(
      "<products><p_pear_1 price=\"9\" exp=\"4\" shooting=\"true\" orientation_min=\"-10\" orientation_max=\"12.5\""
      " orientation_to_zero=\"3\" sort_index=\"7\"><p_pear_1 offset=\"-16; -14\" radius=\"18\" /></p_pear_1>"
      "</products>");
  Product product;
  product.set_name("p_pear_1");
  EXPECT_EQ(product.price(), 9);
  EXPECT_EQ(product.exp(), 4);
  EXPECT_TRUE(product.is_shooting());
  EXPECT_FLOAT_EQ(product.orientation_min(), -10.0f);
  EXPECT_FLOAT_EQ(product.orientation_max(), 12.5f);
  EXPECT_FLOAT_EQ(product.orientation_to_zero(), 3.0f);
  EXPECT_EQ(product.sort_index(), 7);
  // Both calls give the inner node's radius, 18 here in place of the fallback 25.
  EXPECT_EQ(Product::info("p_pear_1"), 18);
  EXPECT_EQ(Product::radius("p_pear_1"), 18);
  EXPECT_EQ(Product::placement_offset("p_pear_1"), Point2I(-16, -14));
  // Only the text "true" makes a shooting product.
  tree.edit("root/products/p_pear_1", "shooting", "yes");
  // The name is not set again after the edit, so a flag cached by set_name without a refresh would
  // still read true here.
  EXPECT_FALSE(product.is_shooting());
  // A changed price reaches the product at once.
  tree.edit("root/products/p_pear_1", "price", "11");
  EXPECT_EQ(product.sell_price(), 11);
}

TEST(ProductItem, BonusNamesAreSplitAtSemicolons) {
  struct Case {
    const char* text;
    std::vector<std::string> names;
  } cases[] = {
      {"pour_all; add_water", {"pour_all", "add_water"}},
      {"", {}},
      {"new_product_all", {"new_product_all"}},
      {"add_water;add_water", {"add_water", "add_water"}},
  };
  // Each case builds its own tree and product, so no names carry over. The blank after a semicolon
  // is dropped, an empty text gives no names rather than one empty name, and a repeated name is
  // kept twice.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    farmtest::CommonTree tree(std::string("<products><p_bonus_1 bonuses=\"") + c.text + "\" /></products>");
    Product product;
    product.set_name("p_bonus_1");
    EXPECT_EQ(product.bonuses(), c.names);
  }
}

TEST(ProductItem, ACopyIsConfiguredAfreshWithoutTheRunTimeState) {
  farmtest::CommonTree tree("<products><p_fig_1 price=\"6\" /></products>");
  Product product;
  product.set_name("p_fig_1");
  product.set_gathered(true);
  product.set_position(Point2I(10, 20));
  product.set_bouquet_position(Point2I(1, 2));
  EXPECT_TRUE(product.is_targeted());
  EXPECT_TRUE(product.is_placed());
  EXPECT_EQ(product.offset(), Point2I(10, 20));
  // The clone comes back as a pointer to the item base. The static cast is unchecked, so it relies
  // on a product cloning itself as a Product.
  auto copy = std::static_pointer_cast<Product>(product.clone());
  EXPECT_NE(copy.get(), &product);
  EXPECT_STREQ(copy->name(), "p_fig_1");
  // The unconfigured price is 1, so 6 shows that the copy has found its kind's node.
  EXPECT_EQ(copy->price(), 6);
  EXPECT_FALSE(copy->is_gathered());
  EXPECT_FALSE(copy->is_placed());
  EXPECT_EQ(copy->bouquet_position(), Point2I(0, 0));
}

TEST(ProductItem, ANewNameClearsTheFlagsAndTakesTheNewKind) {
  farmtest::CommonTree tree("<products><p_a_1 price=\"2\" bonuses=\"pour_all\" /><p_b_1 price=\"3\" /></products>");
  Product product;
  product.set_name("p_a_1");
  product.set_gathered(true);
  // The same object is renamed on purpose: the first kind's price 2, its pour_all bonus and the
  // gathered flag must all be gone afterwards. The second kind has no bonuses attribute, so its
  // list must come out empty.
  product.set_name("p_b_1");
  EXPECT_FALSE(product.is_gathered());
  EXPECT_EQ(product.price(), 3);
  EXPECT_TRUE(product.bonuses().empty());
}

}  // namespace
