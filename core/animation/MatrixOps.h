#pragma once
// The 4x4 operations the 3-D animation composes its transformations from, over the maker's
// row-major matrices used with row vectors (p' = p x M, so in M x N the matrix M acts first;
// the translation is in row 3). Everything is computed in single precision.
#include "core/math/Matrix.h"
#include "core/math/Vector3.h"

namespace zorel {
namespace lumora {
namespace a3d {

using math::Matrix4x4;
using math::Vector3F;

// m becomes m x n.
void multiply_in_place(Matrix4x4& m, const Matrix4x4& n);
// The inverse by LU decomposition with implicit partial pivoting. A singular matrix is not
// reported: a zero pivot is replaced by 1e-20.
Matrix4x4 inverse(const Matrix4x4& m);
// v divided by its length, in place (a zero vector gives non-numbers).
void normalise(Vector3F& v);
// A unit vector at right angles to v; the zero vector for the zero vector.
Vector3F perpendicular(const Vector3F& v);
// fov is the horizontal field of view in radians, aspect = width / height.
Matrix4x4 perspective(float near_plane, float far_plane, float fov, float aspect);
Matrix4x4 orthographic(float near_plane, float far_plane, float width, float height);
// A left-handed view: the eye looks along +z of view space, up along +y.
Matrix4x4 look_at_direction(const Vector3F& eye, const Vector3F& direction, const Vector3F& up);
Matrix4x4 look_at(const Vector3F& eye, const Vector3F& target, const Vector3F& up);
// Does not flip y; callers flip it where they need to.
Matrix4x4 viewport_matrix(float x, float y, float width, float height, float min_z, float max_z);

}  // namespace a3d
}  // namespace lumora
}  // namespace zorel
