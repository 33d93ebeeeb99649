// The field's drawing order: ascending keys, equal keys in the order gathered.
#include <gtest/gtest.h>

#include <vector>

#include "game/items/VisualObject.h"

using namespace zorel::green_vale;

namespace {

// The key is fixed by the test and drawing does nothing, as only the order matters; animate is
// left to the base class.
struct Keyed : VisualObject {
  explicit Keyed(int key) : key(key) {}
  int draw_order() override { return key; }
  void draw(Nimb::Graphics*) override {}
  int key;
};

TEST(VisualObjects, SmallerKeysComeFirstAndEqualKeysKeepTheirOrder) {
  Keyed ridge(-10000), bug_a(300), plant(120), bug_b(300), helper(299), prize(300), owl(301);
  // The three objects with key 300 are gathered as bug_a, prize, bug_b and must come out that way,
  // between the helper at 299 and the owl at 301.
  std::vector<VisualObject*> gathered{&bug_a, &ridge, &prize, &plant, &owl, &bug_b, &helper};
  sort_for_drawing(gathered);
  EXPECT_EQ(gathered, (std::vector<VisualObject*>{&ridge, &plant, &helper, &bug_a, &prize, &bug_b, &owl}));
  std::vector<VisualObject*> none;
  sort_for_drawing(none);
  EXPECT_TRUE(none.empty());
}

TEST(VisualObjects, UpdatingDoesNothingUnlessAClassSaysSo) {
  Keyed still(5);
  // Called through the base type, as the field's code would hold it.
  VisualObject& object = still;
  object.animate(0.032f);
  EXPECT_EQ(object.draw_order(), 5);
}

}  // namespace
