// The interfaces of the game's later subsystems compile together, and the fully specified
// ones behave as their base answers say.
#include <gtest/gtest.h>

#include <memory>

#include "game/frontend/FrontEndScreens.h"
#include "game/hud/HudServices.h"
#include "game/items/InventoryItem.h"
#include "game/farm/Items.h"
#include "game/state/GameEventsListener.h"
#include "game/pests/Pests.h"
#include "game/items/VisualObject.h"
#include "game/quests/QuestServices.h"
#include "game/shop/ShopServices.h"
#include "game/towns/TownServices.h"

namespace green_vale = zorel::green_vale;

namespace {

// Overrides only what it must to be created, leaving use_kind, in_farm_inventory, counts_as_level
// and the removed mark to the base. Overriding one of those here would make the test below check
// this struct instead of the base.
struct PlainItem : green_vale::InventoryItem {
  int buy_price() const override { return 3; }
  int sell_price() const override { return 1; }
  const char* name() const override { return "plain"; }
  const char* kind() const override { return "plain"; }
  std::shared_ptr<zorel::lumora::AnimationSpot> create_icon() const override { return nullptr; }
  std::shared_ptr<green_vale::InventoryItem> clone() const override { return std::make_shared<PlainItem>(); }
};

TEST(Interfaces, TheItemBaseAnswersItsDefaults) {
  PlainItem item;
  EXPECT_EQ(item.use_kind(), nullptr);
  EXPECT_FALSE(item.in_farm_inventory());
  EXPECT_FALSE(item.counts_as_level());
  EXPECT_FALSE(item.is_removed());
  // The flag is read before and after the call, so a base that always answered one value would
  // fail one of the two checks.
  item.mark_removed();
  EXPECT_TRUE(item.is_removed());
}

struct CountingListener : green_vale::GameEventsListener {
  int days = 0;
  void on_day_start() override { ++days; }
};

TEST(Interfaces, AListenerOverridesOnlyWhatItNeeds) {
  CountingListener listener;
  // The calls go through a base reference, as a dispatcher would make them: on_update and
  // on_day_end land in the base bodies and must leave days alone, so only on_day_start brings it
  // to 1.
  green_vale::GameEventsListener& base = listener;
  base.on_update(0.1f);
  base.on_day_end();
  base.on_day_start();
  EXPECT_EQ(listener.days, 1);
}

}  // namespace
