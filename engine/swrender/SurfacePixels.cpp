#include "engine/swrender/SurfacePixels.h"

#include "engine/swrender/DDImageHost.h"

namespace Nimb {
namespace sw {

namespace {

void FillChannels(SurfaceView& v, const NativeDisplay& d, uint32_t red, uint32_t green, uint32_t blue) {
  v.ch[0].mask = red, v.ch[0].shift = d.mRedShift, v.ch[0].bits = d.mRedBits;
  v.ch[1].mask = green, v.ch[1].shift = d.mGreenShift, v.ch[1].bits = d.mGreenBits;
  v.ch[2].mask = blue, v.ch[2].shift = d.mBlueShift, v.ch[2].bits = d.mBlueBits;
}

}  // namespace

SurfaceView MakeView(const platform::SurfaceDesc& desc, DDImageHost* host) {
  SurfaceView v;
  v.pixels = static_cast<uint8_t*>(desc.lpSurface);
  v.pitch = desc.lPitch;
  v.bitCount = int(desc.dwRGBBitCount);
  v.alphaMask = desc.dwRGBAlphaBitMask;
  FillChannels(v, host->GetDisplayFormat(), desc.dwRBitMask, desc.dwGBitMask, desc.dwBBitMask);
  for (int c = 0; c < 3; ++c) v.ch[c].table = host->GetAddTable(c);
  return v;
}

SurfaceView MakeFormatView(const NativeDisplay& display, uint32_t alphaMask) {
  SurfaceView v;
  v.bitCount = display.mRGBBits;
  v.alphaMask = alphaMask;
  FillChannels(v, display, display.mRedMask, display.mGreenMask, display.mBlueMask);
  return v;
}

}  // namespace sw
}  // namespace Nimb
