/*
 * Checks a 2-D cubic curve from its keys to its byte record, then an arc held as such a curve.
 * Keys may arrive in any order: evaluation sorts them and works out tangents from tension,
 * continuity and bias, and a key added later makes those tangents invalid again. The record cases
 * compare exact bytes and try key counts that do not fit the data. Points are compared through
 * expect_point, within a small tolerance.
 */
#include <gtest/gtest.h>

#include "core/animation/AnimationBytes.h"
#include "core/animation/CubicInterpolator.h"
#include "core/animation/InterpolatorManager.h"
#include "core/support/CoreTestEnv.h"

using namespace zorel;
using zorel::g::CubicInterpolator;
using zorel::green_vale::InterpolatorManager;
using animtest::Bytes;
using animtest::read_all;
using animtest::written;
using math::Vector2F;

namespace {

// Both end tangents are fixed at zero, so between two keys the curve covers 3u² - 2u³ of the
// distance.
CubicInterpolator eased() {
  CubicInterpolator c;
  c.set_start_tangent(Vector2F(0, 0), true);
  c.set_end_tangent(Vector2F(0, 0), true);
  return c;
}

void expect_point(const Vector2F& p, float x, float y, float tolerance = 1e-4f) {
  EXPECT_NEAR(p.x(), x, tolerance);
  EXPECT_NEAR(p.y(), y, tolerance);
}

}  // namespace

TEST(CubicInterpolator, EasesInAndOutBetweenTwoKeys) {
  CubicInterpolator c = eased();
  c.add_key(Vector2F(0, 0), 0);
  c.add_key(Vector2F(10, 0), 1);
  expect_point(c.value_at(0.5f), 5, 0);
  // 3 x 0.0625 - 2 x 0.015625 = 0.15625 of the way from 0 to 10; a straight line would give 2.5.
  expect_point(c.value_at(0.25f), 1.5625f, 0);
  // Times before the first key or after the last hold that key's value; nothing is extrapolated.
  expect_point(c.value_at(-3), 0, 0);
  expect_point(c.value_at(1), 10, 0);
  expect_point(c.value_at(7), 10, 0);
}

TEST(CubicInterpolator, KeysAreSortedWhenPrepared) {
  CubicInterpolator c = eased();
  c.add_key(Vector2F(20, 0), 2);
  c.add_key(Vector2F(0, 0), 0);
  c.add_key(Vector2F(10, 0), 1);
  EXPECT_FALSE(c.tangents_valid());
  expect_point(c.value_at(1), 10, 0);
  EXPECT_TRUE(c.tangents_valid());
  EXPECT_EQ(c.keys()[0].time, 0);
  EXPECT_EQ(c.keys()[2].time, 2);
  // The key at time 2 is no longer an end, so its old tangent cannot stand.
  c.add_key(Vector2F(1, 1), 5);
  EXPECT_FALSE(c.tangents_valid());
}

TEST(CubicInterpolator, TensionContinuityAndBiasTangents) {
  struct Case {
    float tension, continuity, bias;
    Vector2F leaving, arriving;
  } cases[] = {
      // differences before (10, 0) and after (0, 20)
      {0, 0, 0, Vector2F(5, 10), Vector2F(5, 10)},
      {1, 0, 0, Vector2F(0, 0), Vector2F(0, 0)},
      {0, 1, 0, Vector2F(0, 20), Vector2F(10, 0)},
      {0, 0, 1, Vector2F(10, 0), Vector2F(10, 0)},
      {0.5f, 0, -1, Vector2F(0, 10), Vector2F(0, 10)},
  };
  // The rows fit leaving = (1 - t)((1 - c)(1 + b) before + (1 + c)(1 - b) after) / 2, and arriving
  // is the same with c negated. Last row: 0.5 x 2 x (0, 20) / 2 = (0, 10).
  for (const Case& k : cases) {
    CubicInterpolator c;
    c.set_tension(k.tension);
    c.set_continuity(k.continuity);
    c.set_bias(k.bias);
    c.add_key(Vector2F(0, 0), 0);
    c.add_key(Vector2F(10, 0), 1);
    c.add_key(Vector2F(10, 20), 2);
    c.prepare();
    expect_point(c.keys()[1].leaving_tangent, k.leaving.x(), k.leaving.y());
    expect_point(c.keys()[1].arriving_tangent, k.arriving.x(), k.arriving.y());
    // free ends: the differences to the neighbour
    expect_point(c.keys()[0].leaving_tangent, 10, 0);
    // The same for each row: the three settings do not touch free ends.
    expect_point(c.keys()[2].arriving_tangent, 0, 20);
  }
}

