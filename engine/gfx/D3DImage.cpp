/*
 * Sends each drawing operation on the image to the matching d3dforward function, together with the
 * image's own drawing context. Every operation asks Ready() first, so the device is checked anew
 * at each call and drawing without one does nothing. The software drawing of the base class is not
 * used as a fallback in these overrides. The interface is given at construction and can be
 * exchanged later by ReInit, after which the next call draws through the new one.
 */
#include "engine/gfx/D3DImage.h"

#include "engine/gfx/D3DForward.h"
#include "engine/gfx/D3DHost.h"
#include "engine/gfx/D3DInterface.h"

namespace Nimb {

// The interface is only pointed to, so it has to outlive the image or be replaced through ReInit
// before the next drawing call.
D3DImage::D3DImage(ImageHost* app, D3DInterface* d3d) : MemoryImage(app), mD3D(d3d) {}

D3DImage::~D3DImage() = default;

// Covers both a null interface and one that has no device at the moment, so callers need just one
// test.
D3DInterface* D3DImage::Ready() const { return mD3D && mD3D->HasDevice() ? mD3D : nullptr; }

// Takes whatever interface the published host has now. With the null host that is null, and
// drawing then does nothing until a later ReInit finds an interface.
void D3DImage::ReInit() { mD3D = GetD3DHost()->CurrentD3DInterface(); }

bool D3DImage::PolyFill3D(const Point* points, int count, const Rect* clip, const Color& color, int drawMode, int tx,
                          int ty) {
  D3DInterface* d3d = Ready();
  // The one operation here that reports back: false tells the caller that nothing was drawn,
  // whereas the void ones stay silent.
  if (!d3d) return false;
  d3dforward::PolyFill3D(d3d, GetDrawGraphics(), points, count, clip, color, drawMode, tx, ty);
  return true;
}

void D3DImage::FillRect(const Rect& rect, const Color& color, int drawMode) {
  if (D3DInterface* d3d = Ready()) d3dforward::FillRect(d3d, GetDrawGraphics(), rect, color, drawMode);
}

void D3DImage::DrawLine(double x1, double y1, double x2, double y2, const Color& color, int drawMode) {
  if (D3DInterface* d3d = Ready()) d3dforward::DrawLine(d3d, GetDrawGraphics(), x1, y1, x2, y2, color, drawMode);
}

void D3DImage::DrawLineAA(double x1, double y1, double x2, double y2, const Color& color, int drawMode) {
  // Takes the same path as DrawLine; no smoothing is asked for at this level.
  if (D3DInterface* d3d = Ready()) d3dforward::DrawLine(d3d, GetDrawGraphics(), x1, y1, x2, y2, color, drawMode);
}

void D3DImage::Blt(Image* src, int x, int y, const Rect& srcRect, const Color& color, int drawMode) {
  if (D3DInterface* d3d = Ready())
    d3dforward::Blt(d3d, GetDrawGraphics(), mWidth, mHeight, src, x, y, srcRect, color, drawMode);
}

void D3DImage::BltPieces(Image* src, const PlacedPiece* pieces, int count, const Color& color, int drawMode) {
  if (D3DInterface* d3d = Ready())
    d3dforward::BltPieces(d3d, GetDrawGraphics(), mWidth, mHeight, src, pieces, count, color, drawMode);
}

void D3DImage::BltF(Image* src, float x, float y, const Rect& srcRect, const Rect& clip, const Color& color,
                    int drawMode) {
  if (D3DInterface* d3d = Ready()) d3dforward::BltF(d3d, GetDrawGraphics(), src, x, y, srcRect, clip, color, drawMode);
}

void D3DImage::BltRotated(Image* src, float x, float y, const Rect& srcRect, const Rect& clip, const Color& color,
                          int drawMode, double angle, float centerX, float centerY) {
  if (D3DInterface* d3d = Ready())
    d3dforward::BltRotated(d3d, GetDrawGraphics(), src, x, y, srcRect, clip, color, drawMode, angle, centerX, centerY);
}

void D3DImage::StretchBlt(Image* src, const Rect& destRect, const Rect& srcRect, const Rect& clip, const Color& color,
                          int drawMode, bool fastStretch) {
  if (D3DInterface* d3d = Ready())
    d3dforward::StretchBlt(d3d, GetDrawGraphics(), src, destRect, srcRect, clip, color, drawMode, fastStretch, false);
}

void D3DImage::StretchBltMirror(Image* src, const Rect& destRect, const Rect& srcRect, const Rect& clip,
                                const Color& color, int drawMode, bool fastStretch) {
  if (D3DInterface* d3d = Ready())
    d3dforward::StretchBlt(d3d, GetDrawGraphics(), src, destRect, srcRect, clip, color, drawMode, fastStretch, true);
}

void D3DImage::BltMirror(Image* src, int x, int y, const Rect& srcRect, const Color& color, int drawMode) {
  if (D3DInterface* d3d = Ready()) d3dforward::BltMirror(d3d, GetDrawGraphics(), src, x, y, srcRect, color, drawMode);
}

void D3DImage::BltMatrix(Image* src, float x, float y, const Matrix3& matrix, const Rect& clip, const Color& color,
                         int drawMode, const Rect& srcRect, bool linearBlend) {
  if (D3DInterface* d3d = Ready())
    d3dforward::BltMatrix(d3d, GetDrawGraphics(), src, x, y, matrix, clip, color, drawMode, srcRect, linearBlend);
}

void D3DImage::BltMatrices(Image* src, const PlacedCopy* copies, int count, float x, float y, const Rect& clip,
                           bool tinted, int drawMode, const Rect& srcRect, bool linearBlend) {
  if (D3DInterface* d3d = Ready())
    d3dforward::BltMatrices(d3d, GetDrawGraphics(), src, copies, count, x, y, clip, tinted, drawMode, srcRect,
                            linearBlend);
}

// The clip parameter is unnamed because it isn't passed on: the triangles go to the device with
// only their offset, colour and mode.
void D3DImage::BltTrianglesTex(Image* texture, const TriVertex (*triangles)[3], int count, const Rect&,
                               const Color& color, int drawMode, float tx, float ty, bool linearBlend) {
  if (D3DInterface* d3d = Ready())
    d3dforward::BltTrianglesTex(d3d, GetDrawGraphics(), texture, triangles, count, color, drawMode, tx, ty,
                                linearBlend, false);
}

void D3DImage::BltTrianglesTex3D(Image* texture, const TriVertex (*triangles)[3], int count, const Rect&,
                                 const Color& color, int drawMode, float tx, float ty, bool linearBlend) {
  if (D3DInterface* d3d = Ready())
    d3dforward::BltTrianglesTex(d3d, GetDrawGraphics(), texture, triangles, count, color, drawMode, tx, ty,
                                linearBlend, true);
}

}  // namespace Nimb
