// Constant-speed travel along a positions path: carried time, direction, looping, guards.
#include <gtest/gtest.h>

#include "core/lumora/paths/PositionsPath.h"
#include "core/lumora/paths/PositionsPathFollower.h"

namespace {

using zorel::lumora::PositionsPath;
using zorel::lumora::PositionsPathFollower;
using zorel::math::Point2I;

// Keeps the points in the order given. The tests store the result in a named variable declared
// before the follower, so the path outlives the follower that was given its address.
PositionsPath path_of(std::initializer_list<Point2I> points) {
  PositionsPath path;
  for (const Point2I& p : points) path.add(p);
  return path;
}

TEST(PositionsPathFollower, DropAt500PixelsPerSecond) {
  const PositionsPath path = path_of({{0, 0}, {100, 0}});
  PositionsPathFollower f(&path);
  f.set_speed(500.0f);
  f.start(false);
  f.update(0.1f);
  EXPECT_FLOAT_EQ(f.position().x(), 50.0f);
  EXPECT_FLOAT_EQ(f.position().y(), 0.0f);
  EXPECT_NEAR(f.progress(), 0.5f, 1e-5f);
  // The second 50 pixels land exactly on the last position, which does not yet count as finished.
  // It takes one more update with time left over to end the run, and the position then stays at
  // 100.
  f.update(0.1f);
  EXPECT_FLOAT_EQ(f.position().x(), 100.0f);
  EXPECT_FALSE(f.is_finished());
  f.update(0.1f);
  EXPECT_TRUE(f.is_finished());
  EXPECT_FLOAT_EQ(f.progress(), 1.0f);
  EXPECT_FLOAT_EQ(f.position().x(), 100.0f);
}

TEST(PositionsPathFollower, LeftoverTimeCrossesSeveralPositions) {
  const PositionsPath path = path_of({{0, 0}, {10, 0}, {10, 10}, {10, 40}});
  PositionsPathFollower f(&path);
  f.set_speed(10.0f);
  f.start(false);
  f.update(2.5f);  // 25 pixels: past (10, 0) and (10, 10), 5 into the last segment
  EXPECT_NEAR(f.position().x(), 10.0f, 1e-4f);
  EXPECT_NEAR(f.position().y(), 15.0f, 1e-4f);
  // Progress is measured by distance, not by positions passed: 25 of 10 + 10 + 30 = 50 pixels.
  EXPECT_NEAR(f.progress(), 25.0f / 50.0f, 1e-5f);
}

TEST(PositionsPathFollower, BackwardsStartsAtTheLastPosition) {
  const PositionsPath path = path_of({{0, 0}, {0, 100}});
  PositionsPathFollower f(&path);
  f.set_speed(100.0f);
  f.start(true);
  // start() already places the follower on the last position, before any update.
  EXPECT_TRUE(f.is_reverse());
  EXPECT_FLOAT_EQ(f.position().y(), 100.0f);
  f.update(0.25f);
  EXPECT_NEAR(f.position().y(), 75.0f, 1e-4f);
}

TEST(PositionsPathFollower, LoopingWrapsAndNeverFinishes) {
  const PositionsPath path = path_of({{0, 0}, {10, 0}});
  // Both directions expect x = 5: forwards goes 0 to 10 and 5 back, in reverse 10 to 0 and 5 back.
  for (bool reverse : {false, true}) {
    PositionsPathFollower f(&path);
    f.set_loop(true);
    f.set_speed(10.0f);
    f.start(reverse);
    // 1.5 s = 15 pixels: one whole segment, then halfway along the wrap segment back.
    f.update(1.5f);
    EXPECT_FALSE(f.is_finished()) << reverse;
    EXPECT_NEAR(f.position().x(), 5.0f, 1e-4f) << reverse;
    // Another 35 seconds, or 350 pixels, cross 35 segments, so the wrap is repeated many times.
    for (int i = 0; i < 50; ++i) f.update(0.7f);
    EXPECT_FALSE(f.is_finished()) << reverse;
  }
}

TEST(PositionsPathFollower, EqualConsecutivePositionsCostNoTime) {
  const PositionsPath path = path_of({{0, 0}, {0, 0}, {20, 0}});
  PositionsPathFollower f(&path);
  f.set_speed(10.0f);
  f.start(false);
  // The first segment has no length and must use none of the second, leaving all 10 pixels for the
  // next one.
  f.update(1.0f);
  EXPECT_NEAR(f.position().x(), 10.0f, 1e-4f);
}

TEST(PositionsPathFollower, NothingBeforeStartOrWithoutSpeed) {
  const PositionsPath path = path_of({{5, 5}, {50, 5}});
  PositionsPathFollower f(&path);
  f.update(1.0f);
  // Before start() the position is the origin, not the path's first point, and the follower counts
  // as finished.
  EXPECT_FLOAT_EQ(f.position().x(), 0.0f);
  EXPECT_TRUE(f.is_finished());
  f.start(false);
  // Zero and negative speeds both hold the follower at its first position without finishing it; a
  // negative speed does not mean reverse.
  for (float speed : {0.0f, -1.0f}) {
    f.set_speed(speed);
    f.update(1.0f);
    EXPECT_FLOAT_EQ(f.position().x(), 5.0f);
    EXPECT_FALSE(f.is_finished());
  }
}

TEST(PositionsPathFollower, PathsWithoutLengthHaveDefinedProgress) {
  const PositionsPath one = path_of({{3, 4}});
  PositionsPathFollower f(&one);
  f.start(false);
  // The total length is 0, so progress cannot come from a division: it is 0 while running and 1
  // once finished.
  EXPECT_FLOAT_EQ(f.progress(), 0.0f);
  f.update(0.1f);
  EXPECT_TRUE(f.is_finished());
  EXPECT_FLOAT_EQ(f.progress(), 1.0f);
  EXPECT_FLOAT_EQ(f.position().x(), 3.0f);

  // With no positions at all, start and update must not read one, and the run still ends as
  // finished.
  const PositionsPath empty;
  PositionsPathFollower g(&empty);
  g.start(false);
  g.update(0.1f);
  EXPECT_TRUE(g.is_finished());
  EXPECT_FLOAT_EQ(g.progress(), 1.0f);
}

TEST(PositionsPathFollower, LoopingPathWithoutLengthReturns) {
  // The segment and the wrap back are both of zero length, so no amount of looping uses up any
  // time.
  const PositionsPath path = path_of({{7, 7}, {7, 7}});
  PositionsPathFollower f(&path);
  f.set_loop(true);
  f.start(false);
  f.update(1.0f);  // must come back rather than chase its time around for ever
  EXPECT_FALSE(f.is_finished());
  EXPECT_FLOAT_EQ(f.position().x(), 7.0f);
}

}  // namespace
