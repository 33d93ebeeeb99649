/*
 * Checks how a transformation controller builds its matrix from position, rotation and scale, and
 * how it is stored as bytes. The first tests set fixed parts or interpolators and compare the
 * result of transformation_at or apply, along with the time range taken from the interpolators.
 * The record tests assemble the expected bytes by hand, field by field, and read them into a fresh
 * controller or compare them with what a controller writes. The order of the builder calls is
 * therefore the record layout itself, and changing one means changing the stored format.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "core/animation/AnimationBytes.h"
#include "core/animation/Factories.h"
#include "core/animation/MatrixOps.h"
#include "core/animation/TransformationController.h"
#include "core/support/CoreTestEnv.h"

namespace transformation_test {

using namespace zorel;
using namespace zorel::g;
using animtest::Bytes;
using animtest::read_all;
using animtest::written;
using math::Matrix4x4;
using math::QuaternionF;
using math::Vector3F;

namespace {

Matrix4x4 identity() {
  Matrix4x4 m;
  m.set_identity();
  return m;
}

Matrix4x4 base_pose() {
  // Scaled by 2, turned a quarter about z, moved to (5, -1, 3).
  Matrix4x4 m = identity();
  // Rows 0 to 2 hold where the axes go and row 3 the translation. The point (1, 0, 0) becomes (0,
  // 2, 0) and then, moved, (5, 1, 3).
  m.at(0, 0) = 0;
  m.at(0, 1) = 2;
  m.at(1, 0) = -2;
  m.at(1, 1) = 0;
  m.at(2, 2) = 2;
  m.at(3, 0) = 5;
  m.at(3, 1) = -1;
  m.at(3, 2) = 3;
  return m;
}

// Compares element by element in storage order; a tolerance of 0 demands equal values.
void expect_matrix(const Matrix4x4& a, const Matrix4x4& b, float tolerance = 1e-5f) {
  for (int i = 0; i < 16; ++i) EXPECT_NEAR(a.m[i], b.m[i], tolerance) << "element " << i;
}

Bytes identity_bytes(Bytes b) {
  // Elements 0, 5, 10 and 15 are the diagonal. The builder is taken by value, so a caller has to
  // use the returned one.
  for (int i = 0; i < 16; ++i) b.f(i % 5 == 0 ? 1.0f : 0.0f);
  return b;
}

// Sets all three parts explicitly, so the expected matrices do not depend on what the constructor
// leaves in them. Works for the linear and the discrete controller alike.
template <typename Controller>
Controller at_rest() {
  Controller c;
  c.set_position(Vector3F(0, 0, 0));
  c.set_rotation(QuaternionF(0, 0, 0, 1));
  c.set_scale(Vector3F(1, 1, 1));
  return c;
}

}  // namespace

TEST(TransformationController, FixedPartsWithoutInterpolators) {
  TransformationController c = at_rest<TransformationController>();
  c.set_position(Vector3F(1, 2, 3));
  Matrix4x4 expected = identity();
  expected.at(3, 0) = 1;
  expected.at(3, 1) = 2;
  expected.at(3, 2) = 3;
  expect_matrix(c.transformation_at(0), expected, 0);

  // Scale, then rotation, then translation: (1, 0, 0) scaled by 2, a quarter turn about z
  // (q = (0, 0, sin 45, cos 45) turns x to -y in this convention), then moved.
  float h = std::sqrt(0.5f);
  // The position (1, 2, 3) from above still applies: (1, 0, 0) is scaled to (2, 0, 0), turned to
  // (0, -2, 0) and moved to (1, 0, 3). Another order of the steps would end elsewhere.
  c.set_scale(Vector3F(2, 2, 2));
  c.set_rotation(QuaternionF(0, 0, h, h));
  Vector3F p = math::transform_point(Vector3F(1, 0, 0), c.transformation_at(0));
  EXPECT_NEAR(p.x(), 1, 1e-5f);
  EXPECT_NEAR(p.y(), 0, 1e-5f);
  EXPECT_NEAR(p.z(), 3, 1e-5f);
}

// The same base matrix has a different effect in each class: with all parts at rest, the linear
// controller yields its inverse, while the discrete one leaves it out of the result.
TEST(TransformationController, BaseMatrixLinearGivesInverseDiscreteGivesIdentity) {
  TransformationController linear = at_rest<TransformationController>();
  DiscreteTransformationController discrete = at_rest<DiscreteTransformationController>();
  linear.set_base_matrix(base_pose());
  discrete.set_base_matrix(base_pose());
  expect_matrix(linear.transformation_at(0), lumora::a3d::inverse(base_pose()));
  expect_matrix(discrete.transformation_at(0), identity());
}

TEST(TransformationController, InterpolatedRotationIsNormalisedFixedOneIsNot) {
  TransformationController fixed = at_rest<TransformationController>();
  fixed.set_rotation(QuaternionF(0, 0, 0, 2));  // length 2: every diagonal element stays 1
  Matrix4x4 m = fixed.transformation_at(0);
  EXPECT_FLOAT_EQ(m.at(0, 0), 1);

  fixed.set_rotation(QuaternionF(0, 0, 2, 0));  // length 2 about z: 1 - 2(z^2) = -7
  EXPECT_FLOAT_EQ(fixed.transformation_at(0).at(0, 0), -7);

  TransformationController keyed = at_rest<TransformationController>();
  RefsPtr<LinearInterpolator<LinearKey<QuaternionF>>> turn(new LinearInterpolator<LinearKey<QuaternionF>>);
  // The key has the same length-2 rotation as the fixed case above. Normalised to (0, 0, 1, 0) it
  // gives 1 - 2 * 1 = -1 instead of -7.
  turn->insert_key({QuaternionF(0, 0, 2, 0), 0});
  keyed.set_rotation_interpolator(turn);
  EXPECT_NEAR(keyed.transformation_at(0).at(0, 0), -1, 1e-6f);  // a half turn
}

TEST(TransformationController, RangeFromTheInterpolators) {
  TransformationController c;
  RefsPtr<LinearInterpolator<LinearKey<Vector3F>>> position(new LinearInterpolator<LinearKey<Vector3F>>);
  position->set_begin_time(0.5f);
  position->set_end_time(2);
  RefsPtr<LinearInterpolator<LinearKey<QuaternionF>>> rotation(new LinearInterpolator<LinearKey<QuaternionF>>);
  rotation->set_begin_time(0);
  rotation->set_end_time(1);
  c.set_position_interpolator(position);
  c.set_rotation_interpolator(rotation);
  c.update_range();
  // The range runs from the earliest begin to the latest end: the smaller of 0.5 and 0, and the
  // larger of 2 and 1. The two ends come from different interpolators.
  EXPECT_EQ(c.range_begin(), 0);
  EXPECT_EQ(c.range_end(), 2);

  TransformationController bare;
  bare.update_range();
  // With no interpolator to narrow it, begin stays above end, which is how an empty range looks.
  EXPECT_EQ(bare.range_begin(), 100000.0f);
  EXPECT_EQ(bare.range_end(), 0);
  EXPECT_EQ(bare.local_time(3), 100000.0f);  // loop over an empty range pins the time
}

TEST(TransformationController, DisabledApplyKeepsTheTransformation) {
  TransformationController c = at_rest<TransformationController>();
  c.set_range_end(std::numeric_limits<float>::infinity());
  c.set_position(Vector3F(4, 0, 0));
  c.apply(0);
  EXPECT_EQ(c.transformation().at(3, 0), 4);
  // apply stores its result in the controller. Once disabled it leaves the stored matrix alone, so
  // the x translation stays 4 although the position is now 9.
  c.set_enabled(false);
  c.set_position(Vector3F(9, 0, 0));
  c.apply(0);
  EXPECT_EQ(c.transformation().at(3, 0), 4);
}

TEST(TransformationRecords, LinearWrittenAsVersionFFFFFF02) {
  TransformationController c = at_rest<TransformationController>();
  c.set_position(Vector3F(1, 2, 3));
  c.set_scale(Vector3F(4, 5, 6));
  // Null handles: a null object, and a null count block (a header with identity 0).
  Bytes expected = Bytes().controller(true, false, 1, 0, std::numeric_limits<float>::infinity(), 0, 1).w(0xFFFFFF02u);
  // One handle each for the position, rotation and scale interpolators, and two references per
  // handle: the object, then its count block.
  for (int i = 0; i < 3; ++i) expected.null_ref().null_ref();
  // Position, then rotation as x, y, z, w, then scale; the 16 floats of the base matrix close the
  // record.
  expected.f(1).f(2).f(3).f(0).f(0).f(0).f(1).f(4).f(5).f(6);
  expected = identity_bytes(expected);
  EXPECT_EQ(written(c), expected.data);

  TransformationController back;
  ASSERT_TRUE(read_all(back, expected.data));
  EXPECT_EQ(back.position().y(), 2);
  EXPECT_EQ(back.scale().z(), 6);
  EXPECT_EQ(back.rotation().w, 1);
  EXPECT_EQ(back.range_begin(), 100000.0f);  // replaced by the empty interpolator range
}

TEST(TransformationRecords, OlderVersionsAndAWordThatIsNoVersion) {
  Bytes controller = Bytes().controller(true, false, 0, 0, 1, 0, 1);
  // The part after the handles is the same in all three records. A reader that consumed too few or
  // too many handles would take its floats from the wrong place, and the position would not come
  // out as 7, 8, 9.
  auto tail = [] {
    Bytes b;
    b.f(7).f(8).f(9).f(0).f(0).f(0).f(1).f(1).f(1).f(1);
    return identity_bytes(b);
  };
  // 0xFFFFFF01: six handles, the last three skipped.
  Bytes v1 = controller;
  v1.w(0xFFFFFF01u);
  for (int i = 0; i < 6; ++i) v1.null_ref().null_ref();
  v1.raw(tail().data);
  // 0xFFFFFF00: three handles.
  Bytes v0 = controller;
  v0.w(0xFFFFFF00u);
  for (int i = 0; i < 3; ++i) v0.null_ref().null_ref();
  v0.raw(tail().data);
  // No version word: the first handle's marker 0xFFFFFF01 would be a version, so a record
  // without one starts with a bare null reference (int32 0): given back, read as 0xFFFFFF00.
  Bytes none = controller;
  // The bare 0 stands for the object half of the first handle, so five more references complete
  // the three handles.
  none.w(0).null_ref().null_ref().null_ref().null_ref().null_ref();
  none.raw(tail().data);
  for (const Bytes* record : {&v1, &v0, &none}) {
    TransformationController c;
    ASSERT_TRUE(read_all(c, record->data));
    EXPECT_EQ(c.position().x(), 7);
    EXPECT_EQ(c.position().z(), 9);
  }
}

TEST(TransformationRecords, DiscreteRecordWithSharedInterpolator) {
  // The record names the interpolator's class as text, so its factory has to be registered before
  // reading.
  lumora::a3d::register_factories();
  // Position and scale share one stepwise interpolator: the second handle names the object
  // and the block read before.
  const std::string name =
      "class zorel::g::DiscreteInterpolator<struct zorel::g::DiscreteKey<class zorel::math::Vector3<float> > >";
  Bytes interpolator = Bytes().b(0).f(0).f(1).w(1).f(1).f(1).f(1).f(0);
  Bytes record = Bytes().controller(true, false, 1, 0, 1, 0, 1).w(0);
  // The first mention of an object carries its number, class name, byte size and body. The size is
  // taken from the finished body, so it stays right if the body changes.
  record.record(2).new_name(name).w(static_cast<uint32_t>(interpolator.data.size())).raw(interpolator.data);
  record.count_block(3);
  record.null_ref().null_ref();
  // Numbers 2 and 3 alone, without name or body, refer back to the object and count block above.
  // They are valid only because those come earlier in the record.
  record.record(2).record(3);
  record.f(0).f(0).f(0).f(0).f(0).f(0).f(1).f(3).f(3).f(3);
  record = identity_bytes(record);
  DiscreteTransformationController c;
  ASSERT_TRUE(read_all(c, record.data));
  ASSERT_TRUE(c.position_interpolator());
  EXPECT_EQ(c.position_interpolator().get(), c.scale_interpolator().get());
  // Both handles count in one shared block. Had each been given its own block, the count would be
  // 1 and the object would be deleted twice.
  EXPECT_EQ(c.position_interpolator().use_count(), 2);
  // Writing must keep the sharing as well: the second handle goes out as back references, not as
  // another copy of the interpolator.
  EXPECT_EQ(written(c), record.data);
}

}  // namespace transformation_test