TEST(CubicInterpolator, OneKeyAndNoKeys) {
  CubicInterpolator lone;
  lone.add_key(Vector2F(3, 4), 1);
  for (float t : {-1.0f, 1.0f, 9.0f}) expect_point(lone.value_at(t), 3, 4);
  CubicInterpolator empty;
  expect_point(empty.value_at(1), 0, 0);
}

TEST(CubicInterpolator, RecordKeepsStoredTangents) {
  CubicInterpolator c;
  c.set_bias(0.25f);
  c.add_key(Vector2F(0, 0), 0);
  c.add_key(Vector2F(10, 0), 1);
  Bytes expected;
  // Nothing has prepared this curve, so its key tangents and the first flag byte are written as
  // zero.
  expected.w(1).f(0.25f).f(0).f(0).w(2);
  expected.f(0).f(0).f(0).f(0).f(0).f(0).f(0);
  expected.f(10).f(0).f(1).f(0).f(0).f(0).f(0);
  expected.b(0).b(0).b(0).f(0).f(0).f(0).f(0);
  EXPECT_EQ(written(c), expected.data);

  // Stored as prepared with tangents (0, 40) and (0, -40): evaluated with them as they are.
  Bytes prepared;
  prepared.w(1).f(0).f(0).f(0).w(static_cast<uint32_t>(-2)).w(2);
  prepared.f(0).f(0).f(0).f(0).f(40).f(0).f(0);
  prepared.f(10).f(0).f(1).f(0).f(0).f(0).f(-40);
  // The first flag byte marks the tangents as valid. Were they worked out again, both would be
  // (10, 0) and y at 0.5 would be 0, not 10.
  prepared.b(1).b(0).b(0).f(0).f(0).f(0).f(0);
  CubicInterpolator back;
  back.add_key(Vector2F(99, 99), 0.5f);  // emptied first
  ASSERT_TRUE(read_all(back, prepared.data));
  ASSERT_EQ(back.keys().size(), 2u);
  // h10 and h11 at u = 0.5 are 0.125 and -0.125: y = 0.125 x 40 + (-0.125) x (-40) = 10
  expect_point(back.value_at(0.5f), 5, 10);
}

TEST(CubicInterpolator, KeyCountAgainstTheBytesLeft) {
  std::string key = Bytes().f(0).f(0).f(0).f(0).f(0).f(0).f(0).data;  // 28 bytes
  std::string flags = Bytes().b(0).b(0).b(0).f(0).f(0).f(0).f(0).data;
  // With count 2 and one key present, only the 19 flag bytes remain where 28 are needed, so the
  // read fails. A negative count reads as good here without keys.
  struct Case {
    uint32_t count;
    int keys_present;
    bool good;
  } cases[] = {{1, 1, true}, {2, 1, false}, {0, 0, true}, {static_cast<uint32_t>(-7), 0, true}, {0x7FFFFFFF, 1, false}};
  for (const Case& c : cases) {
    std::string bytes = Bytes().w(1).f(0).f(0).f(0).w(c.count).data;
    for (int i = 0; i < c.keys_present; ++i) bytes += key;
    CubicInterpolator curve;
    EXPECT_EQ(read_all(curve, bytes + flags), c.good) << c.count;
  }
}

TEST(InterpolatorManager, DefaultArc) {
  InterpolatorManager arc;
  arc.rebuild();
  expect_point(arc.position_at(0), 200, 200);
  expect_point(arc.position_at(5), 530, 370);
  expect_point(arc.position_at(10), 800, 600);
  EXPECT_FALSE(arc.curve()->tangents_valid());  // the held curve stays unprepared
  arc.set_start(Vector2F(0, 0));
  arc.set_end(Vector2F(100, 0));
  arc.set_duration(2);
  arc.set_height(10);
  arc.rebuild();
  // Half-way, the arc passes the middle of its ends moved by (height, -height): (50, 0) becomes
  // (60, -10). The defaults fit a height of 30: (500, 400) becomes (530, 370).
  expect_point(arc.position_at(1), 60, -10);
  expect_point(arc.position_at(2), 100, 0);
}
