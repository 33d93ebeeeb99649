/*
 * Pins down how linear and discrete interpolators choose a value for a time, and how they look as
 * bytes. Keys go in through with_keys or insert_key and are read back with value_at or
 * keys_around. The record tests compare written with a literal built by Bytes, or feed such a
 * literal to read_all: normally a version, then begin time, end time, key count and the keys,
 * value before time. Linear records hold the version as a 32-bit word, discrete ones as a byte.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <sstream>
#include <string>

#include "core/animation/AnimationBytes.h"
#include "core/animation/Interpolators.h"
#include "core/support/CoreTestEnv.h"

using namespace zorel::g;
using animtest::Bytes;
using animtest::read_all;
using animtest::written;
using zorel::math::QuaternionF;
using zorel::math::Vector3F;

namespace {

// Pairs are given as (time, value), the reverse of the value-first order in a braced key such as
// {Vector3F(0, 10, -4), 1}.
template <typename Interpolator>
Interpolator with_keys(std::initializer_list<std::pair<float, float>> keys) {
  Interpolator i;
  for (auto [time, value] : keys) {
    typename Interpolator::key_type key;
    key.time = time;
    key.value = value;
    i.insert_key(key);
  }
  return i;
}

}  // namespace

TEST(LinearInterpolator, FloatValuesAroundTheKeys) {
  auto linear = with_keys<LinearInterpolator<LinearKey<float>>>({{0, 10}, {2, 20}});
  auto discrete = with_keys<DiscreteInterpolator<DiscreteKey<float>>>({{0, 10}, {2, 20}});
  // Between the keys linear blends, 10 + 1.9 / 2 x 10 = 19.5, while discrete holds the latest key
  // at or before the time and switches exactly at 2. Outside the keys both clamp to the first or
  // last value.
  struct Case {
    float t, linear, discrete;
  } cases[] = {{-1, 10, 10}, {0, 10, 10}, {1, 15, 10}, {1.9f, 19.5f, 10}, {2, 20, 20}, {5, 20, 20}};
  for (const Case& c : cases) {
    EXPECT_FLOAT_EQ(linear.value_at(c.t), c.linear) << c.t;
    EXPECT_FLOAT_EQ(discrete.value_at(c.t), c.discrete) << c.t;
  }
}

TEST(LinearInterpolator, WithoutKeysTheValueTypesDefault) {
  EXPECT_EQ(LinearInterpolator<LinearFloatKey>().value_at(3), 0.0f);
  QuaternionF q = LinearInterpolator<LinearKey<QuaternionF>>().value_at(1);
  EXPECT_EQ(q.w, 1.0f);
  EXPECT_EQ(DiscreteInterpolator<DiscreteKey<std::string>>().value_at(1), "");
}

TEST(LinearInterpolator, NewRangeIsLargestAndSmallestPositiveFloat) {
  LinearInterpolator<LinearKey<float>> i;
  // Begin lies above end, so a fresh range covers no time; end is the smallest normal positive
  // float, not the most negative one.
  EXPECT_EQ(i.begin_time(), 3.4028235e38f);
  EXPECT_EQ(i.end_time(), 1.1754944e-38f);
}

TEST(LinearInterpolator, VectorAndColourBlendPerComponent) {
  LinearInterpolator<LinearKey<Vector3F>> v;
  v.insert_key({Vector3F(0, 10, -4), 1});
  v.insert_key({Vector3F(4, 20, 4), 3});
  // Time 1.5 is (1.5 - 1) / (3 - 1) = 0.25 of the way: x = 0.25 x 4, y = 10 + 2.5, z = -4 + 0.25 x
  // 8.
  Vector3F mid = v.value_at(1.5f);
  EXPECT_FLOAT_EQ(mid.x(), 1);
  EXPECT_FLOAT_EQ(mid.y(), 12.5f);
  EXPECT_FLOAT_EQ(mid.z(), -2);
  LinearInterpolator<LinearKey<zorel::lumora::a3d::RgbaF>> c;
  c.insert_key({{0, 0, 0, 1}, 0});
  c.insert_key({{1, 0.5f, 0, 0}, 1});
  EXPECT_EQ(c.value_at(0.5f), (zorel::lumora::a3d::RgbaF{0.5f, 0.25f, 0, 0.5f}));
}

TEST(LinearInterpolator, QuaternionBlend) {
  LinearInterpolator<LinearKey<QuaternionF>> opposite;
  opposite.insert_key({QuaternionF(0, 0, 0, 1), 0});
  opposite.insert_key({QuaternionF(0, 0, 0, -1), 1});
  // q and -q are the same rotation, so the blend must stay put: component by component w would be
  // 1 - 2u, for example 0.4 at u = 0.3.
  for (float u : {0.0f, 0.3f, 0.7f, 0.99f}) {
    QuaternionF q = opposite.value_at(u);
    EXPECT_FLOAT_EQ(q.w, 1.0f) << u;
    EXPECT_FLOAT_EQ(q.z, 0.0f) << u;
  }
  // A quarter turn about z: halfway is the eighth turn, on the unit sphere.
  float h = std::sqrt(0.5f);
  LinearInterpolator<LinearKey<QuaternionF>> quarter;
  quarter.insert_key({QuaternionF(0, 0, 0, 1), 0});
  quarter.insert_key({QuaternionF(0, 0, h, h), 2});
  // The result has to come back to unit length: plain averaging gives z = 0.354 and w = 0.854,
  // against the expected 0.383 and 0.924.
  QuaternionF mid = quarter.value_at(1);
  EXPECT_NEAR(mid.z, std::sin(static_cast<float>(M_PI) / 8), 1e-6f);
  EXPECT_NEAR(mid.w, std::cos(static_cast<float>(M_PI) / 8), 1e-6f);
}

TEST(LinearInterpolator, KeysAround) {
  LinearInterpolator<LinearKey<int32_t>> morph;
  morph.insert_key({7, 1});
  morph.insert_key({8, 2});
  // Before the first key, and from the last key on, first holds the nearest key and second is
  // null, so a caller has to test second before blending.
  auto before = morph.keys_around(0);
  EXPECT_EQ(before.first->value, 7);
  EXPECT_EQ(before.second, nullptr);
  auto inside = morph.keys_around(1.5f);
  EXPECT_EQ(inside.first->value, 7);
  EXPECT_EQ(inside.second->value, 8);
  auto at_last = morph.keys_around(2);
  EXPECT_EQ(at_last.first->value, 8);
  EXPECT_EQ(at_last.second, nullptr);
}

TEST(InterpolatorRecords, LinearWrittenWithCurrentVersion) {
  // The keys go in out of time order, yet the record lists time 0 before time 2.
  auto i = with_keys<LinearInterpolator<LinearKey<float>>>({{2, 20}, {0, 10}});
  i.set_begin_time(0);
  i.set_end_time(2);
  std::string expected = Bytes().w(0xFFFFFF01u).f(0).f(2).w(2).f(10).f(0).f(20).f(2).data;
  EXPECT_EQ(written(i), expected);
  LinearInterpolator<LinearKey<float>> back;
  ASSERT_TRUE(read_all(back, expected));
  EXPECT_EQ(back.keys().size(), 2u);
  EXPECT_FLOAT_EQ(back.value_at(1), 15);
}

TEST(InterpolatorRecords, DiscreteWithByteVersionAndStringKeys) {
  DiscreteInterpolator<DiscreteKey<std::string>> names;
  names.insert_key({"cam1", 0});
  names.insert_key({"cam2", 1.5f});
  names.set_begin_time(0);
  names.set_end_time(1.5f);
  std::string expected = Bytes().b(0).f(0).f(1.5f).w(2).str("cam1").f(0).str("cam2").f(1.5f).data;
  EXPECT_EQ(written(names), expected);
  DiscreteInterpolator<DiscreteKey<std::string>> back;
  back.insert_key({"stale", 9});  // a discrete record replaces the keys
  ASSERT_TRUE(read_all(back, expected));
  EXPECT_EQ(back.keys().size(), 2u);
  EXPECT_EQ(back.value_at(2), "cam2");
}

TEST(InterpolatorRecords, VectorAndQuaternionValueBytes) {
  LinearInterpolator<LinearKey<QuaternionF>> q;
  // The floats are x, y, z, w and then the key time 0.5. Sampling before that key returns the
  // value as stored, not scaled to unit length.
  ASSERT_TRUE(read_all(q, Bytes().w(0xFFFFFF01u).f(0).f(1).w(1).f(1).f(2).f(3).f(4).f(0.5f).data));
  QuaternionF v = q.value_at(0);
  EXPECT_EQ(v.x, 1);
  EXPECT_EQ(v.y, 2);
  EXPECT_EQ(v.z, 3);
  EXPECT_EQ(v.w, 4);
  DiscreteInterpolator<DiscreteKey<Vector3F>> p;
  ASSERT_TRUE(read_all(p, Bytes().b(0).f(0).f(1).w(1).f(5).f(6).f(7).f(0.25f).data));
  EXPECT_EQ(p.value_at(9).z(), 7);
  EXPECT_EQ(p.keys().begin()->time, 0.25f);
}

TEST(InterpolatorRecords, AFirstWordThatIsNoVersionIsTheBeginTime) {
  // The record without version word starts with its begin time; here the int32 5, a tiny
  // float, so the record reads as begin 5 (as bits), end 2 and one key.
  auto i = with_keys<LinearInterpolator<LinearKey<float>>>({{7, 70}});
  std::string bytes = Bytes().w(5).f(2).w(1).f(30).f(3).data;
  ASSERT_TRUE(read_all(i, bytes));
  EXPECT_EQ(animtest::bits(i.begin_time()), 5u);
  EXPECT_EQ(i.end_time(), 2);
  // Merged with the key already held.
  ASSERT_EQ(i.keys().size(), 2u);
  EXPECT_FLOAT_EQ(i.value_at(3), 30);
  EXPECT_FLOAT_EQ(i.value_at(7), 70);
}

// Each target holds a key at time 5 and the record brings one at time 1. Version 0xFFFFFF00 adds
// to the held keys, as a record without a version word does; 0xFFFFFF01 drops them first.
TEST(InterpolatorRecords, VersionFF00MergesAndCurrentVersionReplaces) {
  std::string oldest = Bytes().w(0xFFFFFF00u).f(0).f(1).w(1).f(1).f(1).data;
  std::string current = Bytes().w(0xFFFFFF01u).f(0).f(1).w(1).f(1).f(1).data;
  auto merged = with_keys<LinearInterpolator<LinearKey<float>>>({{5, 50}});
  ASSERT_TRUE(read_all(merged, oldest));
  EXPECT_EQ(merged.keys().size(), 2u);
  auto replaced = with_keys<LinearInterpolator<LinearKey<float>>>({{5, 50}});
  ASSERT_TRUE(read_all(replaced, current));
  EXPECT_EQ(replaced.keys().size(), 1u);
}

TEST(InterpolatorRecords, ASecondKeyAtTheSameTimeIsDropped) {
  LinearInterpolator<LinearKey<float>> i;
  // The count says 2 but both keys have time 0.5: the first, with value 1, stays, and the read
  // still succeeds.
  ASSERT_TRUE(read_all(i, Bytes().w(0xFFFFFF01u).f(0).f(1).w(2).f(1).f(0.5f).f(2).f(0.5f).data));
  ASSERT_EQ(i.keys().size(), 1u);
  EXPECT_EQ(i.value_at(0.5f), 1);
}

TEST(InterpolatorRecords, KeyCountAtAndPastTheBytesLeft) {
  // Each float key takes 8 bytes: a count of 2 fits the 16 bytes, 3 does not (nothing is
  // read), and a short record keeps the keys read before the cut.
  std::string keys = Bytes().f(1).f(0).f(2).f(1).data;
  struct Case {
    uint32_t count;
    std::string tail;
    bool good;
    size_t kept;
  } cases[] = {
      {2, keys, true, 2},
      {3, keys, false, 0},
      {1, keys.substr(0, 8), true, 1},
      {0xFFFFFFFFu, keys, false, 0},
  };
  for (const Case& c : cases) {
    LinearInterpolator<LinearKey<float>> i;
    bool ok = read_all(i, Bytes().w(0xFFFFFF01u).f(0).f(1).w(c.count).data + c.tail);
    EXPECT_EQ(ok, c.good) << c.count;
    EXPECT_EQ(i.keys().size(), c.kept) << c.count;
  }
  // Where the end cannot be seen, reading stops at the first cut key and keeps the others.
  animtest::PipeBuf pipe(Bytes().w(0xFFFFFF01u).f(0).f(1).w(2).data + keys.substr(0, 12));
  // These 12 bytes of keys hold one whole key and the second key's value without its time. The
  // count of 2 cannot be refused in advance here, so the cut shows only as a failed stream, and
  // the half-read key is not inserted.
  zorel::io::IStream in(&pipe);
  LinearInterpolator<LinearKey<float>> cut;
  cut.read(in);
  EXPECT_TRUE(in.failed());
  EXPECT_EQ(cut.keys().size(), 1u);
}
