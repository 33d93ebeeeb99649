/*
 * Builds the single-precision matrices that place, view and project a scene, and inverts them. The
 * builders start from a matrix of zeros and fill in the remaining elements by row and column. The
 * views derive three perpendicular axes from a direction and an up hint with the small vector
 * helpers. Nothing is kept between calls, and degenerate input shows up as infinities or
 * non-numbers in the result, not as an error.
 */
#include "core/animation/MatrixOps.h"

#include <cmath>
#include <utility>

namespace zorel {
namespace lumora {
namespace a3d {

namespace {

Matrix4x4 zero_matrix() {
  Matrix4x4 m;
  for (float& e : m.m) e = 0.0f;
  return m;
}

Vector3F cross(const Vector3F& a, const Vector3F& b) {
  return Vector3F(a.y() * b.z() - a.z() * b.y(), a.z() * b.x() - a.x() * b.z(), a.x() * b.y() - a.y() * b.x());
}

float dot(const Vector3F& a, const Vector3F& b) { return a.x() * b.x() + a.y() * b.y() + a.z() * b.z(); }

Vector3F divided(const Vector3F& v, float d) { return Vector3F(v.x() / d, v.y() / d, v.z() / d); }

}  // namespace

void multiply_in_place(Matrix4x4& m, const Matrix4x4& n) { m = math::multiply(m, n); }

// Factors a copy into lower and upper triangles held together in a, then solves once per unit
// column; each solution is one column of the inverse.
Matrix4x4 inverse(const Matrix4x4& source) {
  float a[4][4];
  for (int r = 0; r < 4; ++r)
    for (int c = 0; c < 4; ++c) a[r][c] = source.at(r, c);
  float scale[4];
  int exchange[4];
  for (int i = 0; i < 4; ++i) {
    float largest = 0.0f;
    for (int j = 0; j < 4; ++j) largest = std::fmax(largest, std::fabs(a[i][j]));
    scale[i] = 1.0f / largest;  // a row of zeros gives infinity, as the format's tools did
  }
  // Crout's order: column by column, the upper part first, then the pivot search below.
  for (int j = 0; j < 4; ++j) {
    for (int i = 0; i < j; ++i) {
      float sum = a[i][j];
      for (int k = 0; k < i; ++k) sum -= a[i][k] * a[k][j];
      a[i][j] = sum;
    }
    float largest = 0.0f;
    int pivot = j;
    for (int i = j; i < 4; ++i) {
      float sum = a[i][j];
      for (int k = 0; k < j; ++k) sum -= a[i][k] * a[k][j];
      a[i][j] = sum;
      float weight = scale[i] * std::fabs(sum);
      // A row of zeros weighs infinity times zero, a non-number, so the comparison fails and it is
      // not chosen.
      if (weight >= largest) {  // on a tie the later row wins
        largest = weight;
        pivot = i;
      }
    }
    if (pivot != j) {
      // Whole rows are swapped, so the multipliers already stored left of column j move with their
      // row.
      for (int k = 0; k < 4; ++k) std::swap(a[pivot][k], a[j][k]);
      scale[pivot] = scale[j];
    }
    exchange[j] = pivot;
    if (a[j][j] == 0.0f) a[j][j] = 1e-20f;
    if (j < 3) {
      float factor = 1.0f / a[j][j];
      for (int i = j + 1; i < 4; ++i) a[i][j] *= factor;
    }
  }
  Matrix4x4 result;
  for (int column = 0; column < 4; ++column) {
    float x[4] = {0, 0, 0, 0};
    x[column] = 1.0f;
    int first = -1;  // the first non-zero element of the right-hand side
    for (int i = 0; i < 4; ++i) {
      int row = exchange[i];
      float sum = x[row];
      x[row] = x[i];
      // Leading zeros of the unit column are skipped: with no exchanges, column 2 sets first to 2
      // and only row 3 subtracts anything.
      if (first >= 0) {
        for (int k = first; k < i; ++k) sum -= a[i][k] * x[k];
      } else if (sum != 0.0f) {
        first = i;
      }
      x[i] = sum;
    }
    for (int i = 3; i >= 0; --i) {
      float sum = x[i];
      for (int k = i + 1; k < 4; ++k) sum -= a[i][k] * x[k];
      x[i] = sum / a[i][i];
    }
    for (int r = 0; r < 4; ++r) result.at(r, column) = x[r];
  }
  return result;
}

void normalise(Vector3F& v) { v = divided(v, std::sqrt(dot(v, v))); }

// Swaps two components and negates one, so the dot product cancels: (3, 4, 0) gives (4, -3, 0),
// then (0.8, -0.6, 0).
Vector3F perpendicular(const Vector3F& v) {
  Vector3F r;
  if (v.x() != 0.0f || v.y() != 0.0f)
    r = Vector3F(v.y(), -v.x(), 0.0f);
  else if (v.z() == 0.0f)
    return Vector3F(0.0f, 0.0f, 0.0f);
  else
    r = Vector3F(0.0f, v.z(), -v.y());
  normalise(r);
  return r;
}

// w takes the view z, so depth runs from 0 to 1 after the division: with n = 1 and f = 5, z = 5
// gives 6.25 - 1.25 = 5, over w = 5 is 1. n and f must differ.
Matrix4x4 perspective(float n, float f, float fov, float aspect) {
  Matrix4x4 m = zero_matrix();
  float s = 1.0f / std::tan(fov / 2.0f);
  m.at(0, 0) = s;
  m.at(1, 1) = s * aspect;
  m.at(2, 2) = f / (f - n);
  m.at(2, 3) = 1.0f;
  m.at(3, 2) = -n * f / (f - n);
  return m;
}

Matrix4x4 orthographic(float n, float f, float w, float h) {
  Matrix4x4 m = zero_matrix();
  m.at(0, 0) = 2.0f / w;
  m.at(1, 1) = 2.0f / h;
  m.at(2, 2) = 1.0f / (f - n);
  m.at(3, 2) = -n / (f - n);
  m.at(3, 3) = 1.0f;
  return m;
}

Matrix4x4 look_at_direction(const Vector3F& eye, const Vector3F& direction, const Vector3F& up_hint) {
  Vector3F d = divided(direction, direction.length());
  Vector3F up = up_hint;
  // A hint parallel to d would make the cross product below zero and its normalising a division by
  // zero. The test presumes a hint of unit length.
  if (std::fabs(std::fabs(dot(up, d)) - 1.0f) < 1.1920929e-7f) up = perpendicular(up);
  Vector3F r = cross(up, d);
  normalise(r);
  Vector3F u = cross(d, r);
  normalise(u);
  Matrix4x4 m = zero_matrix();
  const Vector3F* columns[3] = {&r, &u, &d};
  for (int c = 0; c < 3; ++c) {
    m.at(0, c) = columns[c]->x();
    m.at(1, c) = columns[c]->y();
    m.at(2, c) = columns[c]->z();
    // Row 3 moves the eye to the origin of view space.
    m.at(3, c) = -dot(*columns[c], eye);
  }
  m.at(3, 3) = 1.0f;
  return m;
}

Matrix4x4 look_at(const Vector3F& eye, const Vector3F& target, const Vector3F& up) {
  return look_at_direction(eye, Vector3F(target.x() - eye.x(), target.y() - eye.y(), target.z() - eye.z()), up);
}

// Maps -1..1 to the rectangle and depth 0..1 to min_z..max_z: x = 10, w = 640 sends -1 to 10 and 1
// to 650.
Matrix4x4 viewport_matrix(float x, float y, float w, float h, float min_z, float max_z) {
  Matrix4x4 m = zero_matrix();
  m.at(0, 0) = w / 2.0f;
  m.at(1, 1) = h / 2.0f;
  m.at(2, 2) = max_z - min_z;
  m.at(3, 0) = x + w / 2.0f;
  m.at(3, 1) = y + h / 2.0f;
  m.at(3, 2) = min_z;
  m.at(3, 3) = 1.0f;
  return m;
}

}  // namespace a3d
}  // namespace lumora
}  // namespace zorel
