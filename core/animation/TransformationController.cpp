/*
 * Turns separate position, rotation and scale channels into one 4x4 transformation and stores the
 * controllers that do so. apply maps the time to local time and calls the virtual
 * transformation_at. Both controller kinds build on compose_, which samples each interpolator that
 * is set and uses the fixed value for a channel without one. The two kinds share the helpers for
 * the body of their records and differ in the version word before it and in the final matrix step.
 * The interpolators have to be read before the fixed parts, because reading the fixed parts ends
 * by working out the key range from them.
 */
#include "core/animation/TransformationController.h"

#include <algorithm>
#include <cmath>

#include "core/animation/MatrixOps.h"
#include "core/io/RefsIo.h"

namespace zorel {
namespace g {

namespace {

// Start value for the search for the earliest key. It stays as the begin time when no interpolator
// starts before it.
constexpr float far_begin = 100000.0f;

// The terms give a pure rotation for a quaternion of unit length only, so callers normalise first
// where the length may differ. For z = w = 0.7071 the upper left block becomes 0, -1 / 1, 0, a
// quarter turn; (0, 0, 0, 1) gives the identity.
Matrix4x4 rotation_matrix(const QuaternionF& q) {
  float x = q.x, y = q.y, z = q.z, w = q.w;
  Matrix4x4 m;
  m.set_identity();
  m.at(0, 0) = 1 - 2 * (y * y + z * z);
  m.at(0, 1) = 2 * (x * y - z * w);
  m.at(0, 2) = 2 * (x * z + y * w);
  m.at(1, 0) = 2 * (x * y + z * w);
  m.at(1, 1) = 1 - 2 * (x * x + z * z);
  m.at(1, 2) = 2 * (y * z - x * w);
  m.at(2, 0) = 2 * (x * z - y * w);
  m.at(2, 1) = 2 * (y * z + x * w);
  m.at(2, 2) = 1 - 2 * (x * x + y * y);
  return m;
}

void read_vector(io::IStream& in, Vector3F& v) { read_value(in, v); }

// Goes through a temporary, so that a record cut short after some of the elements leaves m whole
// instead of half old and half new.
void read_matrix(io::IStream& in, Matrix4x4& m) {
  Matrix4x4 read;
  for (float& e : read.m) io::read_int32(in, e);
  if (!in.failed()) m = read;
}

}  // namespace

// The fixed scale starts at 1, since a channel without interpolator uses it and 0 would flatten
// the object. Base and inverse both start as the identity, so they match from the beginning.
template <typename P, typename R>
BasicTransformationController<P, R>::BasicTransformationController() : position_(), rotation_(), scale_(1, 1, 1) {
  transformation_.set_identity();
  base_matrix_.set_identity();
  inverse_base_matrix_.set_identity();
}

template <typename P, typename R>
void BasicTransformationController<P, R>::apply(float time) {
  if (!enabled()) return;
  transformation_ = transformation_at(local_time(time));
}

// Base and inverse are set together here; compose_ uses the stored inverse, so a base changed in
// any other way would leave the two out of step.
template <typename P, typename R>
void BasicTransformationController<P, R>::set_base_matrix(const Matrix4x4& base) {
  base_matrix_ = base;
  inverse_base_matrix_ = lumora::a3d::inverse(base);
}

// Takes the union of the channel ranges: position keys over 2 to 5 and rotation keys over 1 to 4
// give 1 to 5. The end never falls below 0. With no interpolator the range is 100000 to 0, its
// begin after its end. The interpolator setters do not call this, so call it after changing one.
template <typename P, typename R>
void BasicTransformationController<P, R>::update_range() {
  key_begin_ = far_begin;
  key_end_ = 0.0f;
  if (position_interpolator_) {
    if (position_interpolator_->begin_time() < far_begin) key_begin_ = position_interpolator_->begin_time();
    if (position_interpolator_->end_time() > 0.0f) key_end_ = position_interpolator_->end_time();
  }
  if (rotation_interpolator_) {
    key_begin_ = std::min(key_begin_, rotation_interpolator_->begin_time());
    key_end_ = std::max(key_end_, rotation_interpolator_->end_time());
  }
  if (scale_interpolator_) {
    key_begin_ = std::min(key_begin_, scale_interpolator_->begin_time());
    key_end_ = std::max(key_end_, scale_interpolator_->end_time());
  }
  set_range_begin(key_begin_);
  set_range_end(key_end_);
}

template <typename P, typename R>
Matrix4x4 BasicTransformationController<P, R>::compose_(float local) const {
  Vector3F p = position_interpolator_ ? position_interpolator_->value_at(local) : position_;
  QuaternionF r = rotation_;
  // An interpolated quaternion need not have unit length, which rotation_matrix relies on. For (0,
  // 0, 1, 1) the first diagonal term would be 1 - 2 = -1; divided by the length 1.414 it is the 0
  // of a quarter turn. The fixed rotation is used just as it was set.
  if (rotation_interpolator_) {
    r = rotation_interpolator_->value_at(local);
    float length = std::sqrt(r.x * r.x + r.y * r.y + r.z * r.z + r.w * r.w);
    r = QuaternionF(r.x / length, r.y / length, r.z / length, r.w / length);
  }
  Vector3F s = scale_interpolator_ ? scale_interpolator_->value_at(local) : scale_;
  Matrix4x4 m;
  m.set_identity();
  // The order of the four steps matters. With an identity base and rotation, scale 2 and position
  // 3, a point at x = 1 goes to 2 and then to 5; moving first would give 8.
  lumora::a3d::multiply_in_place(m, inverse_base_matrix_);
  m.apply_scale(math::scaling(s.x(), s.y(), s.z()));
  lumora::a3d::multiply_in_place(m, rotation_matrix(r));
  m.apply_translation(p);
  return m;
}

template <typename P, typename R>
void BasicTransformationController<P, R>::read_interpolators_(io::IStream& in) {
  io::read_refs_ptr(in, position_interpolator_);
  io::read_refs_ptr(in, rotation_interpolator_);
  io::read_refs_ptr(in, scale_interpolator_);
}

template <typename P, typename R>
void BasicTransformationController<P, R>::write_interpolators_(io::OStream& out) const {
  io::write_refs_ptr(out, position_interpolator_);
  io::write_refs_ptr(out, rotation_interpolator_);
  io::write_refs_ptr(out, scale_interpolator_);
}

template <typename P, typename R>
void BasicTransformationController<P, R>::read_fixed_parts_(io::IStream& in) {
  read_vector(in, position_);
  read_value(in, rotation_);
  read_vector(in, scale_);
  // Starting from the present base means that a failed read sets the same base again. The inverse
  // is not part of the record and is worked out anew by set_base_matrix.
  Matrix4x4 base = base_matrix_;
  read_matrix(in, base);
  set_base_matrix(base);
  update_range();
}

template <typename P, typename R>
void BasicTransformationController<P, R>::write_fixed_parts_(io::OStream& out) const {
  write_value(out, position_);
  write_value(out, rotation_);
  write_value(out, scale_);
  for (float e : base_matrix_.m) io::write_int32(out, e);
}

// The member templates are defined in this file, so another pair of interpolators needs its own
// instantiation here to link.
template class BasicTransformationController<LinearInterpolator<LinearKey<Vector3F>>, LinearInterpolator<LinearKey<QuaternionF>>>;
template class BasicTransformationController<DiscreteInterpolator<DiscreteKey<Vector3F>>,
                                             DiscreteInterpolator<DiscreteKey<QuaternionF>>>;

// ---- the linear controller ----

void TransformationController::write(io::OStream& out) const {
  Controller::write(out);
  io::write_int32(out, version_current);
  write_interpolators_(out);
  write_fixed_parts_(out);
}

void TransformationController::read(io::IStream& in) {
  Controller::read(in);
  int32_t version = 0;
  io::read_int32(in, version);
  // Without this return a failed read would leave version at 0, which the next test takes for a
  // record without a version word.
  if (in.failed()) return;
  // A word that is none of the three versions already belongs to the interpolators. Its bytes are
  // rebuilt, lowest first, and given back so that read_interpolators_ meets them again: the value
  // 5 goes back as 05 00 00 00.
  if (version != version_oldest && version != version_with_discrete && version != version_current) {
    unsigned char raw[4];
    for (int i = 0; i < 4; ++i) raw[i] = static_cast<unsigned char>(static_cast<uint32_t>(version) >> (8 * i));
    in.give_back(raw, 4);
    version = version_oldest;
  }
  read_interpolators_(in);
  // This form holds three stepwise interpolators between the linear ones and the fixed parts. They
  // must be read even though compose_ does not use them, or read_fixed_parts_ would start in the
  // wrong place.
  if (version == version_with_discrete) {
    RefsPtr<DiscreteInterpolator<DiscreteKey<Vector3F>>> position, scale;
    RefsPtr<DiscreteInterpolator<DiscreteKey<QuaternionF>>> rotation;
    io::read_refs_ptr(in, position);
    io::read_refs_ptr(in, rotation);
    io::read_refs_ptr(in, scale);
    skipped_[0] = position;
    skipped_[1] = rotation;
    skipped_[2] = scale;
  }
  read_fixed_parts_(in);
}

Matrix4x4 TransformationController::transformation_at(float local) const { return compose_(local); }

// ---- the discrete controller ----

void DiscreteTransformationController::write(io::OStream& out) const {
  Controller::write(out);
  io::write_int32(out, static_cast<int32_t>(0));  // version
  write_interpolators_(out);
  write_fixed_parts_(out);
}

void DiscreteTransformationController::read(io::IStream& in) {
  Controller::read(in);
  int32_t version = 0;
  // The word is read to step past it; its value selects nothing.
  io::read_int32(in, version);
  read_interpolators_(in);
  read_fixed_parts_(in);
}

Matrix4x4 DiscreteTransformationController::transformation_at(float local) const {
  // With position 0, scale 1 and no rotation, compose_ yields the inverse base alone, and the
  // multiplication by the base then brings the result back to the identity.
  Matrix4x4 m = compose_(local);
  lumora::a3d::multiply_in_place(m, base_matrix_);
  return m;
}

}  // namespace g
}  // namespace zorel
