#pragma once
// The image whose picture lives in main memory as 32-bit 0xAARRGGBB words (colour not
// premultiplied), row after row, followed by one guard word. Beside the pixels it keeps derived
// forms that other parts draw from: a 256-colour palette form, a copy in the display's format with
// premultiplied colour, and two run-length tables. Any change drops the caches; each is rebuilt
// on its next request.
#include <cstdint>
#include <functional>
#include <memory>

#include "engine/gfx/Image.h"

namespace Nimb {

class ImageHost;
class NativeDisplay;
struct SWSurface;
struct TextureData;

class MemoryImage : public Image {
 public:
  static constexpr uint32_t kGuardWord = 0x4BEEFADE;

  std::unique_ptr<uint32_t[]> mBits;  // W x H + 1 words, the last one the guard word
  int mChangeCount = 0;               // a texture remembers it and is remade when it differs
  TextureData* mTextureData = nullptr;  // made and freed by the display interface
  int mTextureFlags = 8;
  std::unique_ptr<uint32_t[]> mColorTable;   // 256 entries; exists together with mColorIndices
  std::unique_ptr<uint8_t[]> mColorIndices;  // W x H bytes
  int mColorCount = 0;                       // palette entries in use
  bool mModeForced = false;
  bool mHasTrans = false;  // some pixel has alpha 0
  bool mHasAlpha = false;  // some pixel has an alpha from 1 to 254
  bool mIsVolatile = false;
  bool mPurgeWanted = false;
  bool mPalletized = false;
  std::unique_ptr<uint32_t[]> mNativeAlphaData;  // W x H words, or 256 with the palette form
  std::unique_ptr<uint8_t[]> mRLAlphaData;       // W x H bytes
  std::unique_ptr<uint8_t[]> mRLAdditiveData;    // W x H bytes
  // The colours an additive blit adds from this image (each colour byte times the alpha, shifted
  // down by 8; alpha byte zero), kept once the image is drawn additively a second time without
  // changing in between. Valid while mAddedColoursChange equals mChangeCount.
  std::unique_ptr<uint32_t[]> mAddedColours;
  int mAddedColoursChange = -1;
  int mAdditiveDrawnChange = -1;  // mChangeCount at the last additive blit from the image
  // One bit per pixel (index y * W + x, lowest bit first): set where the alpha is above 0. Made
  // when the pixels are dropped beside a texture, so that hit tests need no copy of them.
  std::unique_ptr<uint8_t[]> mHitMask;
  // Makes the picture's pixels again exactly as they were given (W x H words into the array);
  // false when it cannot (the file went or changed size). The loader of a picture read from a
  // file gives one; any change to the pixels drops it.
  using PixelSource = std::function<bool(uint32_t* bits, int width, int height)>;
  PixelSource mPixelSource;
  // The pixels were asked for again beside a form the picture is drawn from (a rotated or
  // stretched draw, a pixel read): they stay, rather than be made again on every such use.
  bool mBitsWantedBack = false;
  // The pixels were made again beside the form the picture is kept in (its current texture in
  // 3-D, or the palette form of a palettised picture) for a software read: the picture drawn
  // into a screen capture or a text label. How often that happened. Such a copy goes again
  // when the picture is next drawn on the device or when the application releases spare
  // memory (ImageHost::ReleaseSpareMemory), unless the picture keeps being read.
  static constexpr int kReadBacksBeforeKeeping = 3;
  bool mBitsReadBack = false;
  int mReadBacks = 0;
  bool mNeedsCommit = false;
  ImageHost* mApp = nullptr;  // the application the image is registered with

  MemoryImage();
  explicit MemoryImage(ImageHost* app);
  MemoryImage(const MemoryImage& other);
  MemoryImage& operator=(const MemoryImage&) = delete;
  ~MemoryImage() override;

