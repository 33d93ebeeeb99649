#pragma once
// The drawing context every layer draws through. It holds a state (destination, translation,
// clip, colour, font, draw mode, flags, 3-D state) and a stack of saved states, and turns each
// request into a call of the destination image's virtual operations: it translates, clips,
// follows an image's link into its shared texture and picks the tint.
#include <list>
#include <string>
#include <vector>

#include "engine/base/Transform.h"
#include "engine/gfx/GraphicsState.h"
#include "engine/gfx/Image.h"

namespace Nimb {

class Graphics : public GraphicsState {
 public:
  // A null destination draws into a shared empty image, where every call does nothing.
  explicit Graphics(Image* destination = nullptr);
  // Copies the state, not the stack.
  Graphics(const Graphics& other);
  Graphics& operator=(const Graphics&) = delete;
  virtual ~Graphics();

  Graphics* Create() const { return new Graphics(*this); }

  void PushState();
  void PopState();

  void SetColor(const Color& c) { mColor = c; }
  const Color& GetColor() const { return mColor; }
  void SetDrawMode(int mode) { mDrawMode = mode; }
  int GetDrawMode() const { return mDrawMode; }
  void SetColorizeImages(bool on) { mColorizeImages = on; }
  bool GetColorizeImages() const { return mColorizeImages; }
  void SetFastStretch(bool on) { mFastStretch = on; }
  bool GetFastStretch() const { return mFastStretch; }
  void SetLinearBlend(bool on) { mLinearBlend = on; }
  void SetFont(Font* font) { mFont = font; }
  Font* GetFont() const { return mFont; }
  void SetNoCulling(bool on) { mNoCulling = on; }
  bool GetNoCulling() const { return mNoCulling; }
  void SetTexture0WrapU(bool on) { mTexture0WrapU = on; }
  void SetTexture0WrapV(bool on) { mTexture0WrapV = on; }
  void SetTexture1WrapU(bool on) { mTexture1WrapU = on; }
  void SetTexture1WrapV(bool on) { mTexture1WrapV = on; }
  bool GetTexture0WrapU() const { return mTexture0WrapU; }
  bool GetTexture0WrapV() const { return mTexture0WrapV; }
  bool GetTexture1WrapU() const { return mTexture1WrapU; }
  bool GetTexture1WrapV() const { return mTexture1WrapV; }
  void SetFogEnabled(bool on) { mFogEnabled = on; }
  bool GetFogEnabled() const { return mFogEnabled; }
  void SetFogColor(const Color& c) { mFogColor = c; }
  const Color& GetFogColor() const { return mFogColor; }
  void SetFogDensity(float d) { mFogDensity = d; }
  float GetFogDensity() const { return mFogDensity; }
  void SetTexture1Image(Image* image) { mTexture1Image = image; }
  Image* GetTexture1Image() const { return mTexture1Image; }
  int GetTextureColorOp() const { return mTextureColorOp; }
  int GetSrcBlend() const { return mSrcBlend; }
  int GetDestBlend() const { return mDestBlend; }

  void SetViewMatrix(const Matrix4x4& m) { mViewMatrix = m; }
  void SetProjectionMatrix(const Matrix4x4& m) { mProjectionMatrix = m; }
  void SetWorldMatrix(const Matrix4x4& m) { mWorldMatrix = m; }
  void SetTexture0Matrix(const Matrix4x4& m) { mTexture0Matrix = m; }
  void SetTexture1Matrix(const Matrix4x4& m) { mTexture1Matrix = m; }
  Matrix4x4* GetViewMatrix() { return &mViewMatrix; }
  Matrix4x4* GetProjectionMatrix() { return &mProjectionMatrix; }
  Matrix4x4* GetWorldMatrix() { return &mWorldMatrix; }
  Matrix4x4* GetTexture0Matrix() { return &mTexture0Matrix; }
  Matrix4x4* GetTexture1Matrix() { return &mTexture1Matrix; }

