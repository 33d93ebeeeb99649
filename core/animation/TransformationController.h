#pragma once
// Controllers that give a scene object its 4x4 transformation at a time from position,
// rotation and scale interpolators (linear or stepwise), each falling back to a fixed value,
// applied to the object in the frame of its stored base pose.
#include <cstdint>

#include "core/RefsPtr.h"
#include "core/animation/Controller.h"
#include "core/animation/Interpolators.h"
#include "core/math/Matrix.h"
#include "core/math/Quaternion.h"
#include "core/math/Vector3.h"

namespace zorel {
namespace g {

using math::Matrix4x4;

template <typename PositionInterpolator, typename RotationInterpolator>
class BasicTransformationController : public Controller {
 public:
  BasicTransformationController();

  // Transformation at the local time, kept for the owner; a disabled controller keeps its.
  void apply(float time) override;
  virtual Matrix4x4 transformation_at(float local) const = 0;

  // The interpolators' time range becomes the controller's range.
  void update_range();

  void set_position(const Vector3F& p) { position_ = p; }
  void set_rotation(const QuaternionF& r) { rotation_ = r; }
  void set_scale(const Vector3F& s) { scale_ = s; }
  void set_base_matrix(const Matrix4x4& base);
  void set_position_interpolator(const RefsPtr<PositionInterpolator>& i) { position_interpolator_ = i; }
  void set_rotation_interpolator(const RefsPtr<RotationInterpolator>& i) { rotation_interpolator_ = i; }
  void set_scale_interpolator(const RefsPtr<PositionInterpolator>& i) { scale_interpolator_ = i; }

  const Vector3F& position() const { return position_; }
  const QuaternionF& rotation() const { return rotation_; }
  const Vector3F& scale() const { return scale_; }
  const Matrix4x4& transformation() const { return transformation_; }
  const Matrix4x4& base_matrix() const { return base_matrix_; }
  const Matrix4x4& inverse_base_matrix() const { return inverse_base_matrix_; }
  float key_begin() const { return key_begin_; }
  float key_end() const { return key_end_; }
  const RefsPtr<PositionInterpolator>& position_interpolator() const { return position_interpolator_; }
  const RefsPtr<RotationInterpolator>& rotation_interpolator() const { return rotation_interpolator_; }
  const RefsPtr<PositionInterpolator>& scale_interpolator() const { return scale_interpolator_; }

 protected:
  // inverse base x S x R x T, single precision.
  Matrix4x4 compose_(float local) const;
  // The parts every record ends with: the fixed position, rotation, scale and base matrix.
  void read_fixed_parts_(io::IStream& in);
  void write_fixed_parts_(io::OStream& out) const;
  void read_interpolators_(io::IStream& in);
  void write_interpolators_(io::OStream& out) const;

  RefsPtr<PositionInterpolator> position_interpolator_;
  RefsPtr<RotationInterpolator> rotation_interpolator_;
  RefsPtr<PositionInterpolator> scale_interpolator_;
  Vector3F position_;
  QuaternionF rotation_;
  Vector3F scale_;
  float key_begin_ = 0.0f;
  float key_end_ = 1.0f;
  Matrix4x4 transformation_;
  Matrix4x4 base_matrix_;
  Matrix4x4 inverse_base_matrix_;
};

class TransformationController
    : public BasicTransformationController<LinearInterpolator<LinearKey<Vector3F>>, LinearInterpolator<LinearKey<QuaternionF>>> {
 public:
  static constexpr int32_t version_oldest = static_cast<int32_t>(0xFFFFFF00u);
  static constexpr int32_t version_with_discrete = static_cast<int32_t>(0xFFFFFF01u);
  static constexpr int32_t version_current = static_cast<int32_t>(0xFFFFFF02u);

  void write(io::OStream& out) const override;
  void read(io::IStream& in) override;
  Matrix4x4 transformation_at(float local) const override;

 private:
  // The stepwise interpolators of one older record form are skipped, but kept alive for
  // the stream's later references to them.
  RefsPtr<io::Object> skipped_[3];
};

class DiscreteTransformationController
    : public BasicTransformationController<DiscreteInterpolator<DiscreteKey<Vector3F>>, DiscreteInterpolator<DiscreteKey<QuaternionF>>> {
 public:
  void write(io::OStream& out) const override;
  void read(io::IStream& in) override;
  // Ends back in the base pose: inverse base x S x R x T x base.
  Matrix4x4 transformation_at(float local) const override;
};

}  // namespace g
}  // namespace zorel
