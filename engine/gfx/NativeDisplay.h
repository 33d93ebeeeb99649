#pragma once
// The display's pixel format, which the native-format copy of a memory image is made for.
// The display interface derives from it and fills it from the surface it opens.
#include <cstdint>

namespace Nimb {

class NativeDisplay {
 public:
  virtual ~NativeDisplay() = default;

  int mRGBBits = 0;  // bits per pixel: 16 or 32
  uint32_t mRedMask = 0;
  uint32_t mGreenMask = 0;
  uint32_t mBlueMask = 0;
  int mRedBits = 0;
  int mGreenBits = 0;
  int mBlueBits = 0;
  int mRedShift = 0;  // position of the lowest set bit of each mask
  int mGreenShift = 0;
  int mBlueShift = 0;
};

// The 32-bit format 0xFF0000 / 0xFF00 / 0xFF that every display here has.
NativeDisplay MakeNativeDisplay32();

}  // namespace Nimb
