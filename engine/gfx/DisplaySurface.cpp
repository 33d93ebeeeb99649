/*
 * Creates a surface in the pixel format worked out from the display's bit count and masks, and
 * records the order of the colour masks.
 */
#include "engine/gfx/DisplaySurface.h"

namespace Nimb {

bool gRGBOrderedDisplay = false;

int CreateDisplaySurface(const NativeDisplay& display, const platform::SurfaceDesc& desc,
                         platform::DDSurface** surface) {
  if (!surface) return platform::kSurfaceFailed;
  *surface = nullptr;
  platform::SurfaceFormat format;
  if (!platform::SurfaceFormatFromMasks(uint32_t(display.mRGBBits), display.mRedMask, display.mGreenMask,
                                        display.mBlueMask, display.mAlphaMask, format))
    return platform::kSurfaceFailed;
  *surface = platform::CreateDDSurface(int(desc.dwWidth), int(desc.dwHeight), format, desc.dwCaps);
  if (!*surface) return platform::kSurfaceFailed;
  // Reached only on success, so a failed call leaves the flag from the last surface made. Masks
  // 0xFF, 0xFF00 and 0xFF0000 for blue, green and red give true.
  gRGBOrderedDisplay = display.mBlueMask < display.mGreenMask && display.mGreenMask < display.mRedMask;
  return platform::kSurfaceOk;
}

}  // namespace Nimb