  // Image slots.
  void do_lock(Lock& lock, const Rect& rect, int mode) override;
  void do_unlock(Lock& lock) override;
  Color do_get_pixel(int x, int y) override;
  void FillRect(const Rect& rect, const Color& color, int drawMode) override;
  void ClearRect(const Rect& rect) override;
  void DrawLine(double x1, double y1, double x2, double y2, const Color& color, int drawMode) override;
  void DrawLineAA(double x1, double y1, double x2, double y2, const Color& color,
                  int drawMode) override;
  void FillScanLinesWithCoverage(const Span* spans, int count, const Color& color, int drawMode,
                                 const uint8_t* coverage, int coverX, int coverY, int coverPitch,
                                 int coverHeight) override;
  void Blt(Image* src, int x, int y, const Rect& srcRect, const Color& color, int drawMode) override;
  void BltF(Image* src, float x, float y, const Rect& srcRect, const Rect& clip, const Color& color,
            int drawMode) override;
  void BltRotated(Image* src, float x, float y, const Rect& srcRect, const Rect& clip,
                  const Color& color, int drawMode, double angle, float centerX,
                  float centerY) override;
  void StretchBlt(Image* src, const Rect& destRect, const Rect& srcRect, const Rect& clip,
                  const Color& color, int drawMode, bool fastStretch) override;
  void BltMirror(Image* src, int x, int y, const Rect& srcRect, const Color& color,
                 int drawMode) override;
  void StretchBltMirror(Image* src, const Rect& destRect, const Rect& srcRect, const Rect& clip,
                        const Color& color, int drawMode, bool fastStretch) override;
  void Create(int width, int height) override;
  void BltMatrix(Image* src, float x, float y, const Matrix3& matrix, const Rect& clip, const Color& color,
                 int drawMode, const Rect& srcRect, bool linearBlend) override;
  void BltTrianglesTex(Image* texture, const TriVertex (*triangles)[3], int count, const Rect& clip,
                       const Color& color, int drawMode, float tx, float ty, bool linearBlend) override;

  // Slots added here.
  virtual uint32_t* GetNativeAlphaData(const NativeDisplay& display);
  virtual uint8_t* GetRLAlphaData();
  virtual uint8_t* GetRLAdditiveData(const NativeDisplay& display);
  virtual void PurgeBits();
  virtual void DeleteSWBuffers();
  virtual void Delete3DBuffers();
  virtual void DeleteExtraBuffers();
  virtual void ReInit();
  virtual void BitsChanged();
  virtual void CommitBits();
  // Whether no pixel lets through what lies under it (every alpha 255, or the mode set so):
  // drawn at its size in the normal mode and untinted, it hides what is under it.
  bool IsOpaque();
  virtual void DeleteNativeData();
  virtual void Clear();
  virtual void SetBits(const uint32_t* pixels, int width, int height, bool commit = true);
  virtual uint32_t* GetBits();
  virtual void SetImageMode(bool hasTrans, bool hasAlpha);
  virtual void SetVolatile(bool isVolatile);
  virtual bool Palletize();
  // Whether a point hits the picture: inside it, on a pixel whose alpha is above 0. Answered
  // from whichever form the picture is kept in, without bringing its pixels back.
  bool HitsAt(int x, int y);

  // Software drawing pieces, also used by the display-surface image.
  void DrawLineNormal(double x1, double y1, double x2, double y2, const Color& color);
  void DrawLineAdditive(double x1, double y1, double x2, double y2, const Color& color);
  void DrawLineAANormal(double x1, double y1, double x2, double y2, const Color& color);
  void BltNormal(Image* src, int x, int y, const Rect& srcRect, const Color& color, bool mirror);
  void BltAdditive(Image* src, int x, int y, const Rect& srcRect, const Color& color, bool mirror);
  bool GetRotatedBltBounds(float x, float y, const Rect& srcRect, const Rect& clip, double angle,
                           FRect& out, float centerX, float centerY);
  bool MapStretchRects(const Rect& srcRect, const Rect& clip, const Rect& destRect, FRect& srcPart,
                       Rect& clippedDest);
  bool MapStretchRectsMirror(const Rect& srcRect, const Rect& clip, const Rect& destRect,
                             FRect& srcPart, Rect& clippedDest);
  void StretchBltSmooth(Image* src, const Rect& clippedDest, const FRect& srcPart,
                        const Color& color, int drawMode);
  void StretchBltFast(Image* src, const Rect& clippedDest, const FRect& srcPart, const Color& color,
                      int drawMode);
  // The smooth stretch's filter on its own, one destination row at a time: srcPart of src
  // resampled to width x height; row r (from 0) goes into rowAt(r), replacing its pixels when
  // drawMode is 3 and src has no palette form, else blended onto them (onto transparent black
  // when freshRows), then rowDone(r) is called. False when no row was written.
  static bool FilterStretchRows(Image* src, int width, int height, const FRect& srcPart, int drawMode,
                                bool freshRows, const std::function<uint32_t*(int)>& rowAt,
                                const std::function<void(int)>& rowDone);

