#pragma once
// The 2-D placement types the drawing context takes: a 3 x 3 float matrix and the lazy transform
// that keeps translations plus one rotation or one scale as plain numbers. Only what drawing reads
// is here; the engine's transform math replaces this header when it lands.
#include <cmath>

namespace Nimb {

class Matrix3 {
 public:
  float m[9];  // row-major; a point is the column (x, y, 1), so the translation is m[2], m[5]

  Matrix3() { LoadIdentity(); }
  void LoadIdentity() {
    for (float& v : m) v = 0;
    m[0] = m[4] = m[8] = 1;
  }
};

class Transform {
 public:
  Matrix3 mMatrix;
  bool mNeedCalcMatrix = true;
  bool mComplex = false;
  bool mHaveRot = false;
  bool mHaveScale = false;
  float mTransX1 = 0, mTransY1 = 0;  // applied before the rotation or scale
  float mTransX2 = 0, mTransY2 = 0;  // applied after it
  float mScaleX = 1, mScaleY = 1;
  float mRot = 0;  // radians

  // The matrix, rebuilt from the simple parts when they changed.
  const Matrix3& GetMatrix() {
    if (mComplex || !mNeedCalcMatrix) return mMatrix;
    mNeedCalcMatrix = false;
    double a[9] = {1, 0, mTransX1, 0, 1, mTransY1, 0, 0, 1};
    if (mHaveScale) {
      a[0] = mScaleX;
      a[4] = mScaleY;
    } else if (mHaveRot) {
      const double c = float(std::cos(double(mRot))), s = float(std::sin(double(mRot)));
      const double r0 = c * a[0] + s * a[3], r1 = c * a[1] + s * a[4], r2 = c * a[2] + s * a[5];
      const double r3 = -s * a[0] + c * a[3], r4 = -s * a[1] + c * a[4], r5 = -s * a[2] + c * a[5];
      a[0] = r0, a[1] = r1, a[2] = r2, a[3] = r3, a[4] = r4, a[5] = r5;
    }
    a[2] += mTransX2;
    a[5] += mTransY2;
    for (int i = 0; i < 9; ++i) mMatrix.m[i] = float(a[i]);
    return mMatrix;
  }
};

}  // namespace Nimb
