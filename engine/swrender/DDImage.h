#pragma once
// The image whose pixels can live on a display surface. It keeps everything a memory image keeps
// and at most one surface in the display's format, made from the pixels when first needed and
// read back when the pixels are needed again. Every drawing call picks one route: the 3-D device
// for the screen image in 3-D mode; the memory image's own drawing when a surface cannot hold
// the result (transparent or translucent pixels, 3-D mode); else software drawing straight into
// the locked surface, after which the memory copies are stale and dropped.
#include <cstdint>
#include <functional>

#include "engine/gfx/MemoryImage.h"
#include "platform/DDSurface.h"

namespace Nimb {

class D3DInterface;
class DDImageHost;
namespace sw {
struct Blitters;
struct RotateJob;
struct SurfaceView;
}

class DDImage : public MemoryImage {
 public:
  // Belongs to the published display.
  DDImage();
  explicit DDImage(DDImageHost* theInterface);
  ~DDImage() override;
  DDImage(const DDImage&) = delete;
  DDImage& operator=(const DDImage&) = delete;

  // False unless the image is a DDImage that is the screen of a display in 3-D mode (as the
  // display decided when it was made or switched).
  static bool Check3D(Image* theImage);
  bool Check3D() const;
  bool IsScreenOf3DDisplay() const override { return Check3D(); }

  // Image slots.
  bool PolyFill3D(const Point* points, int count, const Rect* clip, const Color& color, int drawMode, int tx,
                  int ty) override;
  void FillRect(const Rect& rect, const Color& color, int drawMode) override;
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
  void BltMatrices(Image* src, const PlacedCopy* copies, int count, float x, float y, const Rect& clip, bool tinted,
                   int drawMode, const Rect& srcRect, bool linearBlend) override;
  void BltTrianglesTex(Image* texture, const TriVertex (*triangles)[3], int count, const Rect& clip,
                       const Color& color, int drawMode, float tx, float ty, bool linearBlend) override;
  void BltTrianglesTex3D(Image* texture, const TriVertex (*triangles)[3], int count, const Rect& clip,
                         const Color& color, int drawMode, float tx, float ty, bool linearBlend) override;
  void BltMirror(Image* src, int x, int y, const Rect& srcRect, const Color& color, int drawMode) override;
  void StretchBltMirror(Image* src, const Rect& destRect, const Rect& srcRect, const Rect& clip, const Color& color,
                        int drawMode, bool fastStretch) override;
  void Create(int width, int height) override;
  // The palette form of the pixels; the surface goes, to be remade from them when next needed.
  bool Palletize() override;

  // Memory image slots.
  void PurgeBits() override;
  void DeleteExtraBuffers() override;
  void ReInit() override;
  void BitsChanged() override;
  void CommitBits() override;
  void DeleteNativeData() override;
  uint32_t* GetBits() override;

  // Slots of its own.
  virtual void SetVideoMemory(bool wantVideoMemory);
  virtual void ValidateSurface();
  virtual bool LockSurface();
  virtual bool UnlockSurface();
  // Adopts a surface made elsewhere (one reference taken); the image takes its size.
  virtual void SetSurface(platform::DDSurface* theSurface);

  platform::DDSurface* GetSurface();
  bool GenerateDDSurface();
  void DeleteDDSurface();
  // Frees the memory pixels and caches: after software drawing the surface holds the only
  // current copy.
  void DropMemoryCopies();
  // Converts a rectangle of the surface to 0xAARRGGBB rows (key pixels transparent), or rows into
  // the surface; false when the surface cannot be locked.
  bool ReadPixels(const Rect& area, uint32_t* out, int outStride);
  bool WritePixels(const Rect& area, const uint32_t* in, int inStride);
  // Copies between two surfaces; used by the blit dispatch and the opaque-copy route.
  void SurfaceBlt(DDImage* src, const platform::SurfaceRect& destArea, const platform::SurfaceRect& srcArea);

