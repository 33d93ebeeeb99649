#pragma once
// A rotation key of the animation interpolators.

namespace zorel {
namespace math {

template <typename T>
struct Quaternion {
  T x = 0, y = 0, z = 0, w = 1;

  Quaternion() = default;
  Quaternion(T qx, T qy, T qz, T qw) : x(qx), y(qy), z(qz), w(qw) {}
};

using QuaternionF = Quaternion<float>;

}  // namespace math
}  // namespace zorel
