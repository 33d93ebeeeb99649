#pragma once
// The per-pixel steps the 32-bit triangle fillers are built from: texel fetches, modulation by
// the vertex and global colours, and the two stores (onto a surface whose top byte is not alpha,
// and onto a picture that keeps its alpha). All unsigned 32-bit integer arithmetic that
// truncates. Internal to engine/swrender.
#include <cstdint>

#include "engine/gfx/SWDrawTypes.h"
#include "engine/gfx/SWTriWalk.h"

namespace Nimb {
namespace spanfill {

// A texel by index; indexes at or past size (taken as unsigned) read as 0, so no coordinate can
// read outside the texels.
inline uint32_t Texel(const SWTexture& t, uint32_t index) {
  return index < uint32_t(t.size) ? t.texels[index] : 0u;
}

// The texel holding (u, v); coordinates are taken as unsigned and never wrapped or clamped, so a
// column past the width lands in a following row and a negative one reads 0.
inline uint32_t SampleNearest(const SWTexture& t, uint32_t u, uint32_t v) {
  return Texel(t, (v >> 16) * uint32_t(t.width) + (u >> 16));
}

// The bilinear sample at (u, v), its colour weighted by the four taps' alpha (premultiplied)
// and its alpha the sum of the weights (at most 254).
inline uint32_t SampleBilinear(const SWTexture& t, uint32_t u, uint32_t v) {
  const int32_t us = int32_t(u - 0x8000u), vs = int32_t(v - 0x8000u);
  const int32_t fu = FixedFloor16(us), fv = FixedFloor16(vs);
  const uint32_t w = uint32_t(t.width);
  const uint32_t i = uint32_t(fv >> 16) * w + uint32_t(fu >> 16);
  uint32_t t00, t10, t01, t11;
  if (i < uint32_t(t.size) && uint32_t(t.size) - i > w + 1) {
    // All four taps lie inside the texels: no test per tap.
    const uint32_t* p = t.texels + i;
    t00 = p[0], t10 = p[1], t01 = p[w], t11 = p[w + 1];
  } else {
    t00 = Texel(t, i), t10 = Texel(t, i + 1), t01 = Texel(t, i + w), t11 = Texel(t, i + w + 1);
  }
  const uint32_t ax = ((uint32_t(us) - uint32_t(fu)) & 0xFFFE) + 1;
  const uint32_t ay = ((uint32_t(vs) - uint32_t(fv)) & 0xFFFE) + 1;
  const uint32_t w00 = ((t00 >> 24) * (((0x10000 - ax) * (0x10000 - ay)) >> 16)) >> 16;
  const uint32_t w10 = ((t10 >> 24) * (((0x10000 - ay) * ax) >> 16)) >> 16;
  const uint32_t w01 = ((t01 >> 24) * (((0x10000 - ax) * ay) >> 16)) >> 16;
  const uint32_t w11 = ((t11 >> 24) * ((ax * ay) >> 16)) >> 16;
  // Red and blue share one multiply a tap: the weights add up to at most 254, so the blue sum
  // stays below 65536 and never reaches red's bits.
  auto sum = [&](uint32_t mask) {
    return (t00 & mask) * w00 + (t10 & mask) * w10 + (t01 & mask) * w01 + (t11 & mask) * w11;
  };
  return (((w00 + w10 + w01 + w11) << 24) & 0xFF000000u) | ((sum(0xFF00FF) >> 8) & 0xFF00FF) |
         ((sum(0xFF00) >> 8) & 0xFF00);
}

// Each channel of c scaled by its factor, (channel * m) >> 8; the alpha byte is dropped.
inline uint32_t ScaleChannels(uint32_t c, uint32_t mr, uint32_t mg, uint32_t mb) {
  return ((((c & 0xFF0000) * mr) >> 8) & 0xFF0000) | ((((c & 0xFF00) * mg) >> 8) & 0xFF00) |
         ((((c & 0xFF) * mb) >> 8) & 0xFF);
}

// Red and blue in one multiply, green in another: each channel (c * a) >> 8.
inline uint32_t ScaleRGB(uint32_t c, uint32_t a) {
  return ((((c & 0xFF00FF) * a) >> 8) & 0xFF00FF) | ((((c & 0xFF00) * a) >> 8) & 0xFF00);
}

// An interpolated vertex colour multiplied by its alpha a (at most 255): red and blue in one
// multiply, green in another, each channel (c * a) >> 8.
inline uint32_t PremultipliedVertexColor(const SWPixel& p, uint32_t a) {
  const uint32_t rb = ((((p.r & 0xFF0000) | (p.b >> 16)) * a) >> 8) & 0xFF00FF;
  const uint32_t g = (((p.g & 0xFF0000) * a) >> 16) & 0xFF00;
  return rb | g;
}

// The modulating factors of a pixel.
struct Modulation {
  uint32_t a, r, g, b;
};

// The pixel alpha (base * mA) >> 8 and the modulated colour; bilinear samples are scaled once
// more by mA so that their colour stays weighted by the alpha.
template <bool kBilinear>
inline uint32_t ModulateSample(uint32_t sample, uint32_t base, const Modulation& m, uint32_t& alpha) {
  alpha = (base * m.a) >> 8;
  uint32_t c = ScaleChannels(sample, m.r, m.g, m.b);
  if (kBilinear) c = ScaleRGB(c, m.a);
  return c;
}

// A surface without alpha: the destination keeps (d * (255 - a)) >> 8 of each channel and the
// source (already weighted by a) is added; the top byte is written as 0xFF.
inline uint32_t BlendPixel888(uint32_t source, uint32_t a, uint32_t d) {
  return (source + ScaleRGB(d, 255 - a)) | 0xFF000000u;
}

// A picture that keeps its alpha: the source s (channels already weighted by a) over the
// destination weighted by its own alpha, divided by the combined alpha.
inline uint32_t BlendPixel8888(uint32_t s, uint32_t a, uint32_t d) {
  const uint32_t dA = d >> 24;
  const uint32_t outA = 256 - (((256 - a) * (256 - dA)) >> 8);
  if (outA == 0) return 0;
  auto channel = [&](int shift) {
    const uint32_t dc = ((((d >> shift) & 0xFF) * dA) >> 8);
    return ((256 - a) * dc + 256 * ((s >> shift) & 0xFF)) / outA;
  };
  return ((outA - 1) << 24) | (channel(16) << 16) | (channel(8) << 8) | channel(0);
}

}  // namespace spanfill
}  // namespace Nimb