  void Translate(int dx, int dy);
  // Can only shrink the clip; x and y are moved by the translation first.
  void ClipRect(int x, int y, int width, int height);
  void ClipRect(const Rect& r) { ClipRect(r.x, r.y, r.width, r.height); }
  // The whole destination, within the limit a pass set (LimitClipRect).
  void ClearClipRect();
  // Shrinks the clip as ClipRect does, and also what ClearClipRect gives back: a pass drawing
  // one part of the destination keeps every draw of its widgets inside that part.
  void LimitClipRect(int x, int y, int width, int height);

  void begin_draw();
  void end_draw();

  void FillRect(int x, int y, int width, int height);
  void FillRect(const Rect& r) { FillRect(r.x, r.y, r.width, r.height); }
  // The outline covers width + 1 by height + 1 pixels.
  void DrawRect(int x, int y, int width, int height);
  void DrawRect(const Rect& r) { DrawRect(r.x, r.y, r.width, r.height); }
  void DrawLine(int x1, int y1, int x2, int y2);
  // Clips a line to the clip rectangle; false when nothing of it is left.
  bool ClipLine(double& x1, double& y1, double& x2, double& y2) const;
  void DrawString(const std::wstring& text, int x, int y);

  void DrawImage(Image* image, int x, int y);
  void DrawImageSrc(Image* image, int x, int y, const Rect& src);
  // DrawImageSrc of each piece of one image in their order, in one draw where the target
  // allows (a string's glyphs). The pieces are rewritten: each becomes its part within the clip
  // in the target's pixels, the empty ones dropped.
  void DrawImagePieces(Image* image, std::vector<PlacedPiece>& pieces);
  void DrawImageStretched(Image* image, int x, int y, int width, int height);
  void DrawImageRect(Image* image, const Rect& dest, const Rect& src);
  void DrawImageMirror(Image* image, int x, int y, bool mirror = true);
  void DrawImageMirrorSrc(Image* image, int x, int y, const Rect& src, bool mirror = true);
  void DrawImageMirrorRect(Image* image, const Rect& dest, const Rect& src, bool mirror = true);
  void DrawImageF(Image* image, float x, float y);
  void DrawImageFSrc(Image* image, float x, float y, const Rect& src);
  // The rotation centre is the middle of the source (or of the whole image).
  void DrawImageRotated(Image* image, int x, int y, double angle, const Rect* src = nullptr);
  void DrawImageRotatedAt(Image* image, int x, int y, double angle, int centerX, int centerY,
                          const Rect* src = nullptr);
  void DrawImageRotatedF(Image* image, float x, float y, double angle, float centerX,
                         float centerY, const Rect* src = nullptr);
  void DrawImageMatrix(Image* image, const Matrix3& matrix, const Rect& src, float x, float y);
  // The whole image once for each copy, as DrawImageMatrix with the copy's matrix and place and
  // the copy's colour as the colour; the 3-D device draws them all in one draw.
  void DrawImageMatrices(Image* image, const PlacedCopy* copies, int count);
  // The transform places the source's centre at (x, y); the plain form at whole pixels.
  void DrawImageTransform(Image* image, const Transform& transform, float x, float y);
  void DrawImageTransformF(Image* image, const Transform& transform, float x, float y);
  void DrawImageTransformFSrc(Image* image, const Transform& transform, const Rect& src, float x,
                              float y);
  void DrawTrianglesTex(Image* texture, const TriVertex (*triangles)[3], int count);
  void DrawTrianglesTex3D(Image* texture, const TriVertex (*triangles)[3], int count);
  // A 3 x 3 box: corners as they are, edges and centre tiled.
  void DrawImageBox(const Rect& dest, Image* image);
  void DrawImageBoxSrc(const Rect& src, const Rect& dest, Image* image);

 private:
  std::list<GraphicsState> mStateStack;

  // Registers this context with the destination, as every drawing call does first.
  void Register() { mDestImage->SetDrawGraphics(this); }
  int TX(int x) const { return static_cast<int>(static_cast<float>(x) + mTransX); }
  int TY(int y) const { return static_cast<int>(static_cast<float>(y) + mTransY); }
  const Color& Tint() const { return mColorizeImages ? mColor : Color::White; }
  void DrawImageTransformHelper(Image* image, const Transform& transform, const Rect& src, float x,
                                float y, bool fractional);
};

}  // namespace Nimb
