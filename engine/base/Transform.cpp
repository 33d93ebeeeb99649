#include "engine/base/Transform.h"

namespace Nimb {

Transform::Transform() { Reset(); }

void Transform::Reset() {
  mDirty = true;
  mComplex = false;
  mHaveRot = false;
  mHaveScale = false;
  mTransX1 = mTransY1 = 0;
  mTransX2 = mTransY2 = 0;
  mScaleX = mScaleY = 1;
  mRot = 0;
}

void Transform::Translate(float tx, float ty) {
  if (mComplex) {
    mMatrix.Translate(tx, ty);
    return;
  }
  mDirty = true;
  if (mHaveRot || mHaveScale) {
    mTransX2 += tx;
    mTransY2 += ty;
  } else {
    mTransX1 += tx;
    mTransY1 += ty;
  }
}

void Transform::RotateRad(float angle) {
  // Angles only add up while no translation has been applied after the held rotation;
  // otherwise that translation would have to turn too, which the simple form cannot say.
  if (!mComplex && !mHaveScale && SecondTranslationIsZero()) {
    mDirty = true;
    mHaveRot = true;
    mRot += angle;
    return;
  }
  if (!mComplex) MakeComplex();
  mMatrix.RotateRad(angle);
}

void Transform::RotateDeg(float degrees) { RotateRad(degrees * 3.1415927f / 180.0f); }

void Transform::Scale(float sx, float sy) {
  // A mirror (-1 on x) is kept simple once; the held scale multiplies only while no
  // translation follows it, for the same reason as the rotation.
  if (!mComplex && !mHaveRot && mTransX1 == 0.0f && mTransY1 == 0.0f &&
      SecondTranslationIsZero() && (sx >= 0.0f || sx * mScaleX == -1.0f) && sy >= 0.0f) {
    mDirty = true;
    mHaveScale = true;
    mScaleX *= sx;
    mScaleY *= sy;
    return;
  }
  if (!mComplex) MakeComplex();
  mMatrix.Scale(sx, sy);
}

const Transform2D& Transform::GetMatrix() const {
  CalcMatrix();
  return mMatrix;
}

void Transform::MakeComplex() {
  if (mComplex) return;
  mComplex = true;
  CalcMatrix();
}

void Transform::CalcMatrix() const {
  if (!mDirty) return;
  mDirty = false;
  mMatrix.LoadIdentity();
  mMatrix.m[2] = mTransX1;
  mMatrix.m[5] = mTransY1;
  mMatrix.m[8] = 1.0f;
  if (mHaveScale) {
    mMatrix.m[0] = mScaleX;
    mMatrix.m[4] = mScaleY;
  } else if (mHaveRot) {
    mMatrix.RotateRad(mRot);
  }
  if (!SecondTranslationIsZero()) mMatrix.Translate(mTransX2, mTransY2);
}

}  // namespace Nimb
