// The quest actions "store_state" and "restore_state" on a new game's farm of "location_1":
// what is stored comes back, a bed empty when the state was stored is emptied, and a second
// restore, with nothing stored any more, opens every farm and town and hires the helper.
#include <memory>
#include <string>
#include <vector>

#include "core/lumora/quests/QuestCall.h"
#include "game/farm/Ridge.h"
#include "game/farm/Vegetation.h"
#include "game/quests/QuestManager.h"
#include "game/state/GameServices.h"
#include "tests/game/hud/ProgramDayKit.h"

namespace {

namespace gv = zorel::green_vale;
using zorel::lumora::quests::QuestCall;

// The program's own services, so that plants and weapons are made by name as in play.
struct StoredStateTest : programday::ProgramDay {
  std::shared_ptr<gv::Farm> here;
  void SetUp() override {
    ProgramDay::SetUp();
    game->set_location("location_1");
    here = game->enter_farm();
  }
  void TearDown() override {
    here = nullptr;
    ProgramDay::TearDown();
  }
  gv::QuestManager& manager() { return game->get_town("location_1")->quest_manager(); }
  void plant_on(gv::Ridge& ridge) {
    auto plant = std::dynamic_pointer_cast<gv::Vegetation>(gv::GameServices::get().create_item(*game, "romashka"));
    ASSERT_TRUE(plant);
    game->add_item(plant);
    ridge.set_vegetation(plant);
    plant->set_ridge(&ridge);
  }
  // Which installed beds hold a plant, in the farm's order.
  std::vector<bool> planted() const {
    std::vector<bool> out;
    for (const auto& ridge : here->installed_ridges()) out.push_back(ridge->vegetation() != nullptr);
    return out;
  }
};

TEST_F(StoredStateTest, WhatWasStoredComesBackAndBedsEmptyThenAreEmptiedAgain) {
  game->set_money(500);
  ASSERT_GE(here->installed_ridges().size(), 2u);
  for (const auto& ridge : here->installed_ridges()) ridge->remove_vegetation();
  plant_on(*here->installed_ridges().front());  // one bed planted, the others empty
  const std::vector<bool> stored_beds = planted();
  const bool second_farm = game->is_farm_enabled("location_2");
  manager().do_action(QuestCall("store_state"));
  ASSERT_TRUE(manager().stored_state().has_state);

  // Play changes everything: money spent, the plants swapped to the other beds, a farm opened.
  game->set_money(3);
  for (const auto& ridge : here->installed_ridges()) {
    if (ridge->vegetation()) {
      ridge->remove_vegetation();
      continue;
    }
    plant_on(*ridge);
  }
  if (second_farm) {
    game->disable_farm("location_2");
  } else {
    game->enable_farm("location_2");
  }

  manager().do_action(QuestCall("restore_state"));
  EXPECT_FALSE(manager().stored_state().has_state);
  EXPECT_EQ(game->get_money(), 500);
  EXPECT_EQ(planted(), stored_beds);
  EXPECT_EQ(game->is_farm_enabled("location_2"), second_farm);
  for (const auto& ridge : here->installed_ridges()) {
    if (ridge->vegetation()) EXPECT_EQ(ridge->vegetation()->ridge(), ridge.get());
  }

  // Nothing is stored now: the second restore is the open set-up.
  game->set_helper(nullptr);
  manager().do_action(QuestCall("restore_state"));
  for (int i = 1; i <= 5; ++i) {
    const std::string location = "location_" + std::to_string(i);
    EXPECT_TRUE(game->is_farm_enabled(location)) << location;
    EXPECT_TRUE(game->is_town_enabled(location)) << location;
  }
  EXPECT_TRUE(game->get_helper());
  EXPECT_TRUE(here->can_buy_well());
}

}  // namespace
