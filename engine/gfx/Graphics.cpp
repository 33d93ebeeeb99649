#include "engine/gfx/Graphics.h"

#include <utility>

#include "engine/gfx/Font.h"

namespace Nimb {

namespace {

// The destination of a context made without one: 0 by 0, every operation does nothing.
Image* SharedEmptyImage() {
  static Image empty;
  return &empty;
}

}  // namespace

Graphics::Graphics(Image* destination) {
  mDestImage = destination ? destination : SharedEmptyImage();
  mClipRect = Rect(0, 0, mDestImage->GetWidth(), mDestImage->GetHeight());
  Register();
}

Graphics::Graphics(const Graphics& other) : GraphicsState(other) { Register(); }

Graphics::~Graphics() = default;

void Graphics::PushState() { mStateStack.push_back(*this); }

void Graphics::PopState() {
  if (mStateStack.empty()) return;
  static_cast<GraphicsState&>(*this) = mStateStack.back();
  mStateStack.pop_back();
}

void Graphics::Translate(int dx, int dy) {
  mTransX += static_cast<float>(dx);
  mTransY += static_cast<float>(dy);
}

void Graphics::ClipRect(int x, int y, int width, int height) {
  mClipRect = mClipRect.Intersection(Rect(TX(x), TY(y), width, height));
}

void Graphics::ClearClipRect() {
  mClipRect = Rect(0, 0, mDestImage->GetWidth(), mDestImage->GetHeight()).Intersection(mClipLimit);
  Register();
}

void Graphics::LimitClipRect(int x, int y, int width, int height) {
  ClipRect(x, y, width, height);
  mClipLimit = mClipLimit.Intersection(Rect(TX(x), TY(y), width, height));
}

void Graphics::begin_draw() {
  Register();
  mDestImage->begin_draw();
}

void Graphics::end_draw() {
  Register();
  mDestImage->end_draw();
}

void Graphics::FillRect(int x, int y, int width, int height) {
  Register();
  if (mColor.alpha == 0) return;
  // An empty intersection is still passed on; the destination then draws nothing.
  mDestImage->FillRect(Rect(TX(x), TY(y), width, height).Intersection(mClipRect), mColor, mDrawMode);
}

void Graphics::DrawRect(int x, int y, int width, int height) {
  Register();
  if (mColor.alpha == 0) return;
  const Rect outline(TX(x), TY(y), width + 1, height + 1);
  if (outline.Intersection(mClipRect) == outline) {
    mDestImage->DrawRect(Rect(TX(x), TY(y), width, height), mColor, mDrawMode);
    return;
  }
  FillRect(x, y, width + 1, 1);
  FillRect(x, y + height, width + 1, 1);
  FillRect(x, y + 1, 1, height - 1);
  FillRect(x + width, y + 1, 1, height - 1);
}

bool Graphics::ClipLine(double& x1, double& y1, double& x2, double& y2) const {
  const double left = mClipRect.x, right = double(mClipRect.x) + mClipRect.width;
  const double top = mClipRect.y, bottom = double(mClipRect.y) + mClipRect.height;
  double ax = x1, ay = y1, bx = x2, by = y2;

  if (bx < ax) std::swap(ax, bx), std::swap(ay, by);
  if (left > ax) {
    if (left > bx) return false;
    ay += (left - ax) * (by - ay) / (bx - ax);
    ax = left;
  }
  if (bx >= right) {
    if (right <= ax) return false;
    by += (right - 1 - bx) * (by - ay) / (bx - ax);
    bx = right - 1;
  }
  if (by < ay) std::swap(ax, bx), std::swap(ay, by);
  if (top > ay) {
    if (top > by) return false;
    ax += (top - ay) * (bx - ax) / (by - ay);
    ay = top;
  }
  if (by >= bottom) {
    if (bottom <= ay) return false;
    bx += (bottom - 1 - by) * (bx - ax) / (by - ay);
    by = bottom - 1;
  }
  x1 = ax, y1 = ay, x2 = bx, y2 = by;
  return true;
}

void Graphics::DrawLine(int x1, int y1, int x2, int y2) {
  Register();
  double ax = x1 + double(mTransX), ay = y1 + double(mTransY);
  double bx = x2 + double(mTransX), by = y2 + double(mTransY);
  if (!ClipLine(ax, ay, bx, by)) return;
  mDestImage->DrawLine(ax, ay, bx, by, mColor, mDrawMode);
}

void Graphics::DrawString(const std::wstring& text, int x, int y) {
  Register();
  // The font draws through DrawImageSrc, which translates; the position stays untranslated here.
  if (mFont) mFont->DrawString(this, x, y, text, mColor, mClipRect);
}

void Graphics::DrawTrianglesTex(Image* texture, const TriVertex (*triangles)[3], int count) {
  Register();
  mDestImage->BltTrianglesTex(texture, triangles, count, mClipRect, Tint(), mDrawMode, mTransX,
                              mTransY, mLinearBlend);
}

void Graphics::DrawTrianglesTex3D(Image* texture, const TriVertex (*triangles)[3], int count) {
  Register();
  mDestImage->BltTrianglesTex3D(texture, triangles, count, mClipRect, Tint(), mDrawMode, mTransX,
                                mTransY, mLinearBlend);
}

}  // namespace Nimb
