#pragma once
// Memory pixels (0xAARRGGBB) in the display's native form, and the run-length tables the
// software blitters walk: shared by the memory image's cached copies and by the rows the
// display-surface image makes on the fly.
#include <algorithm>
#include <cstddef>
#include <cstdint>

#include "engine/gfx/NativeDisplay.h"

namespace Nimb {

// The colour premultiplied by (A + 1) / 256 and cut to the channel's top bits; alpha stays on top.
inline uint32_t ToNative(uint32_t p, const NativeDisplay& d) {
  const uint32_t a = p >> 24;
  const uint32_t r = ((((p & 0xFF0000) * (a + 1)) >> 8) >> (24 - d.mRedBits) << d.mRedShift) & d.mRedMask;
  const uint32_t g = ((((p & 0xFF00) * (a + 1)) >> 8) >> (16 - d.mGreenBits) << d.mGreenShift) & d.mGreenMask;
  const uint32_t b = ((((p & 0xFF) * (a + 1)) >> 8) >> (8 - d.mBlueBits) << d.mBlueShift) & d.mBlueMask;
  return r | g | b | (a << 24);
}

// ToNative on the 0xFF0000 / 0xFF00 / 0xFF layout: red and blue are scaled in one product (blue's
// stays below bit 16).
inline uint32_t ToNativeOrdered(uint32_t p) {
  const uint32_t a1 = (p >> 24) + 1;
  return ((((p & 0xFF00FF) * a1) >> 8) & 0xFF00FF) | ((((p & 0xFF00) * a1) >> 8) & 0xFF00) | (p & 0xFF000000);
}

// ToNative over n pixels; the ordered layout's loop is one the compiler vectorises.
inline void ToNativeRow(const uint32_t* __restrict in, uint32_t* __restrict out, size_t n, const NativeDisplay& d) {
  if (d.mRedMask == 0xFF0000 && d.mGreenMask == 0xFF00 && d.mBlueMask == 0xFF) {
    for (size_t i = 0; i < n; ++i) out[i] = ToNativeOrdered(in[i]);
    return;
  }
  for (size_t i = 0; i < n; ++i) out[i] = ToNative(in[i], d);
}

// The normal mode's pixel classes: transparent, opaque, translucent.
inline int AlphaClass(uint32_t alpha) { return alpha == 0 ? 0 : (alpha == 255 ? 1 : 2); }

// One byte a pixel: how many pixels from it to the end of its run (of one class, within one
// row), capped at 255.
template <typename ClassOf>
void BuildRunTable(uint8_t* out, int width, int height, ClassOf classOf) {
  for (int y = 0; y < height; ++y) {
    uint8_t* row = out + size_t(y) * size_t(width);
    const size_t base = size_t(y) * size_t(width);
    int run = 0;
    int previous = -1;
    for (int x = width - 1; x >= 0; --x) {
      const int c = classOf(base + size_t(x));
      run = (c == previous) ? run + 1 : 1;
      previous = c;
      row[x] = uint8_t(std::min(run, 255));
    }
  }
}

}  // namespace Nimb
