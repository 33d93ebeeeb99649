#pragma once
// The surface-image tests' display, and single surface pixels read and written for the checks.
#include <vector>

#include "engine/gfx/DisplaySurface.h"
#include "engine/gfx/MemoryImage.h"
#include "engine/swrender/DDImage.h"
#include "engine/swrender/StandaloneDisplay.h"
#include "platform/DDSurface.h"

namespace swtest {

using platform::SurfaceFormat;

// A standalone display that also clears the surface-creation test hook when it goes.
class TestDisplay : public Nimb::StandaloneDisplay {
 public:
  explicit TestDisplay(SurfaceFormat format) : StandaloneDisplay(format) {}
  ~TestDisplay() override { platform::FailNextSurfaceCreations(0); }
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
