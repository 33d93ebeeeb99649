// A fade turned back partway: it starts from where it stands, and its time follows the way left.
#include <gtest/gtest.h>

#include "game/farm/FloatTween.h"

using zorel::green_vale::FloatTween;

namespace {

TEST(FloatTweenRetarget, TurnsBackFromWhereItStandsWithTimeForTheWayLeft) {
  FloatTween fade(0.5f);
  fade.retarget(1.0f, 0.2f);  // half a unit of way: 0.1 s
  EXPECT_TRUE(fade.update(0.05f));
  EXPECT_FLOAT_EQ(fade.get_value(), 0.75f);
  fade.retarget(0.5f, 1.0f);  // back from 0.75: a quarter unit, 0.25 s
  EXPECT_FLOAT_EQ(fade.get_value(), 0.75f);
  EXPECT_TRUE(fade.update(0.125f));
  EXPECT_FLOAT_EQ(fade.get_value(), 0.625f);
  EXPECT_TRUE(fade.update(0.125f));
  EXPECT_EQ(fade.get_value(), 0.5f);
  EXPECT_FALSE(fade.is_active());
}

TEST(FloatTweenRetarget, AMoveDownwardTakesTheSameTimeAsUpward) {
  FloatTween up(0.0f), down(1.0f);
  up.retarget(1.0f, 0.5f);
  down.retarget(0.0f, 0.5f);
  up.update(0.25f);
  down.update(0.25f);
  EXPECT_FLOAT_EQ(up.get_value(), 0.5f);
  EXPECT_FLOAT_EQ(down.get_value(), 0.5f);
}

TEST(FloatTweenRetarget, ATargetWhereItStandsStopsTheMoveThere) {
  FloatTween fade(0.0f);
  fade.start(1.0f, 1.0f);
  fade.update(0.5f);
  fade.retarget(0.5f, 1.0f);
  EXPECT_FALSE(fade.is_active());
  EXPECT_FALSE(fade.update(1.0f));
  EXPECT_EQ(fade.get_value(), 0.5f);
}

}  // namespace
