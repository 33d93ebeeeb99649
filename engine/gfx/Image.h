#pragma once
// The engine's drawable surface (Nimb::Image; a file's decoded pixels are ImageLib::Image): its
// size, name, cel grid and animation, and whether it is a window into a larger shared texture. The
// drawing operations are virtual with empty defaults; the drawing context translates and clips first.
#include <cstdint>
#include <memory>
#include <string>

#include "engine/gfx/AnimInfo.h"
#include "engine/gfx/Color.h"
#include "engine/gfx/PlacedCopy.h"
#include "engine/gfx/PlacedPiece.h"
#include "engine/gfx/Rect.h"
#include "engine/gfx/Span.h"
#include "engine/gfx/TriVertex.h"

namespace Nimb {

class Graphics;
class Matrix3;

class Image {
 public:
  class Lock;

  // Lock modes: read only; every other mode allows writing.
  static constexpr int kLockRead = 1;
  static constexpr int kLockWrite = 0;

  Image* mTextureLink = nullptr;  // when set, this image is mLinkRect inside that texture
  Rect mLinkRect;
  bool mHoldsLinkRef = false;  // the texture reference came from the image-link cache
  std::string mFilePath;
  int mWidth = 0;
  int mHeight = 0;
  int mNumRows = 1;
  int mNumCols = 1;
  std::unique_ptr<AnimInfo> mAnimInfo;
  Graphics* mDrawGraphics = nullptr;  // the context that drew on this image last (not owned)
  bool mPremultipliedAlpha = false;
  bool mDrawn = false;  // some blit has drawn from this image

  Image() = default;
  // A copy of a linked image shows the same region and keeps the shared texture alive by taking
  // its own texture reference when the original held one.
  Image(const Image& other);
  Image& operator=(const Image&) = delete;
  virtual ~Image();

  // True for the screen image of a display running in 3-D mode; only a display's own images can
  // be one, so a plain image never is.
  virtual bool IsScreenOf3DDisplay() const { return false; }

  virtual bool PolyFill3D(const Point* points, int count, const Rect* clip, const Color& color,
                          int drawMode, int tx, int ty);
  virtual void do_lock(Lock& lock, const Rect& rect, int mode);
  virtual void do_unlock(Lock& lock);
  virtual Color do_get_pixel(int x, int y);
  virtual void FillRect(const Rect& rect, const Color& color, int drawMode);
  virtual void DrawRect(const Rect& rect, const Color& color, int drawMode);
  virtual void ClearRect(const Rect& rect);
  virtual void DrawLine(double x1, double y1, double x2, double y2, const Color& color, int drawMode);
  virtual void DrawLineAA(double x1, double y1, double x2, double y2, const Color& color, int drawMode);
  virtual void FillScanLines(const Span* spans, int count, const Color& color, int drawMode);
  // coverage holds one byte a pixel; its first byte lies at image position (coverX, coverY)
  // and a row of it is coverPitch bytes long. The last argument is not used by the images here.
  virtual void FillScanLinesWithCoverage(const Span* spans, int count, const Color& color,
                                         int drawMode, const uint8_t* coverage, int coverX,
                                         int coverY, int coverPitch, int coverHeight);
  virtual void Blt(Image* src, int x, int y, const Rect& srcRect, const Color& color, int drawMode);
  // Blt of each piece of the same source with one colour and mode, in their order. Images drawn
  // by the 3-D device send the pieces in one draw.
  virtual void BltPieces(Image* src, const PlacedPiece* pieces, int count, const Color& color,
                         int drawMode);
  virtual void BltF(Image* src, float x, float y, const Rect& srcRect, const Rect& clip,
                    const Color& color, int drawMode);
  virtual void BltRotated(Image* src, float x, float y, const Rect& srcRect, const Rect& clip,
                          const Color& color, int drawMode, double angle, float centerX,
                          float centerY);
  virtual void StretchBlt(Image* src, const Rect& destRect, const Rect& srcRect, const Rect& clip,
                          const Color& color, int drawMode, bool fastStretch);
  virtual void BltMatrix(Image* src, float x, float y, const Matrix3& matrix, const Rect& clip,
                         const Color& color, int drawMode, const Rect& srcRect, bool linearBlend);
  // BltMatrix once for each copy, at (x + copy x, y + copy y), tinted by the copy's colour or,
  // untinted, white. Images drawn by the 3-D device send all copies in one draw.
  virtual void BltMatrices(Image* src, const PlacedCopy* copies, int count, float x, float y,
                           const Rect& clip, bool tinted, int drawMode, const Rect& srcRect,
                           bool linearBlend);
  virtual void BltTrianglesTex(Image* texture, const TriVertex (*triangles)[3], int count,
                               const Rect& clip, const Color& color, int drawMode, float tx,
                               float ty, bool linearBlend);
  virtual void BltTrianglesTex3D(Image* texture, const TriVertex (*triangles)[3], int count,
                                 const Rect& clip, const Color& color, int drawMode, float tx,
                                 float ty, bool linearBlend);
  virtual void BltMirror(Image* src, int x, int y, const Rect& srcRect, const Color& color,
                         int drawMode);
  virtual void StretchBltMirror(Image* src, const Rect& destRect, const Rect& srcRect,
                                const Rect& clip, const Color& color, int drawMode, bool fastStretch);
  virtual void Create(int width, int height);
  virtual bool HasRenderTarget();
  virtual void begin_draw();
  virtual void end_draw();
  virtual void* GetRenderTexture();

  int GetWidth() const { return mWidth; }
  int GetHeight() const { return mHeight; }

  // Reads one pixel, following the texture link.
  Color get_pixel(int x, int y);
  // Makes this image the given region of a shared texture; the caller sets mHoldsLinkRef.
  void link_to_texture(Image* texture, const Rect& rect);

  void SetDrawGraphics(Graphics* g) { mDrawGraphics = g; }
  Graphics* GetDrawGraphics() const { return mDrawGraphics; }
  void SetPremultipliedAlpha(bool on) { mPremultipliedAlpha = on; }
  bool IsPremultipliedAlpha() const { return mPremultipliedAlpha; }

  // Cel grid and animation of another image (when an image is duplicated into a new surface).
  void CopyAttributes(const Image* other);
};

// Scoped pixel access. The pixels are those of the image's rectangle, reached through its
// texture link when it has one; null when the lock failed (then nothing is unlocked).
class Image::Lock {
 public:
  Image* mImage = nullptr;  // the image locked as asked, even when the work is done on its texture
  Rect mRect;
  int mMode = kLockRead;
  uint32_t* mPixels = nullptr;  // first row of the rectangle, 0xAARRGGBB
  int mPitch = 0;               // bytes from one row to the next

  Lock(Image* image, const Rect& rect, int mode);
  Lock(const Lock&) = delete;
  Lock& operator=(const Lock&) = delete;
  virtual ~Lock();

  // What do_lock fills in.
  void Set(const Rect& rect, uint32_t* pixels, int pitch);
};

// The image whose pixels a linked image shows, and where its region starts in it; an image
// without a link is its own texture at (0, 0).
Image* GetTextureImage(Image* image, int& offsetX, int& offsetY);

// Texture-coordinate factors of a linked image: where its region starts in the shared image and
// how much of it the region covers, each a fraction (offset u, offset v, scale u, scale v). An
// image without a link gives (0, 0, 1, 1).
struct TextureLinkFactors {
  float offsetU = 0, offsetV = 0, scaleU = 1, scaleV = 1;
};

// The image to sample for image (its shared image when linked, else itself) and its factors.
Image* MapTextureLink(Image* image, TextureLinkFactors& factors);

}  // namespace Nimb
