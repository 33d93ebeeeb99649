/*
 * Builds a display from a surface format alone and publishes it as the host that images ask,
 * withdrawing it on destruction.
 */
#include "engine/swrender/StandaloneDisplay.h"

#include "engine/gfx/DisplaySurface.h"

namespace Nimb {

StandaloneDisplay::StandaloneDisplay(platform::SurfaceFormat format) {
  uint32_t bits, r, g, b, a;
  platform::SurfaceFormatMasks(format, bits, r, g, b, a);
  SetPixelFormat(mFormat, int(bits), r, g, b);
  mFormat.mAlphaMask = a;
  // Each table is sized by its channel's bit count, so the pixel format has to be set first.
  mTables[0] = MakeAddTable(mFormat.mRedBits);
  mTables[1] = MakeAddTable(mFormat.mGreenBits);
  mTables[2] = MakeAddTable(mFormat.mBlueBits);
  ChooseRoute(false, nullptr, mFormat);
  SetImageHost(this);
  SetDDImageHost(this);
}

void StandaloneDisplay::Switch(bool threeD, const DDImage* screen) { ChooseRoute(threeD, screen, mFormat); }

StandaloneDisplay::~StandaloneDisplay() {
  // A display made later may have taken over either role, so each is cleared only while it still
  // points here.
  if (GetImageHost() == this) SetImageHost(nullptr);
  if (GetDDImageHost() == this) SetDDImageHost(nullptr);
}

int StandaloneDisplay::CreateSurface(const platform::SurfaceDesc& desc, platform::DDSurface** surface) {
  std::lock_guard<std::recursive_mutex> hold(mLock);
  ++mSurfacesCreated;
  return CreateDisplaySurface(mFormat, desc, surface);
}

}  // namespace Nimb
