#pragma once
// A 3 x 3 float matrix of a 2-D placement. Row-major: row r, column c is m[3 * r + c].
// A point (x, y) is the column (x, y, 1), so the translation lives in m[2] and m[5].
namespace Nimb {

struct Vector2F {
  float x = 0;
  float y = 0;
};

struct Vector3F {
  float x = 0;
  float y = 0;
  float z = 0;
};

class Matrix3 {
 public:
  Matrix3() { LoadIdentity(); }

  void LoadIdentity();
  // this x other. Each element is a sum of three products taken in extended precision
  // and stored once as a float.
  Matrix3 Multiply(const Matrix3& other) const;
  void Assign(const Matrix3& other);

  // (m2 + (m1 y + m0 x), m5 + (m4 y + m3 x)).
  Vector2F TransformPoint(float x, float y) const;
  // The full product with the column (x, y, z).
  Vector3F TransformVector3(float x, float y, float z) const;

  float m[9];

 protected:
  // For derived matrices that may leave the floats as they are.
  struct Uninitialised {};
  explicit Matrix3(Uninitialised) {}
};

}  // namespace Nimb