  DDImageHost* mDisplayInterface;
  platform::DDSurface* mSurface = nullptr;  // one reference owned
  bool mSurfaceAdopted = false;
  bool mLockForbidden = false;  // the screen of a video-only display: no software access
  bool mUseVideoMemory = false;
  bool mKeepOnSurface = false;  // purging frees the memory copies once the surface exists
  int mLockDepth = 0;
  platform::SurfaceDesc mLockedDescription;  // valid while mLockDepth > 0

  // The software workers, writing the locked surface.
  // The fill (mode 0 normal, 1 additive) and the line (kind 0 normal, 1 additive, 2 anti-aliased
  // normal) take their worker from the display's table and say whether they drew on the surface.
  bool FillOnSurface(const Rect& rect, const Color& color, int mode);
  bool LineOnSurface(double x1, double y1, double x2, double y2, const Color& color, int kind);
  void BltNormal(Image* src, int x, int y, const Rect& srcRect, const Color& color);
  void BltAdditive(Image* src, int x, int y, const Rect& srcRect, const Color& color);
  void BltMultiply(Image* src, int x, int y, const Rect& srcRect, const Color& color);
  void BltMirrorNormal(Image* src, int x, int y, const Rect& srcRect, const Color& color);
  void BltMirrorAdditive(Image* src, int x, int y, const Rect& srcRect, const Color& color);
  void BltMirrorMultiply(Image* src, int x, int y, const Rect& srcRect, const Color& color);

 private:
  void Init();
  // The run-walking workers share this: mode 0 normal, 1 additive, 2 multiply.
  void BltRuns(Image* src, int x, int y, const Rect& srcRect, const Color& color, int mode, bool mirror);
  // Whether a draw would have to go to the memory pixels: they hold transparency a surface
  // cannot, or the display runs in 3-D mode.
  bool NeedsMemoryRoute() const;
  // The plain blits may draw on the surface: no transparency to keep, and a display in 3-D mode
  // draws in software only into its cursor images.
  bool SoftwareBlitAllowed() const;
  // The upright normal blitter's two routes without runs, onto the locked surface at dest.
  void BlendVolatile(const sw::SurfaceView& view, const sw::Blitters& table, MemoryImage* src, uint8_t* dest,
                     size_t first, const Rect& r);
  void CopyOpaque(const sw::SurfaceView& view, const sw::Blitters& table, MemoryImage* src, uint8_t* dest,
                  size_t first, const Rect& r);
  // Where a rotated blit's destination rows lie and which source texels they read; false when
  // nothing is to be drawn.
  bool PlaceRotated(Image* src, float x, float y, const Rect& r, const Rect& clip, double angle, float centerX,
                    float centerY, sw::RotateJob& job);
  // The software blitters of the display's format, picked when the display was made.
  const sw::Blitters& SurfaceBlitters() const;
  // A key for the memory pixels that are not opaque, as surface colour bits no opaque pixel
  // has: the first such pixel's colour when free, else the lowest free value; false when every
  // value is taken.
  bool ChooseColorKey(const sw::SurfaceView& view, uint32_t& key) const;
  // Relocks after a surface blit; false (and the lock given up) when the surface is lost.
  bool Relock();
  void StretchSmooth(MemoryImage* source, const Rect& visible, const FRect& srcPart, const Color& color,
                     int drawMode);
  void StretchNearest(MemoryImage* source, const Rect& visible, const FRect& srcPart, const Color& color,
                      int drawMode, bool mirror);
  // The locked surface as the triangle rasterizer's destination; false for a layout it has no
  // fillers for.
  bool LockedRasterTarget(SWSurface& dest) const;
  // Locks the surface and, when the rasterizer can write it, runs draw on it.
  void RasterizeOnSurface(const std::function<void(const SWSurface&)>& draw);
  // The coverage fill of the screen in 3-D mode: drawn into a memory image that is then blitted.
  void CoverageThroughImage(const Span* spans, int count, const Color& color, int drawMode, const uint8_t* coverage,
                            int coverX, int coverY, int coverPitch, int coverHeight);
};

}  // namespace Nimb
