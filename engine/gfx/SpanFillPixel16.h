#pragma once
// The two 16-bit pixel formats the triangle fillers write (565 and 555) and the two rules every
// 16-bit filler stores a pixel by: Pack, an unblended colour cut to the format's fields, and
// Blend, a colour already weighted by its alpha added to the destination's fields scaled in
// place. The destination is never widened to 8-bit channels. Internal to engine/swrender.
#include <cstdint>

#include "engine/gfx/Pixel16.h"
#include "engine/gfx/SWDrawTypes.h"

namespace Nimb {
namespace spanfill {

template <int kFormat>
struct Format16;

template <>
struct Format16<kSWFormat565> {
  static constexpr uint32_t kRedBlue = 0xF81F;
  static constexpr uint32_t kGreen = 0x07E0;
  // From a colour word 0x..RRGGBB.
  static uint32_t Pack(uint32_t w) { return To565(w); }
  // From three 16.16 channels, each holding its byte in bits 16-23.
  static uint32_t PackFixed(uint32_t r, uint32_t g, uint32_t b) {
    return ((r >> 8) & 0xF800) | ((g >> 13) & 0x07E0) | ((b >> 19) & 0x1F);
  }
};

// Bit 15 is in no field: the packing never sets it and the blend's masks drop it.
template <>
struct Format16<kSWFormat555> {
  static constexpr uint32_t kRedBlue = 0x7C1F;
  static constexpr uint32_t kGreen = 0x03E0;
  static uint32_t Pack(uint32_t w) { return To555(w); }
  static uint32_t PackFixed(uint32_t r, uint32_t g, uint32_t b) {
    return ((r >> 9) & 0x7C00) | ((g >> 14) & 0x03E0) | ((b >> 19) & 0x1F);
  }
};

// source: channels already multiplied by a (0..255). The destination keeps (f * ((255 - a) >> 3))
// >> 5 of each field f, red and blue in one multiply and green in another; with the source at
// most (255 * a) >> 8 per channel no field carries into its neighbour.
template <int kFormat>
inline uint16_t BlendPixel16(uint32_t source, uint32_t a, uint32_t d) {
  using F = Format16<kFormat>;
  const uint32_t w = (255 - a) >> 3;
  const uint32_t kept = ((((d & F::kRedBlue) * w) >> 5) & F::kRedBlue) | ((((d & F::kGreen) * w) >> 5) & F::kGreen);
  return uint16_t(F::Pack(source) + kept);
}

template <int kFormat>
inline uint16_t PackPixel16(uint32_t color) {
  return uint16_t(Format16<kFormat>::Pack(color));
}

}  // namespace spanfill
}  // namespace Nimb
