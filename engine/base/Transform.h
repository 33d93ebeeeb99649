#pragma once
// A lazy 2-D transform for the common cases. While only translations and either one
// rotation or one scale have been applied, it keeps them as separate numbers (first
// translation, then the rotation or scale, then the second translation) and builds the
// matrix only when asked; anything more general turns it into a full matrix for good.
#include "engine/base/Transform2D.h"

namespace Nimb {

class Transform {
 public:
  Transform();

  // Back to the identity in simple form.
  void Reset();
  void Translate(float tx, float ty);
  void RotateRad(float angle);
  // Degrees, converted with pi as the float 3.1415927.
  void RotateDeg(float degrees);
  void Scale(float sx, float sy);

  // The matrix, rebuilt first when the simple parts changed.
  const Transform2D& GetMatrix() const;
  // From here on the matrix is the only description.
  void MakeComplex();
  void CalcMatrix() const;

  bool IsComplex() const { return mComplex; }
  // The simple parts, which drawing uses to pick a plain, rotated, mirrored or stretched blit.
  bool HasRotation() const { return mHaveRot; }
  bool HasScale() const { return mHaveScale; }
  float GetTransX1() const { return mTransX1; }
  float GetTransY1() const { return mTransY1; }
  float GetTransX2() const { return mTransX2; }
  float GetTransY2() const { return mTransY2; }
  float GetScaleX() const { return mScaleX; }
  float GetScaleY() const { return mScaleY; }
  float GetRotation() const { return mRot; }

 private:
  bool SecondTranslationIsZero() const { return mTransX2 == 0.0f && mTransY2 == 0.0f; }

  mutable Transform2D mMatrix{false};  // built before first use because mDirty is set
  mutable bool mDirty = true;
  bool mComplex = false;
  bool mHaveRot = false;
  bool mHaveScale = false;
  float mTransX1 = 0, mTransY1 = 0;
  float mTransX2 = 0, mTransY2 = 0;
  float mScaleX = 1, mScaleY = 1;
  float mRot = 0;
};

}  // namespace Nimb
