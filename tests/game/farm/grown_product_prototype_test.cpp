// A plant's first product of a name registers it as the prototype of that name with the
// game's services (once: a name already known is left as it is).
#include <gtest/gtest.h>

#include "tests/game/farm/PlantTestKit.h"

namespace {

using planttest::PlantWorld;

TEST(GrownProductPrototype, TheFirstProductOfANameRegistersIt) {
  PlantWorld w;
  auto plant = w.plant("tk", w.ridge_at(300, 200));
  EXPECT_FALSE(w.services.has_item(*w.game, "p_tk_1"));
  plant->products().add_product("p_tk_1");
  ASSERT_TRUE(w.services.has_item(*w.game, "p_tk_1"));
  EXPECT_EQ(w.services.prototypes["p_tk_1"], "product");
}

TEST(GrownProductPrototype, AKnownNameKeepsItsPrototype) {
  PlantWorld w;
  w.services.prototypes["p_tk_1"] = "plant";
  auto plant = w.plant("tk", w.ridge_at(300, 200));
  plant->products().add_product("p_tk_1");
  EXPECT_EQ(w.services.prototypes["p_tk_1"], "plant");
}

}  // namespace
