#pragma once
// The image over a display surface; the screen image is one. Display surfaces here are 32-bit
// memory, so in software the image's surface is its own pixels and it draws as a memory image.
// When the display runs in 3-D mode the screen image keeps no pixels and hands its drawing to
// the 3-D device.
#include "engine/gfx/MemoryImage.h"

namespace Nimb {

class D3DInterface;
class DDInterface;

class DDImage : public MemoryImage {
 public:
  explicit DDImage(DDInterface* theInterface);
  ~DDImage() override;

  // True for the screen image of a display in 3-D mode; false for every other image.
  static bool Check3D(Image* theImage);

  bool PolyFill3D(const Point* points, int count, const Rect* clip, const Color& color, int drawMode, int tx,
                  int ty) override;
  void FillRect(const Rect& rect, const Color& color, int drawMode) override;
  void ClearRect(const Rect& rect) override;
  void DrawLine(double x1, double y1, double x2, double y2, const Color& color, int drawMode) override;
  void DrawLineAA(double x1, double y1, double x2, double y2, const Color& color, int drawMode) override;
  void FillScanLinesWithCoverage(const Span* spans, int count, const Color& color, int drawMode,
                                 const uint8_t* coverage, int coverX, int coverY, int coverPitch,
                                 int coverHeight) override;
  void Blt(Image* src, int x, int y, const Rect& srcRect, const Color& color, int drawMode) override;
  void BltF(Image* src, float x, float y, const Rect& srcRect, const Rect& clip, const Color& color,
            int drawMode) override;
  void BltRotated(Image* src, float x, float y, const Rect& srcRect, const Rect& clip, const Color& color,
                  int drawMode, double angle, float centerX, float centerY) override;
  void StretchBlt(Image* src, const Rect& destRect, const Rect& srcRect, const Rect& clip, const Color& color,
                  int drawMode, bool fastStretch) override;
  void BltMatrix(Image* src, float x, float y, const Matrix3& matrix, const Rect& clip, const Color& color,
                 int drawMode, const Rect& srcRect, bool linearBlend) override;
  void BltTrianglesTex(Image* texture, const TriVertex (*triangles)[3], int count, const Rect& clip,
                       const Color& color, int drawMode, float tx, float ty, bool linearBlend) override;
  void BltTrianglesTex3D(Image* texture, const TriVertex (*triangles)[3], int count, const Rect& clip,
                         const Color& color, int drawMode, float tx, float ty, bool linearBlend) override;
  void BltMirror(Image* src, int x, int y, const Rect& srcRect, const Color& color, int drawMode) override;
  void StretchBltMirror(Image* src, const Rect& destRect, const Rect& srcRect, const Rect& clip, const Color& color,
                        int drawMode, bool fastStretch) override;

  DDInterface* mDDInterface;
  bool mSurfaceSet = false;
  bool mNoLock = false;          // the surface is never locked: software drawing does nothing
  bool mVideoMemory = false;     // a surface of its own would be made in video memory
  bool mDrawToBltSurface = false;  // may keep its picture in a display surface

 private:
  // The 3-D interface to hand drawing to, or null when this image draws in software.
  D3DInterface* Forward();
  // Software drawing is allowed (the surface can be locked).
  bool Lockable() const { return !mNoLock; }
};

}  // namespace Nimb
