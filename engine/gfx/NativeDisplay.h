#pragma once
// The display's pixel format, which the native-format copy of a memory image is made for.
// The display interface derives from it and fills it from the surface it opens.
#include <cstdint>
#include <vector>

namespace Nimb {

class NativeDisplay {
 public:
  virtual ~NativeDisplay() = default;

  int mRGBBits = 0;  // bits per pixel: 16 or 32
  uint32_t mRedMask = 0;
  uint32_t mGreenMask = 0;
  uint32_t mBlueMask = 0;
  uint32_t mAlphaMask = 0;  // surfaces of a 32-bit display keep alpha only when this is set
  int mRedBits = 0;
  int mGreenBits = 0;
  int mBlueBits = 0;
  int mRedShift = 0;  // position of the lowest set bit of each mask
  int mGreenShift = 0;
  int mBlueShift = 0;
};

// The 32-bit format 0xFF0000 / 0xFF00 / 0xFF that every display here has.
NativeDisplay MakeNativeDisplay32();

// Stores the depth and masks and works out each channel's shift and bit count from its mask.
void SetPixelFormat(NativeDisplay& display, int bitsPerPixel, uint32_t redMask, uint32_t greenMask,
                    uint32_t blueMask);
// Position of the mask's lowest set bit (0 for an empty mask).
int MaskShift(uint32_t mask);
// Bit positions from the mask's lowest to its highest set bit.
int MaskBitCount(uint32_t mask);
// A saturating-add table for a channel of the given width: 2 x max + 1 entries, entry i =
// min(i, max), so indexing it with the sum of two channel values gives their saturated sum.
std::vector<int> MakeAddTable(int bits);

}  // namespace Nimb
