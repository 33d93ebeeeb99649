// The polyline follower that throws prizes: speed along the points, ends, loops, reversal,
// segments without length and the vertical offset under gravity.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "core/lumora/paths/GravityPath.h"
#include "game/pests/PathFollower.h"

using zorel::green_vale::PathFollower;
using zorel::lumora::GravityPath;
using zorel::math::Point2I;

namespace {

GravityPath path_of(std::initializer_list<Point2I> points) {
  GravityPath path;
  for (const Point2I& p : points) path.add(p);
  return path;
}

struct Pos {
  float x, y;
};

Pos where(const PathFollower& f) {
  Pos p{0, 0};
  f.position(p.x, p.y);
  return p;
}

}  // namespace

TEST(PathFollower, AHundredPixelsAtFiveHundredEndsWhenTheDistanceIsExceeded) {
  GravityPath path = path_of({{0, 0}, {100, 0}});
  PathFollower f(&path);
  f.set_speed(500.0f);
  f.start(false);
  // 0.03 s a frame: 90 px after six frames, 105 px after seven.
  for (int i = 0; i < 6; ++i) f.update(0.03f);
  EXPECT_FALSE(f.is_finished());
  EXPECT_NEAR(where(f).x, 90.0f, 1e-3f);
  f.update(0.03f);
  EXPECT_TRUE(f.is_finished());
  EXPECT_EQ(where(f).x, 100.0f);
  EXPECT_EQ(where(f).y, 0.0f);
  EXPECT_FLOAT_EQ(f.progress(), 1.0f);
}

TEST(PathFollower, BackwardsVisitsTheLastThenTheMiddleThenTheFirstPoint) {
  GravityPath path = path_of({{0, 0}, {10, 0}, {10, 10}});
  PathFollower f(&path);
  f.set_speed(10.0f);
  f.start(true);
  EXPECT_EQ(where(f).x, 10.0f);
  EXPECT_EQ(where(f).y, 10.0f);
  f.update(0.5f);  // half way down to the middle point
  EXPECT_NEAR(where(f).y, 5.0f, 1e-4f);
  f.update(1.0f);  // past the middle, half way to the first
  EXPECT_NEAR(where(f).x, 5.0f, 1e-4f);
  EXPECT_NEAR(where(f).y, 0.0f, 1e-4f);
  f.update(1.0f);
  EXPECT_TRUE(f.is_finished());
  EXPECT_EQ(where(f).x, 0.0f);
}

TEST(PathFollower, ALoopingFollowerCarriesOnFromTheFirstPoint) {
  GravityPath path = path_of({{0, 0}, {10, 0}});
  PathFollower f(&path);
  f.set_loop(true);
  f.set_speed(10.0f);
  f.start(false);
  f.update(1.5f);  // to the end, back to the start (the closing segment), half of it
  EXPECT_FALSE(f.is_finished());
  EXPECT_NEAR(where(f).x, 5.0f, 1e-4f);
  for (int i = 0; i < 50; ++i) f.update(0.7f);
  EXPECT_FALSE(f.is_finished());
}

TEST(PathFollower, AfterTheEndAndBeforeTheStartNothingMoves) {
  GravityPath path = path_of({{3, 4}, {13, 4}});
  PathFollower fresh(&path);
  EXPECT_TRUE(fresh.is_finished());
  fresh.update(1.0f);
  EXPECT_EQ(where(fresh).x, 0.0f);
  EXPECT_EQ(fresh.height(), 0.0f);

  PathFollower f(&path);
  f.set_speed(100.0f);
  f.start(false);
  f.update(1.0f);
  ASSERT_TRUE(f.is_finished());
  const float height = f.height();
  f.update(1.0f);
  EXPECT_EQ(where(f).x, 13.0f);
  EXPECT_EQ(f.height(), height);
}

TEST(PathFollower, ASinglePointFinishesOnTheFirstUpdateWithoutMoving) {
  GravityPath path = path_of({{7, 8}});
  PathFollower f(&path);
  f.start(false);
  f.update(0.1f);
  EXPECT_TRUE(f.is_finished());
  EXPECT_EQ(where(f).x, 7.0f);
  EXPECT_EQ(where(f).y, 8.0f);
}

// A segment of no length would give 0 / 0 for the share walked: it is passed at once.
TEST(PathFollower, ASegmentWithoutLengthIsPassedAndGivesNoNaN) {
  GravityPath path = path_of({{5, 5}, {5, 5}, {15, 5}});
  PathFollower f(&path);
  f.set_speed(10.0f);
  f.start(false);
  f.update(0.5f);
  EXPECT_FALSE(f.is_finished());
  EXPECT_NEAR(where(f).x, 10.0f, 1e-4f);
  EXPECT_EQ(where(f).y, 5.0f);

  GravityPath still = path_of({{5, 5}, {5, 5}});
  PathFollower g(&still);
  g.set_speed(500.0f);
  g.start(false);
  g.update(0.0f);
  EXPECT_TRUE(g.is_finished());
  EXPECT_FALSE(std::isnan(where(g).x));
  EXPECT_EQ(where(g).x, 5.0f);
}

TEST(PathFollower, ALoopOfCoincidingPointsReturns) {
  GravityPath path = path_of({{2, 2}, {2, 2}, {2, 2}});
  PathFollower f(&path);
  f.set_loop(true);
  f.set_speed(10.0f);
  f.start(false);
  f.update(1.0f);
  EXPECT_EQ(where(f).x, 2.0f);
  EXPECT_FALSE(std::isnan(where(f).y));
}

// Velocity and height grow with the time spent on the segment, not with the frame time.
TEST(PathFollower, TheHeightGrowsWithTheTimeOnTheSegment) {
  GravityPath path = path_of({{0, 0}, {1000, 0}});
  PathFollower f(&path);
  f.set_speed(10.0f);  // no segment yet: the starting velocity is 0
  f.start(false);
  f.update(0.1f);  // v = 0.1, h = 0.1 * 0.1
  EXPECT_NEAR(f.height(), 0.01f, 1e-6f);
  f.update(0.1f);  // t = 0.2: v = 0.1 + 0.2, h = 0.01 + 0.3 * 0.2
  EXPECT_NEAR(f.height(), 0.07f, 1e-6f);
  // With a segment prepared, the speed sets v = -((1000 / 500)^2 * 2 * 0.5) = -4.
  f.set_gravity(2.0f);
  f.set_speed(500.0f);
  f.update(0.0f);  // t stays 0.2: v = -4 + 2 * 0.2, h = 0.07 - 3.6 * 0.2
  EXPECT_NEAR(f.height(), 0.07f - 0.72f, 1e-5f);
}
