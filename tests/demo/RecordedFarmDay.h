#pragma once
// The recorded farm day and what it came to, for its replays drawn in software (here) and
// through the 3-D device (gl/).
//
// A whole first farm day, recorded in a window by the game's own demo recording (every click
// went once through the engine's dispatch into the screens), replayed headless and
// fast-forwarded on the game's own data: the replay must come to what the recorded day came
// to, and to the same last picture, drawing in software and through the 3-D device alike.
//
// The recording: a new gardener on the farm of "location_1", one daisy planted; clicks over
// the daisy and its bed while the snails came; the day ran out and the end-of-day prompt
// showed, then the window was closed. The window at that moment showed Gold 60, Crates 0/24,
// Water 12/15, Day 1, the daisy eaten, the prompt "Back to the village" over the farm.
//
// The reference picture farm_day_1_end.png was written by the first replay, looked at and
// judged right against that window (the HUD figures above, the empty beds, the snails, the
// prompt) before it was committed. The last picture is the window's widgets drawn once more
// in software after the run, so both drawings must give it pixel for pixel.
#include <gtest/gtest.h>

#include <map>
#include <string>

#include "tests/demo/ReplayKit.h"

namespace farm_day {

inline const std::string kFolder = std::string(GV_SOURCE_DIR) + "/tests/demo/farm_day";

inline void expect_the_recorded_end(demo::Drawing drawing) {
  const demo::FarmDayEnd end = replaykit::replay(kFolder + "/farm_day_1.dmo", demo::DemoStart(), drawing);
  ASSERT_TRUE(end.reached);
  if (drawing == demo::Drawing::three_d && !end.three_d) GTEST_SKIP() << "no OpenGL context can be made here";
  EXPECT_EQ(end.three_d, drawing == demo::Drawing::three_d);
  EXPECT_EQ(end.day, 1);
  EXPECT_EQ(end.money, 60);  // nothing was sold: the gold of a new game
  EXPECT_EQ(end.experience, 0);  // not one snail was struck down
  EXPECT_EQ(end.level, 0);
  // No daisy gathered, nor is the eaten plant kept; twelve water of the fifteen the barrel
  // holds, and the sword every game begins with.
  const std::map<std::string, int> inventory = {{"farm/water/water", 12}, {"player/weapon/simple_sword", 1}};
  EXPECT_EQ(end.inventory, inventory);
  replaykit::expect_the_last_picture(end, kFolder + "/farm_day_1");
}

}  // namespace farm_day
