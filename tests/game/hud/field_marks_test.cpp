// Grandma's apple tree on "location_1", with the game's own data: the field shows the picture
// of the highest tree mark held, and the developer key T climbs the marks.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>

#include "core/lumora/config/Config.h"
#include "core/lumora/config/ConfigKeys.h"
#include "core/lumora/gui/Events.h"
#include "core/lumora/gui/Input.h"
#include "game/day/FarmDayControls.h"
#include "game/farm/MarksObstacleObject.h"
#include "game/hud/FieldControl.h"
#include "tests/game/hud/FarmHudKit.h"

namespace field_marks_test {

namespace {

namespace gv = zorel::green_vale;

void set_cheats(bool on) {
  zorel::lumora::Config::app().set("debug/@cheats_enabled", on);
  zorel::lumora::config_keys::cheats_enabled.sync();
}

struct Marks : ::testing::Test {
  hudfarm::FarmDay day;
  zorel::lumora::Input input;
  ~Marks() override { set_cheats(false); }
  void press_t() {
    zorel::lumora::KeyPressEvent t(input, 84, false);
    gv::FarmDayControls::of(*day.farm)->field().process_event(t);
  }
};

}  // namespace

// The farm lists the tree's entries no_tree, treemark_1 .. treemark_6 (indexes 0 to 6); with
// treemark_1 the old bare tree stands, each T shows the next picture from the next frame on,
// and past treemark_6 nothing changes.
TEST_F(Marks, GrandmasTreeFollowsTheTreeMarks) {
  const auto& entries = day.farm->marks_obstacle().entries();
  ASSERT_EQ(entries.size(), 7u);
  EXPECT_EQ(entries[0].mark, "no_tree");
  EXPECT_EQ(entries[6].mark, "treemark_6");
  EXPECT_EQ(entries[2].image, "data/game/marks/apple_tree_2");
  day.game->set_mark("treemark_1");
  gv::FarmDayControls::attach(*day.farm, &day.root);
  day.farm->update(0.032f);
  EXPECT_EQ(day.farm->marks_obstacle().current(), 1);
  set_cheats(true);
  for (int step = 2; step <= 7; ++step) {
    press_t();
    day.farm->update(0.032f);
    EXPECT_EQ(day.farm->marks_obstacle().current(), std::min(step, 6)) << step;
  }
  EXPECT_NE(day.farm->marks_obstacle().image(), nullptr);
}

}  // namespace field_marks_test
