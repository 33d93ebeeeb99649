#include "engine/gfx/NativeDisplay.h"

#include <cstddef>

namespace Nimb {

NativeDisplay MakeNativeDisplay32() {
  NativeDisplay d;
  d.mRGBBits = 32;
  d.mRedMask = 0xFF0000;
  d.mGreenMask = 0xFF00;
  d.mBlueMask = 0xFF;
  d.mRedBits = d.mGreenBits = d.mBlueBits = 8;
  d.mRedShift = 16;
  d.mGreenShift = 8;
  d.mBlueShift = 0;
  return d;
}

int MaskShift(uint32_t mask) {
  for (int shift = 0; shift < 32; ++shift)
    if (mask & (1u << shift)) return shift;
  return 0;
}

int MaskBitCount(uint32_t mask) {
  const int shift = MaskShift(mask);
  int bits = 0;
  // The largest n with the mask shifted right by shift + n - 1 still not zero.
  for (int n = 1; n <= 32 && shift + n - 1 < 32; ++n)
    if ((mask >> (shift + n - 1)) != 0) bits = n;
  return bits;
}

void SetPixelFormat(NativeDisplay& d, int bitsPerPixel, uint32_t redMask, uint32_t greenMask, uint32_t blueMask) {
  d.mRGBBits = bitsPerPixel;
  d.mRedMask = redMask;
  d.mGreenMask = greenMask;
  d.mBlueMask = blueMask;
  d.mRedShift = MaskShift(redMask);
  d.mGreenShift = MaskShift(greenMask);
  d.mBlueShift = MaskShift(blueMask);
  d.mRedBits = MaskBitCount(redMask);
  d.mGreenBits = MaskBitCount(greenMask);
  d.mBlueBits = MaskBitCount(blueMask);
}

std::vector<int> MakeAddTable(int bits) {
  if (bits < 0) bits = 0;
  if (bits > 16) bits = 16;
  const int max = (1 << bits) - 1;
  std::vector<int> table(size_t(2 * max + 1));
  for (int i = 0; i < int(table.size()); ++i) table[size_t(i)] = i < max ? i : max;
  return table;
}

}  // namespace Nimb
