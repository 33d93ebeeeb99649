// The names of the shop's well entry by level: the document attributes of the well and its
// pail, the mark that allows the next well and the buy label, at level 0, around it and above.
#include <gtest/gtest.h>

#include <string>

#include "game/shop/WellNames.h"

using namespace zorel::green_vale;

namespace {

TEST(WellNames, ByLevelAndWhetherTheNextMayBeBought) {
  struct Case {
    int level;
    bool next;
    const char* well;
    const char* pail;
    const char* mark;
    const char* label;
  };
  const Case cases[] = {
      {-1, true, "well", "pail", "shop_well", "root/button/buy_well_0/@label"},
      {0, true, "well", "pail", "shop_well", "root/button/buy_well_1/@label"},
      {0, false, "well", "pail", "shop_well", "root/button/buy_well_1/@label"},
      {1, true, "well_2", "pail_2", "shop_well_2", "root/button/buy_well_2/@label"},
      {1, false, "well_1", "pail_1", "shop_well_2", "root/button/buy_well_2/@label"},
      {2, true, "well_3", "pail_3", "shop_well_3", "root/button/buy_well_3/@label"},
      {2, false, "well_2", "pail_2", "shop_well_3", "root/button/buy_well_3/@label"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.level) + (c.next ? " next" : " held"));
    EXPECT_EQ(well_attribute_name(c.level, c.next), c.well);
    EXPECT_EQ(pail_attribute_name(c.level, c.next), c.pail);
    EXPECT_EQ(next_well_mark(c.level), c.mark);
    EXPECT_EQ(buy_well_label(c.level), c.label);
  }
}

}  // namespace