  // Matrix and triangle drawing through the software triangle rasterizer into any 32-bit
  // destination (this image's pixels or a display surface's memory).
  void DrawMatrixQuad(Image* src, float x, float y, const Matrix3& matrix, const Rect& clip, const Color& color,
                      int drawMode, const Rect& srcRect, const SWSurface& dest, bool linearBlend);
  void DrawTexturedTriangles(Image* texture, const TriVertex (*triangles)[3], int count, const Rect& clip,
                             const Color& color, int drawMode, const SWSurface& dest, float tx, float ty,
                             bool linearBlend, float uOffset, float vOffset, float uScale, float vScale);
  // The rasterizer's format code for this image's pixels: 0x888 when the image was declared
  // opaque (SetImageMode with both flags off), else 0x8888.
  int SWFormatCode() const;

  bool HasPaletteForm() const { return mColorTable != nullptr && mColorIndices != nullptr; }
  // A texture made from the pixels as they are now (not one being made).
  bool HasCurrentTexture() const;
  // In 3-D, once the texture holds the current pixels exactly (32-bit texels), or they can be made
  // again from the pixel source: the memory copy and the palette form go, a hit mask answers hit
  // tests, GetBits makes the pixels from the source or reads them back from the texture, and a
  // device that goes keeps them first unless the source can make them
  // (D3DInterface::KeepPixels). Unlike PurgeBits it asks nothing of a later texture or of
  // software drawing.
  void DropBitsHeldByTexture();
  // Pixels made again for a software read (mBitsReadBack) go again, while the picture has not
  // been read back too often: beside the current texture as above, or into the palette form.
  void DropBitsReadBack();
  // A picture not drawn yet (no texture, no native copy) whose source makes its pixels again
  // gives up its memory copy: its first draw makes them again. A place's pictures loaded for
  // what may happen there (a pest's every turn, another village's plants) otherwise hold their
  // pixels for as long as they stay loaded, never drawn.
  void DropBitsNotDrawn();
  // In software, once the native copy that the display draws from exists: the memory copy goes
  // when the pixel source can make it again exactly (hit tests read the native copy's alpha).
  void DropBitsBesideNative();
  // The display drew the picture from its native copy. A large picture's memory copy goes as
  // above; a small one keeps it: a transformed draw, a tinted blit or a pixel read would make
  // it again from the file, which costs a frame's worth of time (opening and decoding the file
  // takes 0.2 to 1.6 ms, whatever its size) for little memory.
  void DrewFromNative();
  static constexpr size_t kKeptBitsMaxPixels = 128 * 128;
  void SetPixelSource(PixelSource source) { mPixelSource = std::move(source); }
  bool HasPixelSource() const { return static_cast<bool>(mPixelSource); }

 private:
  void Init();
  void FreePaletteForm();
  void NoteBitsReadBack();
  void MakeHitMask();  // from the pixels or the palette form, whichever is there
  size_t PixelCount() const { return size_t(mWidth > 0 ? mWidth : 0) * size_t(mHeight > 0 ? mHeight : 0); }
  // The clip narrowed to this image, so that no drawing can step outside the pixels.
  Rect ClipToImage(const Rect& clip) const { return clip.Intersection(Rect(0, 0, mWidth, mHeight)); }
};

}  // namespace Nimb
