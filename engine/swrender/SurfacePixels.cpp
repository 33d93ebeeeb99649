#include "engine/swrender/SurfacePixels.h"

#include "engine/swrender/DDImageHost.h"
#include "engine/swrender/SurfaceBlitters.h"

namespace Nimb {
namespace sw {

namespace {

void FillChannels(SurfaceView& v, const NativeDisplay& d, uint32_t red, uint32_t green, uint32_t blue) {
  v.ch[0].mask = red, v.ch[0].shift = d.mRedShift, v.ch[0].bits = d.mRedBits;
  v.ch[1].mask = green, v.ch[1].shift = d.mGreenShift, v.ch[1].bits = d.mGreenBits;
  v.ch[2].mask = blue, v.ch[2].shift = d.mBlueShift, v.ch[2].bits = d.mBlueBits;
}

// A layout that cannot be drawn: every pixel reads as 0 and nothing is written.
struct PixelNone {
  static constexpr int kBytes = 0;
  static uint32_t Load(const uint8_t*) { return 0; }
  static void Store(uint8_t*, uint32_t) {}
};

// The alpha a pixel reads with: its own top byte on a surface with an 8-bit alpha there, else
// opaque. kept selects the pixel's bits, forced the ones set regardless.
template <class Px>
void AlphaOnRead(const SurfaceView& v, uint32_t& kept, uint32_t& forced) {
  kept = Px::kBytes == 4 && v.alphaMask == 0xFF000000 ? 0xFF000000 : 0;
  forced = 0xFF000000 & ~kept;
}

template <class Px>
void ReadRow(const SurfaceView& v, int x, int y, int count, uint32_t* argb, const uint32_t* key) {
  const uint8_t* p = v.Row(y) + int64_t(x) * Px::kBytes;
  uint32_t kept, forced;
  AlphaOnRead<Px>(v, kept, forced);
  const uint32_t colourMask = v.ColourMask();
  for (int i = 0; i < count; ++i, p += Px::kBytes) {
    const uint32_t s = Px::Load(p);
    // The key stands for a transparent pixel: it comes back transparent, not as its colour.
    argb[i] = key && (s & colourMask) == *key ? 0u : ToRGB(s, v) | (s & kept) | forced;
  }
}

// On a 32-bit surface the source's alpha goes into the surface's alpha bits (an A888 surface
// keeps what a read-back gives); 16-bit ones have none.
template <class Px>
void WriteRow(const SurfaceView& v, int x, int y, int count, const uint32_t* argb, const uint32_t* key) {
  uint8_t* p = v.Row(y) + int64_t(x) * Px::kBytes;
  const uint32_t kept = Px::kBytes == 4 ? v.alphaMask : 0;
  for (int i = 0; i < count; ++i, p += Px::kBytes) {
    const uint32_t s = argb[i];
    Px::Store(p, key && (s >> 24) != 255 ? *key : FromARGB(s, v) | (s & kept));
  }
}

template <class Px>
void Fill(Blitters& t) {
  t.readRow = &ReadRow<Px>;
  t.writeRow = &WriteRow<Px>;
}

}  // namespace

SurfaceView MakeView(const platform::SurfaceDesc& desc, DDImageHost* host) {
  SurfaceView v;
  v.pixels = static_cast<uint8_t*>(desc.lpSurface);
  v.pitch = desc.lPitch;
  v.bitCount = int(desc.dwRGBBitCount);
  v.alphaMask = desc.dwRGBAlphaBitMask;
  FillChannels(v, host->GetDisplayFormat(), desc.dwRBitMask, desc.dwGBitMask, desc.dwBBitMask);
  for (int c = 0; c < 3; ++c) v.ch[c].table = host->GetAddTable(c);
  return v;
}

void FillRowConverters(Blitters& t) {
  switch (t.layout) {
    case kLayout565:
    case kLayout555:
    case kLayoutMasked16: Fill<Pixel16>(t); break;
    case kLayoutOrdered32:
    case kLayoutMasked32: Fill<Pixel32>(t); break;
    default: Fill<PixelNone>(t); break;
  }
}

}  // namespace sw
}  // namespace Nimb
