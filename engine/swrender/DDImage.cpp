#include "engine/swrender/DDImage.h"

#include <mutex>

#include "engine/gfx/D3DForward.h"
#include "engine/gfx/D3DInterface.h"
#include "engine/gfx/DDInterface.h"

namespace Nimb {

DDImage::DDImage(DDInterface* theInterface) : MemoryImage(theInterface ? theInterface->mApp : nullptr),
                                               mDDInterface(theInterface) {
  if (mDDInterface) mDDInterface->AddDDImage(this);
}

DDImage::~DDImage() {
  if (mDDInterface) mDDInterface->RemoveDDImage(this);
}

bool DDImage::Check3D(Image* theImage) {
  DDImage* image = dynamic_cast<DDImage*>(theImage);
  return image && image->mDDInterface && image->mDDInterface->mIs3D &&
         image->mDDInterface->GetScreenImage() == image;
}

D3DInterface* DDImage::Forward() {
  if (!Check3D(this)) return nullptr;
  D3DInterface* d3d = mDDInterface->GetD3DInterface();
  return d3d && d3d->HasDevice() ? d3d : nullptr;
}

bool DDImage::PolyFill3D(const Point* points, int count, const Rect* clip, const Color& color, int drawMode, int tx,
                         int ty) {
  if (D3DInterface* d3d = Forward()) {
    d3dforward::PolyFill3D(d3d, GetDrawGraphics(), points, count, clip, color, drawMode, tx, ty);
    return true;
  }
  return false;
}

void DDImage::FillRect(const Rect& rect, const Color& color, int drawMode) {
  if (Check3D(this)) {
    if (D3DInterface* d3d = Forward()) d3dforward::FillRect(d3d, GetDrawGraphics(), rect, color, drawMode);
    return;
  }
  if (Lockable()) MemoryImage::FillRect(rect, color, drawMode);
}

void DDImage::ClearRect(const Rect& rect) {
  if (!Check3D(this) && Lockable()) MemoryImage::ClearRect(rect);
}

void DDImage::DrawLine(double x1, double y1, double x2, double y2, const Color& color, int drawMode) {
  if (Check3D(this)) {
    if (D3DInterface* d3d = Forward()) d3dforward::DrawLine(d3d, GetDrawGraphics(), x1, y1, x2, y2, color, drawMode);
    return;
  }
  if (Lockable()) MemoryImage::DrawLine(x1, y1, x2, y2, color, drawMode);
}

void DDImage::DrawLineAA(double x1, double y1, double x2, double y2, const Color& color, int drawMode) {
  if (Check3D(this)) {
    if (D3DInterface* d3d = Forward()) d3dforward::DrawLine(d3d, GetDrawGraphics(), x1, y1, x2, y2, color, drawMode);
    return;
  }
  if (Lockable()) MemoryImage::DrawLineAA(x1, y1, x2, y2, color, drawMode);
}

void DDImage::FillScanLinesWithCoverage(const Span* spans, int count, const Color& color, int drawMode,
                                        const uint8_t* coverage, int coverX, int coverY, int coverPitch,
                                        int coverHeight) {
  if (!Check3D(this) && Lockable())
    MemoryImage::FillScanLinesWithCoverage(spans, count, color, drawMode, coverage, coverX, coverY, coverPitch,
                                           coverHeight);
}

void DDImage::Blt(Image* src, int x, int y, const Rect& srcRect, const Color& color, int drawMode) {
  if (Check3D(this)) {
    if (D3DInterface* d3d = Forward())
      d3dforward::Blt(d3d, GetDrawGraphics(), mWidth, mHeight, src, x, y, srcRect, color, drawMode);
    return;
  }
  if (Lockable()) MemoryImage::Blt(src, x, y, srcRect, color, drawMode);
}

void DDImage::BltF(Image* src, float x, float y, const Rect& srcRect, const Rect& clip, const Color& color,
                   int drawMode) {
  if (Check3D(this)) {
    if (D3DInterface* d3d = Forward()) d3dforward::BltF(d3d, GetDrawGraphics(), src, x, y, srcRect, clip, color, drawMode);
    return;
  }
  if (Lockable()) MemoryImage::BltF(src, x, y, srcRect, clip, color, drawMode);
}

void DDImage::BltRotated(Image* src, float x, float y, const Rect& srcRect, const Rect& clip, const Color& color,
                         int drawMode, double angle, float centerX, float centerY) {
  if (Check3D(this)) {
    if (D3DInterface* d3d = Forward())
      d3dforward::BltRotated(d3d, GetDrawGraphics(), src, x, y, srcRect, clip, color, drawMode, angle, centerX,
                             centerY);
    return;
  }
  if (Lockable()) MemoryImage::BltRotated(src, x, y, srcRect, clip, color, drawMode, angle, centerX, centerY);
}

void DDImage::StretchBlt(Image* src, const Rect& destRect, const Rect& srcRect, const Rect& clip, const Color& color,
                         int drawMode, bool fastStretch) {
  if (Check3D(this)) {
    if (D3DInterface* d3d = Forward())
      d3dforward::StretchBlt(d3d, GetDrawGraphics(), src, destRect, srcRect, clip, color, drawMode, fastStretch, false);
    return;
  }
  if (Lockable()) MemoryImage::StretchBlt(src, destRect, srcRect, clip, color, drawMode, fastStretch);
}

void DDImage::StretchBltMirror(Image* src, const Rect& destRect, const Rect& srcRect, const Rect& clip,
                               const Color& color, int drawMode, bool fastStretch) {
  if (Check3D(this)) {
    if (D3DInterface* d3d = Forward())
      d3dforward::StretchBlt(d3d, GetDrawGraphics(), src, destRect, srcRect, clip, color, drawMode, fastStretch, true);
    return;
  }
  if (Lockable()) MemoryImage::StretchBltMirror(src, destRect, srcRect, clip, color, drawMode, fastStretch);
}

void DDImage::BltMatrix(Image* src, float x, float y, const Matrix3& matrix, const Rect& clip, const Color& color,
                        int drawMode, const Rect& srcRect, bool linearBlend) {
  if (Check3D(this)) {
    if (D3DInterface* d3d = Forward())
      d3dforward::BltMatrix(d3d, GetDrawGraphics(), src, x, y, matrix, clip, color, drawMode, srcRect, linearBlend);
    return;
  }
  if (Lockable()) MemoryImage::BltMatrix(src, x, y, matrix, clip, color, drawMode, srcRect, linearBlend);
}

void DDImage::BltTrianglesTex(Image* texture, const TriVertex (*triangles)[3], int count, const Rect& clip,
                              const Color& color, int drawMode, float tx, float ty, bool linearBlend) {
  if (Check3D(this)) {
    if (D3DInterface* d3d = Forward())
      d3dforward::BltTrianglesTex(d3d, GetDrawGraphics(), texture, triangles, count, color, drawMode, tx, ty,
                                  linearBlend, false);
    return;
  }
  if (Lockable()) MemoryImage::BltTrianglesTex(texture, triangles, count, clip, color, drawMode, tx, ty, linearBlend);
}

void DDImage::BltTrianglesTex3D(Image* texture, const TriVertex (*triangles)[3], int count, const Rect& clip,
                                const Color& color, int drawMode, float tx, float ty, bool linearBlend) {
  if (Check3D(this)) {
    if (D3DInterface* d3d = Forward())
      d3dforward::BltTrianglesTex(d3d, GetDrawGraphics(), texture, triangles, count, color, drawMode, tx, ty,
                                  linearBlend, true);
    return;
  }
  if (Lockable())
    MemoryImage::BltTrianglesTex3D(texture, triangles, count, clip, color, drawMode, tx, ty, linearBlend);
}

void DDImage::BltMirror(Image* src, int x, int y, const Rect& srcRect, const Color& color, int drawMode) {
  if (Check3D(this)) {
    if (D3DInterface* d3d = Forward()) d3dforward::BltMirror(d3d, GetDrawGraphics(), src, x, y, srcRect, color, drawMode);
    return;
  }
  if (Lockable()) MemoryImage::BltMirror(src, x, y, srcRect, color, drawMode);
}

}  // namespace Nimb
