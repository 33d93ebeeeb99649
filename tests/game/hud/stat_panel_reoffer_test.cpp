// The statistics panel's developer key R over the farm of "location_1" and Dewmoor's own
// quests: it offers the town's talks again, and only while cheats are on.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "core/lumora/config/Config.h"
#include "core/lumora/config/ConfigKeys.h"
#include "core/lumora/gui/Events.h"
#include "core/lumora/gui/Input.h"
#include "core/lumora/quests/Quest.h"
#include "core/lumora/quests/QuestBook.h"
#include "game/hud/ItemStatControl.h"
#include "game/quests/QuestManager.h"
#include "game/state/GameServices.h"
#include "game/towns/Town.h"
#include "game/towns/TownServices.h"
#include "game/session/GameRoot.h"
#include "tests/game/hud/FarmHudKit.h"

namespace stat_panel_reoffer_test {

namespace {

namespace gv = zorel::green_vale;

void set_cheats(bool on) {
  zorel::lumora::Config::app().set("debug/@cheats_enabled", on);
  zorel::lumora::config_keys::cheats_enabled.sync();
}

// The farm services of the heads-up tests with real towns read from the data folder.
class RealTowns : public hudfarm::LocationFarms {
 public:
  std::shared_ptr<gv::SimpleTown> make_town(gv::Game& game, const std::string& name) override {
    return gv::make_town(game, name);
  }
};

struct Reoffer : ::testing::Test {
  RealTowns towns;  // outlives the game made over it
  hudfarm::FarmDay day;
  zorel::lumora::Input input;
  std::unique_ptr<gv::ItemStatControl> panel;

  Reoffer() {
    day.farm.reset();
    day.game.reset();
    gv::GameServices::install(&towns);
    day.game = std::make_unique<gv::GameRoot>();
    day.game->set_location("location_1");
    day.farm = day.game->get_current_farm();
    panel = std::make_unique<gv::ItemStatControl>(&day.root, day.game.get());
  }
  ~Reoffer() override {
    panel.reset();
    set_cheats(false);
  }
  gv::SimpleTown& town() { return *day.game->get_current_town(); }
  void press_r() {
    zorel::lumora::KeyPressEvent r(input, 82, false);
    panel->process_event(r);
  }
};

}  // namespace

// Grandma Tilda offers her welcome; with R a talk taken out of the offer is enabled again,
// the book leaves its group and the holder leaves the active list (the quests' next change
// of group offers her talks anew).
TEST_F(Reoffer, RTurnsTheTownsTalksOnAgain) {
  gv::QuestManager& manager = town().quest_manager();
  manager.update_quests();
  ASSERT_EQ(manager.active_holders().count("tilda"), 1u);
  auto intro = town().quests().find_quest("q1_welcome")->find_sub_quest("intro");
  ASSERT_TRUE(intro);
  intro->set_enabled(false);
  town().quests().set_current_group("tilda");

  press_r();  // cheats off: nothing changes
  EXPECT_FALSE(intro->is_enabled());
  EXPECT_EQ(town().quests().current_group(), "tilda");

  set_cheats(true);
  press_r();
  EXPECT_TRUE(intro->is_enabled());
  EXPECT_EQ(town().quests().current_group(), "");
  EXPECT_EQ(manager.active_holders().count("tilda"), 0u);
}

}  // namespace stat_panel_reoffer_test
