#pragma once
// The recorded sessions and what each came to, for their replays drawn in software (here) and
// through the 3-D device (gl/).
//
// Sessions of the real program recorded in a window under a display server, input sent as a
// player's (the game's own demo recording took every click and key from the engine's
// dispatch), replayed headless and fast-forwarded: each must come to what its recording came
// to, and to the same last picture, drawing in software and through the 3-D device alike.
// The expected figures are the recording's own end (what its window showed when it was
// closed); each reference picture was written by a replay, looked at and judged right against
// that window before it was committed. The last picture is the window's widgets drawn once
// more in software after the run, so both drawings must give it pixel for pixel.
//
// front_end_first_day: the program from its logo in a fresh home; the name "robin" typed;
// Play; Relaxed; the four comics; Dewmoor on the map and its square's tip; Grandma Tilda's
// dialog to OK; "To the farm"; a daisy planted in the empty bed (15 gold); Start day with its
// tip; tips on: the first flower picked, the pest tip, a thirsty daisy watered, the tip of the
// plant Grandma watered; the snails (missed) ate both daisies and the day ended with its
// prompt, where the window was closed (the prompt now reads "Back to the shop", where it leads;
// the window showed the older "Back to the village"). The window: Gold 45, Crates 1/24, Water 11/15,
// Day 1, a little experience in the bar.
//
// town_visit: a new gardener with six daisies in the crates, on the map; Dewmoor; Grandma
// Tilda's quest dialog read to its end and taken (OK); "To the farm"; the products sold at the
// bouquet counter ("Sell", under the crates), two daisies one by one; Back to the farm shop;
// the game menu opened and left ("Back to game"). The window: Gold 62, Crates 4/24, Water
// 12/15, Day 1, the farm shop with the first bed's tip (the hedge and the trough, drawn in the
// shop since, were not in the window).
// Villages have no traders in the content, so a village's trade is its buying of products.
//
// late_day_location_5: a gardener far on (every village open, 2,500 crystals, 6,000
// experience) on the map; Glimmerdeep; the wizard's dialog taken (her welcome plants a crystal
// lotus); "To the farm"; a glowberry planted in the empty bed; Start day; every skill point
// learnt; a day against bats, spiders and scorpions (a lotus gathered, a scorpion struck, both
// plants eaten); the window was closed mid-day. The window: Crystals 2,528, Crates 1/30, Water
// 15/25, Day 1, level 14. The skills panel's Learn!/OK button has moved under its description
// since: the recording's thirteen clicks on it (one pointer move to it, at update 6979) were
// moved with it, from (600, 487) to the same spot of the button at (193, 485); nothing else.
// Long (some 25,000 updates): it runs where GV_LONG_DEMOS is set.
#include <gtest/gtest.h>

#include <cstdlib>
#include <map>
#include <string>

#include "tests/demo/ReplayKit.h"

namespace recorded {

inline const std::string kFolder = std::string(GV_SOURCE_DIR) + "/tests/demo/sessions";

struct Session {
  const char* name;
  demo::DemoStart start;
  bool long_run;
  int money, experience, level, day;
  std::map<std::string, int> inventory;
};

inline demo::DemoStart on_map(const char* location, bool late, int daisies) {
  demo::DemoStart start;
  start.at = demo::DemoStart::At::map;
  start.location = location;
  start.late_game = late;
  start.daisies = daisies;
  return start;
}

inline demo::DemoStart at_front_end() {
  demo::DemoStart start;
  start.at = demo::DemoStart::At::front_end;
  return start;
}

inline const Session kSessions[] = {
    {"front_end_first_day", at_front_end(), false, 45, 14, 0, 1,
     // The flower picked; both daisies eaten (none left in the farm's list); the barrels after
     // the one watering, as the window showed.
     {{"farm/product/p_romashka_1", 1}, {"farm/water/water", 11}, {"player/weapon/simple_sword", 1}}},
    {"town_visit", on_map("location_1", false, 6), false, 62, 0, 0, 0,
     // Two daisies of six sold at 1 each; the daisy seedling the new farm starts with.
     {{"farm/product/daisy", 4},
      {"farm/vegetation/romashka", 1},
      {"farm/water/water", 12},
      {"player/weapon/simple_sword", 1}}},
    {"late_day_location_5", on_map("location_5", true, 0), true, 2528, 6008, 13, 1,
     // 2,500 + 40 from the wizard's welcome - 12 for the glowberry; the lotus flower's 8
     // experience. Both plants stay on the farm's list though the pests ate them (the day did
     // not end).
     {{"farm/product/p_lotus_1", 1},
      {"farm/vegetation/glowberry", 1},
      {"farm/vegetation/lotus", 1},
      {"farm/water/water", 15},
      {"player/weapon/simple_sword", 1}}},
};

inline void expect_the_recorded_end(const Session& session, demo::Drawing drawing, int updates_per_frame) {
  if (session.long_run && std::getenv("GV_LONG_DEMOS") == nullptr)
    GTEST_SKIP() << session.name << " replays a long day: set GV_LONG_DEMOS=1";
  const demo::FarmDayEnd end =
      replaykit::replay(kFolder + "/" + session.name + ".dmo", session.start, drawing, updates_per_frame);
  ASSERT_TRUE(end.reached);
  if (drawing == demo::Drawing::three_d && !end.three_d) GTEST_SKIP() << "no OpenGL context can be made here";
  EXPECT_EQ(end.three_d, drawing == demo::Drawing::three_d);
  EXPECT_EQ(end.money, session.money);
  EXPECT_EQ(end.experience, session.experience);
  EXPECT_EQ(end.level, session.level);
  EXPECT_EQ(end.day, session.day);
  EXPECT_EQ(end.inventory, session.inventory);
  replaykit::expect_the_last_picture(end, kFolder + "/" + session.name);
}

}  // namespace recorded
