/*
 * Keeps pixel surfaces in zeroed heap memory and copies between them in software. CreateDDSurface
 * hands out a surface holding one reference, and the Release that drops the last one deletes it.
 * Lock exposes the rows and describes their layout through the same mask table that
 * SurfaceFormatFromMasks searches backwards. Blt moves raw pixel values without converting them,
 * which is why both surfaces must share a format. A lost surface refuses Lock and Blt.
 */
#include "platform/DDSurface.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <limits>

namespace platform {

namespace {

std::atomic<int> gFailCreations{0};

int BytesOf(SurfaceFormat format) {
  switch (format) {
    case SurfaceFormat::RGB565:
    case SurfaceFormat::RGB555: return 2;
    case SurfaceFormat::RGB888: return 3;
    default: return 4;
  }
}

// Copies through memcpy, so the address needs no alignment. Three-byte pixels are assembled lowest
// byte first, matching WritePixel.
uint32_t ReadPixel(const uint8_t* p, int bytes) {
  switch (bytes) {
    case 2: {
      uint16_t v;
      std::memcpy(&v, p, 2);
      return v;
    }
    case 3: return uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16;
    default: {
      uint32_t v;
      std::memcpy(&v, p, 4);
      return v;
    }
  }
}

void WritePixel(uint8_t* p, int bytes, uint32_t v) {
  if (bytes == 2) {
    const uint16_t w = uint16_t(v);
    std::memcpy(p, &w, 2);
  } else if (bytes == 3) {
    p[0] = uint8_t(v), p[1] = uint8_t(v >> 8), p[2] = uint8_t(v >> 16);
  } else {
    std::memcpy(p, &v, 4);
  }
}

// A rectangle wholly outside comes back with right <= left or bottom <= top, which Blt's loops
// treat as nothing to do.
SurfaceRect Clamp(const SurfaceRect& r, int width, int height) {
  SurfaceRect c;
  c.left = std::max(r.left, 0);
  c.top = std::max(r.top, 0);
  c.right = std::min(r.right, width);
  c.bottom = std::min(r.bottom, height);
  return c;
}

}  // namespace

void SurfaceFormatMasks(SurfaceFormat format, uint32_t& bitCount, uint32_t& red, uint32_t& green, uint32_t& blue,
                        uint32_t& alpha) {
  alpha = 0;
  switch (format) {
    case SurfaceFormat::RGB565: bitCount = 16, red = 0xF800, green = 0x07E0, blue = 0x001F; break;
    case SurfaceFormat::RGB555: bitCount = 16, red = 0x7C00, green = 0x03E0, blue = 0x001F; break;
    case SurfaceFormat::RGB888: bitCount = 24, red = 0xFF0000, green = 0xFF00, blue = 0xFF; break;
    // Differs from XRGB8888 only in its alpha mask, so it sets that and shares the rest.
    case SurfaceFormat::ARGB8888: alpha = 0xFF000000; [[fallthrough]];
    case SurfaceFormat::XRGB8888: bitCount = 32, red = 0xFF0000, green = 0xFF00, blue = 0xFF; break;
  }
}

bool SurfaceFormatFromMasks(uint32_t bitCount, uint32_t red, uint32_t green, uint32_t blue, uint32_t alpha,
                            SurfaceFormat& format) {
  // All five values must match: alpha alone separates XRGB8888 from ARGB8888. Without a match,
  // format keeps its old value.
  for (SurfaceFormat f : {SurfaceFormat::RGB565, SurfaceFormat::RGB555, SurfaceFormat::XRGB8888,
                          SurfaceFormat::ARGB8888, SurfaceFormat::RGB888}) {
    uint32_t b = 0, r = 0, g = 0, bl = 0, a = 0;
    SurfaceFormatMasks(f, b, r, g, bl, a);
    if (b == bitCount && r == red && g == green && bl == blue && a == alpha) {
      format = f;
      return true;
    }
  }
  return false;
}

// Padding is added after the rounding: a 5-pixel RGB565 row is 10 bytes, rounded to 16, and a
// padding of 4 makes the pitch 20.
DDSurface::DDSurface(int width, int height, SurfaceFormat format, uint32_t caps, int pitchPadding)
    : mWidth(width), mHeight(height), mFormat(format), mCaps(caps), mBytesPerPixel(BytesOf(format)) {
  // Rows are aligned to 8 bytes, as display memory rows are usually wider than their pixels.
  mPitch = (width * mBytesPerPixel + 7) / 8 * 8 + pitchPadding;
  // The product is taken in size_t because the largest surface CreateDDSurface admits, at 4 bytes
  // a pixel, needs 2^34 bytes, beyond a 32-bit int.
  mPixels.reset(static_cast<uint8_t*>(std::calloc(size_t(mPitch) * size_t(height) + 8, 1)));
}

// The storage comes from calloc, so it must go back through free, not delete.
void DDSurface::FreeDeleter::operator()(uint8_t* p) const { std::free(p); }

uint32_t DDSurface::AddRef() { return ++mReferences; }

uint32_t DDSurface::Release() {
  // The count is kept in a local because the member is gone after the delete.
  const uint32_t left = --mReferences;
  if (left == 0) delete this;
  return left;
}

// Locks are counted, not exclusive: a second Lock returns the same pointer. The caller's dwSize
// and dwFlags are left alone.
int DDSurface::Lock(SurfaceDesc* desc, uint32_t /*flags*/) {
  if (!desc) return kSurfaceFailed;
  if (mLost) return kSurfaceLost;
  desc->dwWidth = uint32_t(mWidth);
  desc->dwHeight = uint32_t(mHeight);
  desc->lPitch = mPitch;
  desc->lpSurface = mPixels.get();
  desc->dwCaps = mCaps;
  SurfaceFormatMasks(mFormat, desc->dwRGBBitCount, desc->dwRBitMask, desc->dwGBitMask, desc->dwBBitMask,
                     desc->dwRGBAlphaBitMask);
  ++mLockCount;
  ++mTimesLocked;
  return kSurfaceOk;
}

int DDSurface::Unlock() {
  // Keeps an unmatched Unlock from taking the count below zero.
  if (mLockCount == 0) return kSurfaceFailed;
  --mLockCount;
  return kSurfaceOk;
}

int DDSurface::GetSurfaceDesc(SurfaceDesc* desc) const {
  if (!desc) return kSurfaceFailed;
  // The caller must set dwFlags beforehand; fields not asked for keep their values.
  if (desc->dwFlags & kDescWidth) desc->dwWidth = uint32_t(mWidth);
  if (desc->dwFlags & kDescHeight) desc->dwHeight = uint32_t(mHeight);
  if (desc->dwFlags & kDescCaps) desc->dwCaps = mCaps;
  return kSurfaceOk;
}

// The key is the single value low, not a range; high is ignored. A call without the source-blit
// flag leaves an earlier key in place.
int DDSurface::SetColorKey(uint32_t flags, uint32_t low, uint32_t /*high*/) {
  if (!(flags & kColorKeySrcBlt)) return kSurfaceFailed;
  mHasColorKey = true;
  mColorKey = low;
  return kSurfaceOk;
}

int DDSurface::Blt(const SurfaceRect* dest, DDSurface* source, const SurfaceRect* sourceRect, uint32_t flags,
                   const BltFx* /*fx*/) {
  if (!source || source->mFormat != mFormat) return kSurfaceFailed;
  if (mLost || source->mLost) return kSurfaceLost;
  const SurfaceRect d = dest ? *dest : SurfaceRect{0, 0, mWidth, mHeight};
  const SurfaceRect s = sourceRect ? *sourceRect : SurfaceRect{0, 0, source->mWidth, source->mHeight};
  // Sizes come from the uncut rectangles, so a destination hanging over an edge keeps its scale.
  const int dw = d.right - d.left, dh = d.bottom - d.top;
  const int sw = s.right - s.left, sh = s.bottom - s.top;
  // Also keeps dh and dw from being zero in the divisions below.
  if (dw <= 0 || dh <= 0 || sw <= 0 || sh <= 0) return kSurfaceFailed;
  const bool keyed = (flags & kBltKeySrc) && source->mHasColorKey;
  const uint32_t key = source->mColorKey;
  const SurfaceRect dc = Clamp(d, mWidth, mHeight);
  const int bytes = mBytesPerPixel;
  for (int y = dc.top; y < dc.bottom; ++y) {
    // With d.top -2, dh 4, s.top 0 and sh 8, row 0 reads source row 2 * 8 / 4 = 4. The product is
    // 64-bit so that large sizes don't overflow.
    const int sy = s.top + int(int64_t(y - d.top) * sh / dh);
    if (sy < 0 || sy >= source->mHeight) continue;
    uint8_t* drow = mPixels.get() + size_t(y) * size_t(mPitch);
    const uint8_t* srow = source->mPixels.get() + size_t(sy) * size_t(source->mPitch);
    for (int x = dc.left; x < dc.right; ++x) {
      const int sx = s.left + int(int64_t(x - d.left) * sw / dw);
      // The source rectangle isn't cut beforehand; pixels that map outside the source leave the
      // destination unchanged.
      if (sx < 0 || sx >= source->mWidth) continue;
      const uint32_t v = ReadPixel(srow + size_t(sx) * size_t(bytes), bytes);
      // Compares the whole raw value, so in ARGB8888 alpha must match the key too.
      if (keyed && v == key) continue;
      WritePixel(drow + size_t(x) * size_t(bytes), bytes, v);
    }
  }
  return kSurfaceOk;
}

void FailNextSurfaceCreations(int count) { gFailCreations = count; }

DDSurface* CreateDDSurface(int width, int height, SurfaceFormat format, uint32_t caps) {
  // Tested before the size, so a request with a bad size also uses up one planned failure.
  if (gFailCreations > 0) {
    --gFailCreations;
    return nullptr;
  }
  // The width limit keeps a row at 4 bytes a pixel to 262144 bytes, well within the int pitch.
  if (width <= 0 || height <= 0 || width > 65536 || height > 65536) return nullptr;
  return new DDSurface(width, height, format, caps);
}

}  // namespace platform
