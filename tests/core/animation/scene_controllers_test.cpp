#include <gtest/gtest.h>

#include <limits>
#include <memory>

#include "core/animation/AnimationBytes.h"
#include "core/animation/Factories.h"
#include "core/animation/SceneTargets.h"
#include "core/animation/TextureAnimation.h"
#include "core/animation/TextureTransformationController.h"
#include "core/animation/VisibilityController.h"
#include "core/support/CoreTestEnv.h"

using namespace zorel;
using namespace zorel::lumora::a3d;
using animtest::Bytes;
using animtest::read_all;
using animtest::written;
using zorel::math::Matrix4x4;

TEST(TextureSequence, FramesAroundTheStart) {
  TextureSequence s;
  s.set(10, 0.1f, 1.0f);
  struct Case {
    float t;
    int32_t frame;
  } cases[] = {{1.35f, 3}, {5.0f, 9}, {0.65f, 3}, {1.0f, 0}, {1.95f, 9}, {2.0f, 9}};
  for (const Case& c : cases) EXPECT_EQ(s.frame_at(c.t), c.frame) << c.t;
  EXPECT_FLOAT_EQ(s.end_time(), 2.0f);
  TextureSequence one;
  one.set(1, 0.1f, 0);
  EXPECT_EQ(one.frame_at(7), 0);
  TextureSequence stalled;
  stalled.set(4, 0.0f, 0);  // a frame time of 0: every time past the start is the last frame
  EXPECT_EQ(stalled.frame_at(1), 3);

  std::string record = Bytes().w(0).f(0.1f).f(1.0f).w(10).data;
  EXPECT_EQ(written(s), record);
  TextureSequence back;
  ASSERT_TRUE(read_all(back, record));
  EXPECT_EQ(back.frame_at(1.35f), 3);
}

TEST(TextureSwitcher, KeyedFramesClampedToTheCount) {
  TextureSwitcher none;
  EXPECT_EQ(none.frame_at(3), 0);
  // version 1, end time, names, frame interpolator, count, start time
  Bytes record = Bytes().b(1).f(5).w(1).str("grass").b(0).f(0).f(1).w(2).w(4).f(0).w(12).f(1).w(10).f(0.5f);
  TextureSwitcher s;
  ASSERT_TRUE(read_all(s, record.data));
  EXPECT_EQ(s.frame_at(0.5f), 4);
  EXPECT_EQ(s.frame_at(2.0f), 9);
  EXPECT_EQ(s.start_time(), 0.5f);
  EXPECT_EQ(s.end_time(), 5);
  EXPECT_EQ(written(s), record.data);
  // version 0 has no start time
  TextureSwitcher old;
  ASSERT_TRUE(read_all(old, Bytes().b(0).f(5).w(0).b(0).f(0).f(1).w(0).w(3).data));
  EXPECT_EQ(old.start_time(), 0);
}

TEST(TextureAnimationController, SetsTheMapsFrameAndTakesTheRange) {
  register_factories();
  // The animation by shared reference: the object, then its count block.
  Bytes sequence = Bytes().w(0).f(0.5f).f(2).w(4);
  Bytes record = Bytes().controller(true, false, 0, 0, 1, 0, 1);
  record.record(2).new_name("class zorel::lumora::a3d::TextureSequence").w(static_cast<uint32_t>(sequence.data.size()));
  record.raw(sequence.data).count_block(3);
  TextureAnimationController c;
  ASSERT_TRUE(read_all(c, record.data));
  EXPECT_EQ(c.range_begin(), 2);
  EXPECT_EQ(c.range_end(), 4);
  Map map;
  c.set_target(&map);
  c.apply(3.2f);
  EXPECT_EQ(map.frame_index(), 2);
  Fog not_a_map;
  c.set_target(&not_a_map);
  c.apply(3.7f);  // nothing to set
  TextureAnimationController empty;
  empty.set_target(&map);
  empty.apply(0);
  EXPECT_EQ(map.frame_index(), 2);
}

TEST(TextureTransformation, MatrixAboutTheTextureCentre) {
  Matrix4x4 identity;
  identity.set_identity();
  Matrix4x4 plain = texture_matrix(0, 0, 1, 1, 0);
  for (int i = 0; i < 16; ++i) EXPECT_FLOAT_EQ(plain.m[i], identity.m[i]) << i;
  auto map_u = [](const Matrix4x4& m, float u, float v) { return u * m.at(0, 0) + v * m.at(1, 0) + m.at(2, 0); };
  auto map_v = [](const Matrix4x4& m, float u, float v) { return u * m.at(0, 1) + v * m.at(1, 1) + m.at(2, 1); };
  Matrix4x4 wide = texture_matrix(0, 0, 2, 1, 0);
  EXPECT_FLOAT_EQ(map_u(wide, 0.25f, 0), 0.0f);
  EXPECT_FLOAT_EQ(map_u(wide, 0.75f, 0), 1.0f);
  // A quarter turn: u' = q + 0.5 and v' = -p + 0.5 with p = u - 0.5, q = v - 0.5.
  Matrix4x4 turned = texture_matrix(0.1f, 0, 1, 1, static_cast<float>(M_PI / 2));
  EXPECT_NEAR(map_u(turned, 0.6f, 0.9f), 0.9f, 1e-6f);
  EXPECT_NEAR(map_v(turned, 0.6f, 0.9f), 0.5f, 1e-6f);
}

