#pragma once
// The drawing state a Graphics carries and saves on its stack. All fields are public: the 3-D
// animation renderer and the widgets read and write some of them directly.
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
};

}  // namespace Nimb
