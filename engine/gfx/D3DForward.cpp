/*
 * Rewrites an image's drawing calls as calls on the D3DInterface. Operations with a source first
 * find the texture that really holds its pixels, then shift the source rectangle by the source's
 * offset there; triangles get a scale and an offset for their coordinates instead. Integer blits
 * are cropped here by moving source and destination together, while the other operations hand
 * their clip on or have none. No function here asks whether the interface has a device, so callers
 * settle that before they call.
 */
#include "engine/gfx/D3DForward.h"

#include "engine/gfx/D3DInterface.h"
#include "engine/gfx/Graphics.h"

namespace Nimb {
namespace d3dforward {

namespace {

// A linked image's place in its shared texture as a scale and an offset of coordinates 0..1.
Image* MapLink(Image* image, float& offsetU, float& offsetV, float& scaleU, float& scaleV) {
  TextureLinkFactors f;
  Image* shared = MapTextureLink(image, f);
  offsetU = f.offsetU, offsetV = f.offsetV, scaleU = f.scaleU, scaleV = f.scaleV;
  return shared;
}

// Shifts a source rectangle from the image's own pixels to those of the texture it shares; the
// size stays as it was.
Rect Moved(const Rect& r, int dx, int dy) { return Rect(r.x + dx, r.y + dy, r.width, r.height); }

}  // namespace

void PolyFill3D(D3DInterface* d3d, Graphics* g, const Point* points, int count, const Rect* clip, const Color& color,
                int drawMode, int tx, int ty) {
  d3d->FillPoly(points, count, clip, color, drawMode, tx, ty, g);
}

void FillRect(D3DInterface* d3d, Graphics* g, const Rect& rect, const Color& color, int drawMode) {
  d3d->FillRect(rect, color, drawMode, g);
}

void DrawLine(D3DInterface* d3d, Graphics* g, double x1, double y1, double x2, double y2, const Color& color,
              int drawMode) {
  d3d->DrawLine(x1, y1, x2, y2, color, drawMode, g);
}

void Blt(D3DInterface* d3d, Graphics* g, int width, int height, Image* src, int x, int y, const Rect& srcRect,
         const Color& color, int drawMode) {
  if (!src) return;
  int ox, oy;
  Image* texture = GetTextureImage(src, ox, oy);
  const Rect s = Moved(srcRect, ox, oy);
  // The part of the destination inside the target, which may be empty, in which case nothing is
  // drawn.
  const Rect d = Rect(x, y, s.width, s.height).Intersection(Rect(0, 0, width, height));
  if (d.width <= 0 || d.height <= 0) return;
  // Whatever is cut from the left or top is also skipped in the source. With x = -5, a 20 wide
  // source and a texture offset of 64, s.x is 64, d covers 0 to 15, and the source starts at 64 +
  // 0 + 5 = 69 with width 15.
  d3d->Blt(texture, float(d.x), float(d.y), Rect(s.x + d.x - x, s.y + d.y - y, d.width, d.height), color, drawMode, g,
           false);
}

void BltPieces(D3DInterface* d3d, Graphics* g, int width, int height, Image* src, const PlacedPiece* pieces, int count,
               const Color& color, int drawMode) {
  if (!src || count <= 0) return;
  int ox, oy;
  Image* texture = GetTextureImage(src, ox, oy);
  // The list is borrowed from the interface, so what an earlier call left in it must be cleared
  // first; clearing keeps the memory for the next batch.
  std::vector<PlacedPiece>& cut = d3d->PieceScratch();
  cut.clear();
  for (int i = 0; i < count; ++i) {
    const PlacedPiece& p = pieces[i];
    const Rect s = Moved(p.src, ox, oy);
    const Rect d = Rect(p.x, p.y, s.width, s.height).Intersection(Rect(0, 0, width, height));
    // A piece wholly outside the target is dropped and the others still go out in the one draw.
    if (d.width <= 0 || d.height <= 0) continue;
    cut.push_back({d.x, d.y, Rect(s.x + d.x - p.x, s.y + d.y - p.y, d.width, d.height)});
  }
  d3d->BltPieces(texture, cut.data(), int(cut.size()), color, drawMode, g);
}

void BltF(D3DInterface* d3d, Graphics* g, Image* src, float x, float y, const Rect& srcRect, const Rect& clip,
          const Color& color, int drawMode) {
  if (!src) return;
  int ox, oy;
  Image* texture = GetTextureImage(src, ox, oy);
  const Rect s = Moved(srcRect, ox, oy);
  const FRect dest(x, y, s.width, s.height);
  const FRect overlap = dest.Intersection(FRect(clip));
  if (overlap.width <= 0 || overlap.height <= 0) return;
  // Equality in all four fields means the clip cuts nothing off, so the plain blit will do. A 20
  // wide source at x = 10.5 under a clip ending at 25 overlaps by only 14.5 and takes the clipping
  // path, which gets the whole source rectangle and does the cutting itself.
  if (overlap.x == dest.x && overlap.y == dest.y && overlap.width == dest.width && overlap.height == dest.height)
    d3d->Blt(texture, x, y, s, color, drawMode, g, true);
  else
    d3d->BltClipF(texture, x, y, s, clip, color, drawMode, g);
}

void BltRotated(D3DInterface* d3d, Graphics* g, Image* src, float x, float y, const Rect& srcRect, const Rect& clip,
                const Color& color, int drawMode, double angle, float centerX, float centerY) {
  if (!src) return;
  int ox, oy;
  Image* texture = GetTextureImage(src, ox, oy);
  // A turned rectangle can't be cropped by shrinking its source, so the clip goes along with the
  // full rectangle.
  d3d->BltRotated(texture, x, y, Moved(srcRect, ox, oy), color, drawMode, angle, centerX, centerY, &clip, g);
}

void StretchBlt(D3DInterface* d3d, Graphics* g, Image* src, const Rect& destRect, const Rect& srcRect,
                const Rect& clip, const Color& color, int drawMode, bool fastStretch, bool mirror) {
  if (!src) return;
  int ox, oy;
  Image* texture = GetTextureImage(src, ox, oy);
  d3d->StretchBlt(texture, destRect, Moved(srcRect, ox, oy), &clip, color, drawMode, fastStretch, g, mirror);
}

void BltMirror(D3DInterface* d3d, Graphics* g, Image* src, int x, int y, const Rect& srcRect, const Color& color,
               int drawMode) {
  if (!src) return;
  int ox, oy;
  Image* texture = GetTextureImage(src, ox, oy);
  d3d->BltMirror(texture, float(x), float(y), Moved(srcRect, ox, oy), color, drawMode, g, false);
}

void BltMatrix(D3DInterface* d3d, Graphics* g, Image* src, float x, float y, const Matrix3& matrix, const Rect& clip,
               const Color& color, int drawMode, const Rect& srcRect, bool linearBlend) {
  if (!src) return;
  int ox, oy;
  Image* texture = GetTextureImage(src, ox, oy);
  d3d->BltTransformed(texture, &clip, color, drawMode, Moved(srcRect, ox, oy), matrix, linearBlend, g, x, y, true);
}

void BltMatrices(D3DInterface* d3d, Graphics* g, Image* src, const PlacedCopy* copies, int count, float x, float y,
                 const Rect& clip, bool tinted, int drawMode, const Rect& srcRect, bool linearBlend) {
  if (!src || count <= 0) return;
  int ox, oy;
  Image* texture = GetTextureImage(src, ox, oy);
  d3d->BltTransformedCopies(texture, clip, drawMode, Moved(srcRect, ox, oy), copies, count, x, y, tinted,
                            linearBlend, g);
}

void BltTrianglesTex(D3DInterface* d3d, Graphics* g, Image* texture, const TriVertex (*triangles)[3], int count,
                     const Color& color, int drawMode, float tx, float ty, bool linearBlend, bool model3D) {
  TexCoordMapping m;
  // Triangle corners carry coordinates in 0..1 of the image, so a link is passed on as factors
  // rather than pixels. A 64 wide image at 128 in a 256 wide texture has scale 0.25 and offset
  // 0.5, which takes coordinate 0.5 to 0.625.
  Image* shared = MapLink(texture, m.offsetU0, m.offsetV0, m.scaleU0, m.scaleV0);
  // The context's second image follows its link too; the context keeps the shared image.
  if (g && g->GetTexture1Image() && g->GetTexture1Image()->mTextureLink)
    g->SetTexture1Image(MapLink(g->GetTexture1Image(), m.offsetU1, m.offsetV1, m.scaleU1, m.scaleV1));
  if (model3D)
    d3d->DrawTrianglesTex3D(triangles, count, color, drawMode, shared, g, tx, ty, linearBlend, m);
  else
    d3d->DrawTrianglesTex(triangles, count, color, drawMode, shared, g, tx, ty, linearBlend, m);
}

}  // namespace d3dforward
}  // namespace Nimb