TEST(TextureTransformation, RecordRangeAndApply) {
  // The u offset channel keyed from 2 to 4; the others without keys use their defaults.
  Bytes record = Bytes().controller(true, false, 0, 0, 1, 0, 1);
  record.w(0xFFFFFF01u).f(2).f(4).w(2).f(0).f(2).f(1).f(4);
  for (int i = 0; i < 4; ++i) record.w(0xFFFFFF01u).f(3.4028235e38f).f(1.1754944e-38f).w(0);
  record.f(9).f(0.25f).f(1).f(1).f(0);
  TextureTransformationController c;
  ASSERT_TRUE(read_all(c, record.data));
  EXPECT_EQ(c.range_begin(), 2);
  EXPECT_EQ(c.range_end(), 4);
  EXPECT_EQ(written(c), Bytes().controller(true, false, 0, 2, 4, 0, 1).data + record.data.substr(28));
  Map map;
  c.set_target(&map);
  c.apply(3);  // u offset 0.5, v offset 0.25 from its default
  EXPECT_FLOAT_EQ(map.texture_matrix().at(2, 0), -0.5f);
  EXPECT_FLOAT_EQ(map.texture_matrix().at(2, 1), -0.25f);

  // The stepwise variant takes every stored range: empty channels end at the smallest float.
  Bytes discrete = Bytes().controller(true, false, 0, 0, 1, 0, 1);
  for (int i = 0; i < 5; ++i) discrete.b(0).f(3.4028235e38f).f(1.1754944e-38f).w(0);
  discrete.f(0).f(0).f(1).f(1).f(0);
  DiscreteTextureTransformationController d;
  ASSERT_TRUE(read_all(d, discrete.data));
  EXPECT_EQ(d.range_begin(), 100000.0f);
  EXPECT_EQ(d.range_end(), 1.1754944e-38f);
}

TEST(VisibilityController, RangeAndValues) {
  register_factories();
  Bytes bare = Bytes().controller(true, false, 0, 0, 1, 0, 1).w(0).null_ref().null_ref();
  VisibilityController none;
  ASSERT_TRUE(read_all(none, bare.data));
  EXPECT_EQ(none.range_begin(), 100000.0f);
  EXPECT_EQ(none.range_end(), 0);
  Object object;
  object.set_visibility(0.3f);
  none.set_target(&object);
  none.apply(1);
  EXPECT_EQ(object.visibility(), 0.3f);
  // written back with the range taken from the (missing) interpolator
  EXPECT_EQ(written(none), Bytes().controller(true, false, 0, 100000.0f, 0, 0, 1).data + bare.data.substr(28));

  RefsPtr<g::DiscreteInterpolator<g::DiscreteFloatKey>> steps(new g::DiscreteInterpolator<g::DiscreteFloatKey>);
  steps->insert_key({0.0f, 0.0f});
  steps->insert_key({1.0f, 1.0f});
  steps->set_begin_time(0);
  steps->set_end_time(2);
  DiscreteVisibilityController blink;
  blink.set_interpolator(steps);
  blink.update_range();
  blink.set_target(&object);
  blink.apply(0.9f);
  EXPECT_EQ(object.visibility(), 0.0f);
  blink.apply(1.5f);
  EXPECT_EQ(object.visibility(), 1.0f);
  Map not_an_object;
  blink.set_target(&not_an_object);
  blink.apply(0.5f);  // nothing to set
}

TEST(CameraRecord, RoundTrip) {
  register_factories();
  Camera camera;
  camera.set_fov(1.0f);
  std::string bytes = written(camera);
  // version byte, empty controller list, then the placement record
  EXPECT_EQ(bytes.substr(0, 5), Bytes().b(0).w(0).data);
  Camera back;
  ASSERT_TRUE(read_all(back, bytes));
  EXPECT_EQ(back.fov(), 1.0f);
  EXPECT_EQ(back.fov_2(), 0.67f);
  // The placement's range is taken from its interpolators when read: from then on the
  // record reads and writes back unchanged.
  std::string settled = written(back);
  Camera again;
  ASSERT_TRUE(read_all(again, settled));
  EXPECT_EQ(written(again), settled);
}
