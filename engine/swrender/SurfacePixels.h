#pragma once
// What the software workers know of a locked surface: where its pixels are, how its channels
// lie (masks from the surface, shifts, bit counts and saturation tables from the display), and
// the conversions between 0xAARRGGBB words and surface pixels. Internal to engine/swrender.
#include <cstdint>
#include <cstring>

#include "engine/gfx/Color.h"
#include "engine/gfx/NativeDisplay.h"
#include "platform/DDSurface.h"

namespace Nimb {

class DDImageHost;

namespace sw {

constexpr uint32_t kPacked565 = 0x07E0F81F;
constexpr uint32_t kPacked555 = 0x03E07C1F;

struct Channel {
  uint32_t mask = 0;
  int shift = 0;
  int bits = 8;
  const int* table = nullptr;  // saturation: entry i = min(i, 2^bits - 1)
};

struct SurfaceView {
  uint8_t* pixels = nullptr;
  int pitch = 0;  // bytes
  int bitCount = 0;
  uint32_t alphaMask = 0;
  Channel ch[3];  // red, green, blue

  uint8_t* Row(int y) const { return pixels + int64_t(y) * pitch; }
  uint32_t ColourMask() const { return ch[0].mask | ch[1].mask | ch[2].mask; }
};

SurfaceView MakeView(const platform::SurfaceDesc& desc, DDImageHost* host);

// ARGB to a surface pixel: each channel's top bits in place; alpha dropped.
inline uint32_t FromARGB(uint32_t argb, const SurfaceView& v) {
  const Channel& r = v.ch[0];
  const Channel& g = v.ch[1];
  const Channel& b = v.ch[2];
  return (((argb >> (24 - r.bits)) << r.shift) & r.mask) | (((argb >> (16 - g.bits)) << g.shift) & g.mask) |
         (((argb >> (8 - b.bits)) << b.shift) & b.mask);
}

// A surface pixel's colour as 0x00RRGGBB: each channel at the top of its byte, low bits zero.
inline uint32_t ToRGB(uint32_t p, const SurfaceView& v) {
  uint32_t out = 0;
  for (int c = 0; c < 3; ++c) {
    const Channel& k = v.ch[c];
    out |= ((((p & k.mask) >> k.shift) << (8 - k.bits)) & 0xFF) << (16 - 8 * c);
  }
  return out;
}

inline uint32_t Load16(const uint8_t* p) {
  uint16_t v;
  std::memcpy(&v, p, 2);
  return v;
}
inline void Store16(uint8_t* p, uint32_t v) {
  const uint16_t w = uint16_t(v);
  std::memcpy(p, &w, 2);
}
inline uint32_t Load32(const uint8_t* p) {
  uint32_t v;
  std::memcpy(&v, p, 4);
  return v;
}
inline void Store32(uint8_t* p, uint32_t v) { std::memcpy(p, &v, 4); }

// Pixel access by size, for the workers a layout's table holds (one instance per size, so no
// loop asks the size).
struct Pixel16 {
  static constexpr int kBytes = 2;
  static uint32_t Load(const uint8_t* p) { return Load16(p); }
  static void Store(uint8_t* p, uint32_t v) { Store16(p, v); }
};
struct Pixel32 {
  static constexpr int kBytes = 4;
  static uint32_t Load(const uint8_t* p) { return Load32(p); }
  static void Store(uint8_t* p, uint32_t v) { Store32(p, v); }
};

// A premultiplied native pixel s over the 32-bit surface pixel v: the surface's channels scaled
// by 256 - alpha out of 256, plus s.
inline uint32_t BlendNative32(uint32_t v, uint32_t s) {
  const uint32_t inv = 256 - (s >> 24);
  return ((((v & 0x00FF00FF) * inv) >> 8) & 0x00FF00FF) + s + ((((v & 0x0000FF00) * inv) >> 8) & 0x0000FF00);
}

inline uint32_t Pack(uint32_t v, uint32_t k) { return (v | (v << 16)) & k; }
inline uint32_t Unpack(uint32_t q) { return ((q >> 16) | q) & 0xFFFF; }

// Channels kept inside 0..255, so that no table lookup or product leaves its range.
inline Color Clamped(const Color& c) {
  auto f = [](int v) { return v < 0 ? 0 : (v > 255 ? 255 : v); };
  return Color(f(c.red), f(c.green), f(c.blue), f(c.alpha));
}

inline bool IsWhite(const Color& c) { return c.red == 255 && c.green == 255 && c.blue == 255 && c.alpha == 255; }

// The per-channel tint factors c x A / 255.
struct Tint {
  uint32_t k[3];
  explicit Tint(const Color& c)
      : k{uint32_t(c.red * c.alpha / 255), uint32_t(c.green * c.alpha / 255), uint32_t(c.blue * c.alpha / 255)} {}
  bool Grey() const { return k[0] == k[1] && k[1] == k[2]; }
};

}  // namespace sw
}  // namespace Nimb
