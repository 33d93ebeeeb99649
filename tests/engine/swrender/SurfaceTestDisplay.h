#pragma once
// A display of any surface format for the surface-image tests: it answers what the images ask of
// their display and of their application, publishes itself as both, and reads and writes single
// surface pixels for the checks.
#include <set>
#include <vector>

#include "engine/gfx/DisplaySurface.h"
#include "engine/gfx/ImageHost.h"
#include "engine/gfx/MemoryImage.h"
#include "engine/gfx/NativeDisplay.h"
#include "engine/swrender/DDImage.h"
#include "engine/swrender/DDImageHost.h"
#include "platform/DDSurface.h"

namespace swtest {

using platform::SurfaceFormat;

class TestDisplay : public Nimb::DDImageHost, public Nimb::ImageHost {
 public:
  explicit TestDisplay(SurfaceFormat format) {
    uint32_t bits, r, g, b, a;
    platform::SurfaceFormatMasks(format, bits, r, g, b, a);
    Nimb::SetPixelFormat(fmt, int(bits), r, g, b);
    fmt.mAlphaMask = a;
    tables[0] = Nimb::MakeAddTable(fmt.mRedBits);
    tables[1] = Nimb::MakeAddTable(fmt.mGreenBits);
    tables[2] = Nimb::MakeAddTable(fmt.mBlueBits);
    Nimb::SetImageHost(this);
    Nimb::SetDDImageHost(this);
  }
  ~TestDisplay() override {
    Nimb::SetImageHost(nullptr);
    Nimb::SetDDImageHost(nullptr);
    platform::FailNextSurfaceCreations(0);
  }

  // Display side.
  Nimb::ImageHost* GetApplicationHost() override { return this; }
  bool Is3DMode() override { return threeD; }
  Nimb::DDImage* GetScreenDDImage() override { return screen; }
  bool IsCursorImage(const Nimb::DDImage* image) override { return cursors.count(image) != 0; }
  Nimb::D3DInterface* GetD3DInterface() override { return d3d; }
  const Nimb::NativeDisplay& GetDisplayFormat() override { return fmt; }
  const int* GetAddTable(int channel) override { return tables[channel].data(); }
  std::recursive_mutex& DisplayLock() override { return lock; }
  int CreateSurface(const platform::SurfaceDesc& desc, platform::DDSurface** surface) override {
    std::lock_guard<std::recursive_mutex> hold(lock);
    ++created;
    return Nimb::CreateDisplaySurface(fmt, desc, surface);
  }
  void AddDDImage(Nimb::DDImage* image) override { images.insert(image); }
  void RemoveDDImage(Nimb::DDImage* image) override { images.erase(image); }

  // Application side.
  bool Is3DAccelerated() override { return threeD; }
  const Nimb::NativeDisplay& GetNativeDisplay() override { return fmt; }

  Nimb::NativeDisplay fmt;
  std::vector<int> tables[3];
  std::recursive_mutex lock;
  bool threeD = false;
  Nimb::DDImage* screen = nullptr;
  std::set<const Nimb::DDImage*> cursors;
  Nimb::D3DInterface* d3d = nullptr;
  std::set<Nimb::DDImage*> images;
  int created = 0;
};

// The raw surface pixel at (x, y).
inline uint32_t SurfacePixel(const Nimb::DDImage& image, int x, int y) {
  const platform::DDSurface* s = image.mSurface;
  const uint8_t* p = s->Pixels() + size_t(y) * size_t(s->Pitch()) + size_t(x) * size_t(s->BytesPerPixel());
  uint32_t v = 0;
  for (int i = 0; i < s->BytesPerPixel(); ++i) v |= uint32_t(p[i]) << (8 * i);
  return v;
}

inline void SetSurfacePixel(Nimb::DDImage& image, int x, int y, uint32_t v) {
  platform::DDSurface* s = image.mSurface;
  uint8_t* p = const_cast<uint8_t*>(s->Pixels()) + size_t(y) * size_t(s->Pitch()) +
               size_t(x) * size_t(s->BytesPerPixel());
  for (int i = 0; i < s->BytesPerPixel(); ++i) p[i] = uint8_t(v >> (8 * i));
}

// A surface image of w x h, every surface pixel `fill` (raw), with no memory copy left.
inline void MakeSurfaceImage(Nimb::DDImage& image, int w, int h, uint32_t fill) {
  std::vector<uint32_t> opaque(size_t(w) * size_t(h), 0xFF000000u);
  image.SetBits(opaque.data(), w, h, true);
  image.ValidateSurface();
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) SetSurfacePixel(image, x, y, fill);
  image.DropMemoryCopies();
}

inline void SetPixels(Nimb::MemoryImage& image, int w, int h, const std::vector<uint32_t>& pixels) {
  image.SetBits(pixels.data(), w, h, true);
}

}  // namespace swtest
