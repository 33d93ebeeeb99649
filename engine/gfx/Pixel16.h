#pragma once
// 0x..RRGGBB colour words cut to the 16-bit display formats (each channel's top bits; whatever
// lies above the blue, green and red bytes is dropped): the plain pixel, and the packed form
// the 16-bit blenders work in, green moved above the red and blue so that one multiply scales
// all three fields.
#include <cstdint>

namespace Nimb {

constexpr uint32_t To565(uint32_t c) { return ((c >> 8) & 0xF800) | ((c >> 5) & 0x07E0) | ((c >> 3) & 0x1F); }
constexpr uint32_t To555(uint32_t c) { return ((c >> 9) & 0x7C00) | ((c >> 6) & 0x03E0) | ((c >> 3) & 0x1F); }

// To565 with its green field in bits 21-26 (mask 0x07E0F81F).
constexpr uint32_t ToPacked565(uint32_t c) {
  return ((c & 0xFC00) << 11) | ((c >> 8) & 0xF800) | ((c >> 3) & 0x1F);
}
// To555 with its green field in bits 21-25 (mask 0x03E07C1F).
constexpr uint32_t ToPacked555(uint32_t c) {
  return ((c & 0xF800) << 10) | ((c >> 9) & 0x7C00) | ((c >> 3) & 0x1F);
}

static_assert(To565(0x00FFFFFF) == 0xFFFF && To565(0x12345678) == ((0x34 >> 3) << 11 | (0x56 >> 2) << 5 | 0x78 >> 3),
              "565 takes each channel's top bits");
static_assert(ToPacked565(0x12345678) == ((To565(0x12345678) | To565(0x12345678) << 16) & 0x07E0F81F),
              "the packed form is the plain one spread");
static_assert(ToPacked555(0x12345678) == ((To555(0x12345678) | To555(0x12345678) << 16) & 0x03E07C1F),
              "the packed form is the plain one spread");

}  // namespace Nimb
