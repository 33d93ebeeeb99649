#include "engine/gfx/D3DImage.h"

#include "engine/gfx/D3DHost.h"
#include "engine/gfx/D3DInterface.h"
#include "engine/gfx/Graphics.h"

namespace Nimb {

namespace {

// A linked image's place in its shared texture as a scale and an offset of coordinates 0..1.
Image* MapLink(Image* image, float& offsetU, float& offsetV, float& scaleU, float& scaleV) {
  offsetU = offsetV = 0;
  scaleU = scaleV = 1;
  if (!image || !image->mTextureLink) return image;
  Image* shared = image->mTextureLink;
  const float sw = float(shared->GetWidth()), sh = float(shared->GetHeight());
  if (sw > 0 && sh > 0) {
    scaleU = float(image->GetWidth()) / sw;
    scaleV = float(image->GetHeight()) / sh;
    offsetU = float(image->mLinkRect.x) / sw;
    offsetV = float(image->mLinkRect.y) / sh;
  }
  return shared;
}

Rect Moved(const Rect& r, int dx, int dy) { return Rect(r.x + dx, r.y + dy, r.width, r.height); }

}  // namespace

D3DImage::D3DImage(ImageHost* app, D3DInterface* d3d) : MemoryImage(app), mD3D(d3d) {}

D3DImage::~D3DImage() = default;

D3DInterface* D3DImage::Ready() const { return mD3D && mD3D->HasDevice() ? mD3D : nullptr; }

void D3DImage::ReInit() { mD3D = GetD3DHost()->CurrentD3DInterface(); }

bool D3DImage::PolyFill3D(const Point* points, int count, const Rect* clip, const Color& color, int drawMode, int tx,
                          int ty) {
  D3DInterface* d3d = Ready();
  if (!d3d) return false;
  d3d->FillPoly(points, count, clip, color, drawMode, tx, ty, GetDrawGraphics());
  return true;
}

void D3DImage::FillRect(const Rect& rect, const Color& color, int drawMode) {
  if (D3DInterface* d3d = Ready()) d3d->FillRect(rect, color, drawMode, GetDrawGraphics());
}

void D3DImage::DrawLine(double x1, double y1, double x2, double y2, const Color& color, int drawMode) {
  if (D3DInterface* d3d = Ready()) d3d->DrawLine(x1, y1, x2, y2, color, drawMode, GetDrawGraphics());
}

void D3DImage::DrawLineAA(double x1, double y1, double x2, double y2, const Color& color, int drawMode) {
  if (D3DInterface* d3d = Ready()) d3d->DrawLine(x1, y1, x2, y2, color, drawMode, GetDrawGraphics());
}

void D3DImage::Blt(Image* src, int x, int y, const Rect& srcRect, const Color& color, int drawMode) {
  D3DInterface* d3d = Ready();
  if (!d3d || !src) return;
  int ox, oy;
  Image* texture = GetTextureImage(src, ox, oy);
  const Rect s = Moved(srcRect, ox, oy);
  const Rect d = Rect(x, y, s.width, s.height).Intersection(Rect(0, 0, mWidth, mHeight));
  if (d.width <= 0 || d.height <= 0) return;
  d3d->Blt(texture, float(d.x), float(d.y), Rect(s.x + d.x - x, s.y + d.y - y, d.width, d.height), color, drawMode,
           GetDrawGraphics(), false);
}

void D3DImage::BltF(Image* src, float x, float y, const Rect& srcRect, const Rect& clip, const Color& color,
                    int drawMode) {
  D3DInterface* d3d = Ready();
  if (!d3d || !src) return;
  int ox, oy;
  Image* texture = GetTextureImage(src, ox, oy);
  const Rect s = Moved(srcRect, ox, oy);
  const FRect dest(x, y, s.width, s.height);
  const FRect overlap = dest.Intersection(FRect(clip));
  if (overlap.width <= 0 || overlap.height <= 0) return;
  if (overlap.x == dest.x && overlap.y == dest.y && overlap.width == dest.width && overlap.height == dest.height)
    d3d->Blt(texture, x, y, s, color, drawMode, GetDrawGraphics(), true);
  else
    d3d->BltClipF(texture, x, y, s, clip, color, drawMode, GetDrawGraphics());
}

void D3DImage::BltRotated(Image* src, float x, float y, const Rect& srcRect, const Rect& clip, const Color& color,
                          int drawMode, double angle, float centerX, float centerY) {
  D3DInterface* d3d = Ready();
  if (!d3d || !src) return;
  int ox, oy;
  Image* texture = GetTextureImage(src, ox, oy);
  d3d->BltRotated(texture, x, y, Moved(srcRect, ox, oy), color, drawMode, angle, centerX, centerY, &clip,
                  GetDrawGraphics());
}

void D3DImage::StretchBlt(Image* src, const Rect& destRect, const Rect& srcRect, const Rect& clip, const Color& color,
                          int drawMode, bool fastStretch) {
  D3DInterface* d3d = Ready();
  if (!d3d || !src) return;
  int ox, oy;
  Image* texture = GetTextureImage(src, ox, oy);
  d3d->StretchBlt(texture, destRect, Moved(srcRect, ox, oy), &clip, color, drawMode, fastStretch, GetDrawGraphics(),
                  false);
}

void D3DImage::StretchBltMirror(Image* src, const Rect& destRect, const Rect& srcRect, const Rect& clip,
                                const Color& color, int drawMode, bool fastStretch) {
  D3DInterface* d3d = Ready();
  if (!d3d || !src) return;
  int ox, oy;
  Image* texture = GetTextureImage(src, ox, oy);
  d3d->StretchBlt(texture, destRect, Moved(srcRect, ox, oy), &clip, color, drawMode, fastStretch, GetDrawGraphics(),
                  true);
}

void D3DImage::BltMirror(Image* src, int x, int y, const Rect& srcRect, const Color& color, int drawMode) {
  D3DInterface* d3d = Ready();
  if (!d3d || !src) return;
  int ox, oy;
  Image* texture = GetTextureImage(src, ox, oy);
  d3d->BltMirror(texture, float(x), float(y), Moved(srcRect, ox, oy), color, drawMode, GetDrawGraphics(), false);
}

void D3DImage::BltMatrix(Image* src, float x, float y, const Matrix3& matrix, const Rect& clip, const Color& color,
                         int drawMode, const Rect& srcRect, bool linearBlend) {
  D3DInterface* d3d = Ready();
  if (!d3d || !src) return;
  int ox, oy;
  Image* texture = GetTextureImage(src, ox, oy);
  d3d->BltTransformed(texture, &clip, color, drawMode, Moved(srcRect, ox, oy), matrix, linearBlend, GetDrawGraphics(),
                      x, y, true);
}

void D3DImage::BltTrianglesTex(Image* texture, const TriVertex (*triangles)[3], int count, const Rect&,
                               const Color& color, int drawMode, float tx, float ty, bool linearBlend) {
  D3DInterface* d3d = Ready();
  if (!d3d) return;
  TexCoordMapping m;
  Image* shared = MapLink(texture, m.offsetU0, m.offsetV0, m.scaleU0, m.scaleV0);
  Graphics* g = GetDrawGraphics();
  if (g && g->GetTexture1Image() && g->GetTexture1Image()->mTextureLink)
    g->SetTexture1Image(MapLink(g->GetTexture1Image(), m.offsetU1, m.offsetV1, m.scaleU1, m.scaleV1));
  d3d->DrawTrianglesTex(triangles, count, color, drawMode, shared, g, tx, ty, linearBlend, m);
}

void D3DImage::BltTrianglesTex3D(Image* texture, const TriVertex (*triangles)[3], int count, const Rect&,
                                 const Color& color, int drawMode, float tx, float ty, bool linearBlend) {
  D3DInterface* d3d = Ready();
  if (!d3d) return;
  TexCoordMapping m;
  Image* shared = MapLink(texture, m.offsetU0, m.offsetV0, m.scaleU0, m.scaleV0);
  Graphics* g = GetDrawGraphics();
  if (g && g->GetTexture1Image() && g->GetTexture1Image()->mTextureLink)
    g->SetTexture1Image(MapLink(g->GetTexture1Image(), m.offsetU1, m.offsetV1, m.scaleU1, m.scaleV1));
  d3d->DrawTrianglesTex3D(triangles, count, color, drawMode, shared, g, tx, ty, linearBlend, m);
}

}  // namespace Nimb
