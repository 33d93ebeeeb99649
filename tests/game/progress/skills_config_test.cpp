// The experience table, the skills and the skill events as the game reads them: from its
// own skills document, scaled by the current difficulty.
#include <gtest/gtest.h>

#include <map>
#include <sstream>
#include <string>

#include "core/io/IStream.h"
#include "game/state/DifficultParams.h"
#include "game/progress/CharacterSkills.h"
#include "game/progress/ExpLevels.h"
#include "game/progress/SkillEvents.h"
#include "tests/core/support/StreamBytes.h"
#include "tests/game/farm/FarmTestKit.h"
#include "tests/game/support/GameWorkFolder.h"

using namespace zorel::green_vale;
using streamtest::Bytes;

namespace {

// Reads the game's own skills document through the constructors and the load_config that take no
// document, and pins the numbers found there. ExpLevels also takes its factor from the current
// DifficultParams, so the first test installs one, switches the difficulty and builds a new table
// after each switch. The other tests check limits, options and event rules, and the progress of
// amounts loaded from a record.
TEST(SkillsConfig, TheLevelTableFollowsTheCurrentDifficulty) {
  ExpLevels plain;
  ASSERT_EQ(plain.thresholds().size(), 20u);
  EXPECT_EQ(plain.thresholds().front(), 60);
  EXPECT_EQ(plain.thresholds().back(), 18300);
  // Level 21 is one past the 20 totals, so it costs the last step of 2340 once more.
  EXPECT_EQ(plain.threshold_of(21), 18300 + 2340);

  farmtest::CommonTree tree("<difficult><dif_1_hardcore exp_k=\"1.3\"/></difficult>");
  DifficultParams params;
  DifficultParams::make_current(&params);
  params.set_difficulty(1);
  ExpLevels hard;
  // The first step of 60 times 1.3 is 78.
  EXPECT_EQ(hard.thresholds().front(), 78);
  EXPECT_EQ(hard.level_for(77), 0);
  EXPECT_EQ(hard.level_for(78), 1);
  params.set_difficulty(0);
  EXPECT_EQ(ExpLevels().thresholds().front(), 60);
  // params is a local object; left current, it would be a dangling pointer for whatever asks for
  // the difficulty next.
  DifficultParams::make_current(nullptr);
}

TEST(SkillsConfig, SkillsAndLimitsComeFromTheGamesDocument) {
  CharacterSkills skills;
  std::map<std::string, SkillOption> options;
  skills.build_options(options);
  EXPECT_EQ(options.size(), 8u);
  for (const char* helper : {"helper_product", "helper_pour", "helper_attack"}) EXPECT_TRUE(options.count(helper));
  EXPECT_FLOAT_EQ(skills.limit_of("buy_goods"), 0.2f);
  // Neither kind needs its own limit: the value is that of the family before the last part of the
  // name.
  EXPECT_FLOAT_EQ(skills.limit_of("attack_specific_snail"), 0.5f);
  EXPECT_FLOAT_EQ(skills.limit_of("new_product_specific_romashka"), 0.3f);

  SkillEvents events;
  events.load_config();
  EXPECT_EQ(events.rules().at("kill_bugs_specific").size(), 3u);
  EXPECT_EQ(events.rules().at("gather_product").size(), 3u);
  // A template rule's remaining count is its starting value, since only copies are counted down.
  EXPECT_FLOAT_EQ(events.rules().at("gather_product").back().remaining, 150.0f);
}

// Amounts from a save may lie past a limit the data has since lowered, or have no limit.
TEST(SkillsConfig, ProgressOfLoadedAmounts) {
  CharacterSkills skills;
  // The factors and the levels taken are empty maps here; only the amounts hold entries.
  const std::string record = Bytes()
                                 .word(0)
                                 .word(0)
                                 .word(2).str("buy_goods").word(0x3F19999A)  // 0.6f
                                 .str("unlimited").word(0x3F000000)          // 0.5f
                                 .word(0)
                                 .data;
  std::stringbuf buffer(record);
  zorel::io::IStream in(&buffer);
  skills.load(in);
  ASSERT_TRUE(in.good());
  EXPECT_FLOAT_EQ(skills.limit_of("buy_goods"), 0.2f);
  // 0.6 over a limit of 0.2 would be 3, so progress is capped at 1. Without a limit it is 0, not a
  // division by zero.
  EXPECT_EQ(skills.progress("buy_goods"), 1.0f);
  EXPECT_EQ(skills.progress("unlimited"), 0.0f);
  EXPECT_EQ(skills.progress("sell_goods"), 0.0f);
}

}  // namespace
