/*
 * Fills in an 8-8-8 layout; mAlphaMask stays 0, so the format declares no alpha of its own.
 */
#include "engine/gfx/NativeDisplay.h"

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

}  // namespace Nimb
