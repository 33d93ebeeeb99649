#pragma once
// Display surfaces kept in main memory: the DirectDraw-style surface the software drawing path
// locks and writes. A surface is a block of rows in one of the display formats (16-bit 565 and
// 555, 32-bit X888 and A888; 24-bit exists only so that the drawing code's refusal of other
// depths can be exercised). Rows may be longer than the pixels they hold. Surfaces are counted
// references; a source colour key makes a blit skip the pixels equal to it.
#include <atomic>
#include <cstdint>
#include <memory>

namespace platform {

enum class SurfaceFormat { RGB565, RGB555, XRGB8888, ARGB8888, RGB888 };

// Results of the surface calls: 0 success, negative failure.
constexpr int kSurfaceOk = 0;
constexpr int kSurfaceFailed = -1;
constexpr int kSurfaceLost = -2;

// Creation caps.
constexpr uint32_t kCapsSystemMemory = 0x800;
constexpr uint32_t kCapsVideoMemory = 0x4000;
// Description flags: caps, height, width.
constexpr uint32_t kDescCaps = 1;
constexpr uint32_t kDescHeight = 2;
constexpr uint32_t kDescWidth = 4;
// Lock and blit flags.
constexpr uint32_t kLockWait = 1;
constexpr uint32_t kBltWait = 0x01000000;
constexpr uint32_t kBltKeySrc = 0x00008000;
constexpr uint32_t kColorKeySrcBlt = 8;

// What a lock or a description query fills in.
struct SurfaceDesc {
  uint32_t dwSize = 0;
  uint32_t dwFlags = 0;
  uint32_t dwHeight = 0;
  uint32_t dwWidth = 0;
  int32_t lPitch = 0;  // bytes from one row to the next
  void* lpSurface = nullptr;
  uint32_t dwCaps = 0;
  uint32_t dwRGBBitCount = 0;
  uint32_t dwRBitMask = 0;
  uint32_t dwGBitMask = 0;
  uint32_t dwBBitMask = 0;
  uint32_t dwRGBAlphaBitMask = 0;
};

// Right and bottom exclusive.
struct SurfaceRect {
  int32_t left = 0, top = 0, right = 0, bottom = 0;
};

struct BltFx {
  uint32_t dwSize = 0;
};

class DDSurface {
 public:
  // A zero-filled surface; pitchPadding extra bytes end every row.
  DDSurface(int width, int height, SurfaceFormat format, uint32_t caps, int pitchPadding = 0);
  DDSurface(const DDSurface&) = delete;
  DDSurface& operator=(const DDSurface&) = delete;

  uint32_t AddRef();
  // Drops one reference; the last one frees the surface.
  uint32_t Release();
  // Always the whole surface.
  int Lock(SurfaceDesc* desc, uint32_t flags);
  int Unlock();
  // Fills in what dwFlags asks for (width and height here).
  int GetSurfaceDesc(SurfaceDesc* desc) const;
  int SetColorKey(uint32_t flags, uint32_t low, uint32_t high);
  // Copies source pixels into dest, scaled by nearest pixel when the sizes differ; with
  // kBltKeySrc the pixels equal to the source's key are skipped. Both surfaces have one format;
  // rectangles are cut to their surfaces.
  int Blt(const SurfaceRect* dest, DDSurface* source, const SurfaceRect* sourceRect, uint32_t flags,
          const BltFx* fx);

  int Width() const { return mWidth; }
  int Height() const { return mHeight; }
  int Pitch() const { return mPitch; }
  int BytesPerPixel() const { return mBytesPerPixel; }
  SurfaceFormat Format() const { return mFormat; }
  const uint8_t* Pixels() const { return mPixels.get(); }
  int LockCount() const { return mLockCount; }
  int TimesLocked() const { return mTimesLocked; }
  uint32_t References() const { return mReferences; }
  bool HasColorKey() const { return mHasColorKey; }
  uint32_t ColorKey() const { return mColorKey; }

  // Test hook: the surface is lost, so every lock fails until cleared.
  void SetLost(bool lost) { mLost = lost; }

 private:
  ~DDSurface() = default;

  int mWidth, mHeight;
  SurfaceFormat mFormat;
  uint32_t mCaps;
  int mBytesPerPixel;
  int mPitch;
  struct FreeDeleter {
    void operator()(uint8_t* p) const;
  };
  // Raw zeroed storage, so that the rows can be read as 16-bit or 32-bit pixels alike.
  std::unique_ptr<uint8_t, FreeDeleter> mPixels;
  std::atomic<uint32_t> mReferences{1};
  int mLockCount = 0;
  int mTimesLocked = 0;
  bool mHasColorKey = false;
  uint32_t mColorKey = 0;
  bool mLost = false;
};

// The masks of a format; bit count 16, 24 or 32.
void SurfaceFormatMasks(SurfaceFormat format, uint32_t& bitCount, uint32_t& red, uint32_t& green, uint32_t& blue,
                        uint32_t& alpha);
// The format with these masks, or false.
bool SurfaceFormatFromMasks(uint32_t bitCount, uint32_t red, uint32_t green, uint32_t blue, uint32_t alpha,
                            SurfaceFormat& format);

// Test hook: the next count surface creations fail.
void FailNextSurfaceCreations(int count);
// A new surface with one reference, or null (the test hook above, or a size no row can hold).
DDSurface* CreateDDSurface(int width, int height, SurfaceFormat format, uint32_t caps);

}  // namespace platform
