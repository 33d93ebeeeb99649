// Matrix-transformed blits and textured triangles on the surface: the surface is handed to the
// software triangle rasterizer as its destination, in the format code the display's blitter
// table gives its layout.
#include <functional>

#include "engine/gfx/D3DForward.h"
#include "engine/gfx/Graphics.h"
#include "engine/swrender/DDImage.h"
#include "engine/swrender/DDImageHost.h"
#include "engine/gfx/SWDrawTypes.h"
#include "engine/swrender/SurfaceBlitters.h"

namespace Nimb {

namespace {

// A drawing context whose second texture is a linked image takes the shared image in its place
// (triangle draws sample the shared image), also when nothing is drawn.
void FollowSecondTextureLink(Graphics* g) {
  Image* second = g ? g->GetTexture1Image() : nullptr;
  if (second && second->mTextureLink) g->SetTexture1Image(second->mTextureLink);
}

}  // namespace

bool DDImage::LockedRasterTarget(SWSurface& dest) const {
  const platform::SurfaceDesc& d = mLockedDescription;
  if (!d.lpSurface || !mSurface) return false;
  // A layout without fillers would be written as 32-bit pixels that keep alpha, past the end
  // of 16-bit or 24-bit rows: it is not drawn.
  const int format = SurfaceBlitters().rasterFormat;
  if (format == 0) return false;
  dest.pixels = d.lpSurface;
  dest.pitch = d.lPitch;
  dest.width = mSurface->Width();
  dest.height = mSurface->Height();
  dest.format = format;
  return true;
}

void DDImage::RasterizeOnSurface(const std::function<void(const SWSurface&)>& draw) {
  if (!LockSurface()) return;
  SWSurface dest;
  const bool drawable = LockedRasterTarget(dest);
  if (drawable) draw(dest);
  UnlockSurface();
  // The surface now holds the only current picture.
  if (drawable) DropMemoryCopies();
}

void DDImage::BltMatrix(Image* src, float x, float y, const Matrix3& matrix, const Rect& clip, const Color& color,
                        int drawMode, const Rect& srcRect, bool linearBlend) {
  int offsetX = 0, offsetY = 0;
  Image* source = GetTextureImage(src, offsetX, offsetY);
  const Rect moved(srcRect.x + offsetX, srcRect.y + offsetY, srcRect.width, srcRect.height);
  if (source) source->mDrawn = true;
  if (Check3D()) {
    if (D3DInterface* d3d = mDisplayInterface->GetD3DInterface())
      d3dforward::BltMatrix(d3d, GetDrawGraphics(), src, x, y, matrix, clip, color, drawMode, srcRect, linearBlend);
    return;
  }
  CommitBits();
  if (mLockForbidden && mSurface) return;
  if (NeedsMemoryRoute()) {
    MemoryImage::BltMatrix(src, x, y, matrix, clip, color, drawMode, srcRect, linearBlend);
    return;
  }
  RasterizeOnSurface([&](const SWSurface& dest) {
    DrawMatrixQuad(source, x, y, matrix, clip, color, drawMode, moved, dest, linearBlend);
  });
}

void DDImage::BltMatrices(Image* src, const PlacedCopy* copies, int count, float x, float y, const Rect& clip,
                          bool tinted, int drawMode, const Rect& srcRect, bool linearBlend) {
  // The 3-D device takes the copies in one draw; software draws them one by one.
  D3DInterface* d3d = Check3D() ? mDisplayInterface->GetD3DInterface() : nullptr;
  if (!d3d) {
    MemoryImage::BltMatrices(src, copies, count, x, y, clip, tinted, drawMode, srcRect, linearBlend);
    return;
  }
  int offsetX = 0, offsetY = 0;
  if (Image* source = GetTextureImage(src, offsetX, offsetY)) source->mDrawn = true;
  d3dforward::BltMatrices(d3d, GetDrawGraphics(), src, copies, count, x, y, clip, tinted, drawMode, srcRect,
                          linearBlend);
}

void DDImage::BltTrianglesTex(Image* texture, const TriVertex (*triangles)[3], int count, const Rect& clip,
                              const Color& color, int drawMode, float tx, float ty, bool linearBlend) {
  TextureLinkFactors f;
  Image* source = MapTextureLink(texture, f);
  if (source) source->mDrawn = true;
  if (Check3D()) {
    // The 3-D device resolves both links itself.
    if (D3DInterface* d3d = mDisplayInterface->GetD3DInterface())
      d3dforward::BltTrianglesTex(d3d, GetDrawGraphics(), texture, triangles, count, color, drawMode, tx, ty,
                                  linearBlend, false);
    else
      FollowSecondTextureLink(GetDrawGraphics());
    return;
  }
  FollowSecondTextureLink(GetDrawGraphics());
  CommitBits();
  if (mLockForbidden && mSurface) return;
  if (NeedsMemoryRoute()) {
    MemoryImage::BltTrianglesTex(texture, triangles, count, clip, color, drawMode, tx, ty, linearBlend);
    return;
  }
  RasterizeOnSurface([&](const SWSurface& dest) {
    DrawTexturedTriangles(source, triangles, count, clip, color, drawMode, dest, tx, ty, linearBlend, f.offsetU,
                          f.offsetV, f.scaleU, f.scaleV);
  });
}

// Triangles placed by the drawing context's 3-D matrices exist only for the 3-D device; in
// software nothing is drawn, but the texture and the context's second texture are resolved as
// for any triangle draw.
void DDImage::BltTrianglesTex3D(Image* texture, const TriVertex (*triangles)[3], int count, const Rect&,
                                const Color& color, int drawMode, float tx, float ty, bool linearBlend) {
  TextureLinkFactors f;
  if (Image* source = MapTextureLink(texture, f)) source->mDrawn = true;
  D3DInterface* d3d = Check3D() ? mDisplayInterface->GetD3DInterface() : nullptr;
  if (!d3d) {
    FollowSecondTextureLink(GetDrawGraphics());
    return;
  }
  // The 3-D device resolves both links itself.
  d3dforward::BltTrianglesTex(d3d, GetDrawGraphics(), texture, triangles, count, color, drawMode, tx, ty, linearBlend,
                              true);
}

}  // namespace Nimb
