#pragma once
// The drawing state a Graphics carries and saves on its stack. All fields are public: the 3-D
// animation renderer and the widgets read and write some of them directly.
#include <algorithm>
#include <iterator>

#include "engine/gfx/Color.h"
#include "engine/gfx/Matrix4x4.h"
#include "engine/gfx/Rect.h"

namespace Nimb {

class Font;
class Image;

class GraphicsState {
 public:
  Image* mDestImage = nullptr;
  Image* mTexture1Image = nullptr;  // second texture of 3-D triangle draws (alpha mask)
  float mTransX = 0;
  float mTransY = 0;
  float mScaleX = 1;  // applied by the whole-image and source-rectangle draws only
  float mScaleY = 1;
  float mScaleOrigX = 0;
  float mScaleOrigY = 0;
  float mFogDensity = 0;
  Rect mClipRect;
  // What ClearClipRect gives back, beside the destination's bounds: everywhere, unless a pass
  // that draws only a part of the destination limited it there (Graphics::LimitClipRect).
  Rect mClipLimit{-(1 << 29), -(1 << 29), 1 << 30, 1 << 30};
  Color mColor;
  Color mFogColor;
  Font* mFont = nullptr;
  int mDrawMode = 0;  // 0 normal, 1 additive, 2 multiply
  bool mColorizeImages = false;
  bool mFastStretch = false;
  bool mWriteColoredString = true;  // the text layout honours colour escapes
  bool mLinearBlend = true;
  int mTextureColorOp = 4;  // modulate
  int mSrcBlend = 5;        // source alpha
  int mDestBlend = 6;       // inverse source alpha
  bool mNoCulling = true;
  bool mFogEnabled = false;
  bool mTexture0WrapU = true;
  bool mTexture0WrapV = true;
  bool mTexture1WrapU = true;
  bool mTexture1WrapV = true;
  Matrix4x4 mViewMatrix;
  Matrix4x4 mProjectionMatrix;
  Matrix4x4 mWorldMatrix;
  Matrix4x4 mTexture0Matrix;
  Matrix4x4 mTexture1Matrix;

  // Whether two states draw alike: every field the same.
  bool operator==(const GraphicsState& o) const {
    auto same = [](const Matrix4x4& a, const Matrix4x4& b) {
      return std::equal(std::begin(a.m), std::end(a.m), std::begin(b.m));
    };
    return mDestImage == o.mDestImage && mTexture1Image == o.mTexture1Image && mTransX == o.mTransX &&
           mTransY == o.mTransY && mScaleX == o.mScaleX && mScaleY == o.mScaleY && mScaleOrigX == o.mScaleOrigX &&
           mScaleOrigY == o.mScaleOrigY && mFogDensity == o.mFogDensity && mClipRect == o.mClipRect &&
           mClipLimit == o.mClipLimit &&
           mColor == o.mColor && mFogColor == o.mFogColor && mFont == o.mFont && mDrawMode == o.mDrawMode &&
           mColorizeImages == o.mColorizeImages && mFastStretch == o.mFastStretch &&
           mWriteColoredString == o.mWriteColoredString && mLinearBlend == o.mLinearBlend &&
           mTextureColorOp == o.mTextureColorOp && mSrcBlend == o.mSrcBlend && mDestBlend == o.mDestBlend &&
           mNoCulling == o.mNoCulling && mFogEnabled == o.mFogEnabled && mTexture0WrapU == o.mTexture0WrapU &&
           mTexture0WrapV == o.mTexture0WrapV && mTexture1WrapU == o.mTexture1WrapU &&
           mTexture1WrapV == o.mTexture1WrapV && same(mViewMatrix, o.mViewMatrix) &&
           same(mProjectionMatrix, o.mProjectionMatrix) && same(mWorldMatrix, o.mWorldMatrix) &&
           same(mTexture0Matrix, o.mTexture0Matrix) && same(mTexture1Matrix, o.mTexture1Matrix);
  }
  bool operator!=(const GraphicsState& o) const { return !(*this == o); }
};

}  // namespace Nimb
