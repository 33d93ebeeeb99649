/*
 * Works directly on the pixels of the tutorial's dark sheet, one 32-bit value each with alpha in
 * the top byte. fill_fader must run first to lay an even sheet; cut_unfade_hole then lowers the
 * alpha under a picture's shape.
 */
#include "game/hud/TutorialFader.h"

#include <algorithm>
#include <cstdint>
#include <memory>

#include "core/lumora/screens/ScreenCapture.h"
#include "engine/gfx/MemoryImage.h"

namespace zorel {
namespace green_vale {

void fill_fader(Nimb::MemoryImage& fader, float alpha) {
  const float a = std::min(1.0f, std::max(0.0f, alpha));
  // Shifting by 24 leaves the colour bits zero, which is black. An alpha of 0.5 gives 128, so the
  // pixel is 0x80000000.
  const uint32_t pixel = static_cast<uint32_t>(a * 255.0f + 0.5f) << 24;
  uint32_t* bits = fader.GetBits();
  if (bits == nullptr) return;
  std::fill(bits, bits + static_cast<size_t>(fader.mWidth) * static_cast<size_t>(fader.mHeight), pixel);
  fader.BitsChanged();
}

void cut_unfade_hole(Nimb::MemoryImage& fader, Nimb::Image* unfade, const math::Point2I& hole) {
  if (unfade == nullptr) return;
  const int w = unfade->GetWidth(), h = unfade->GetHeight();
  if (w <= 0 || h <= 0) return;
  // Drawing the picture onto a transparent sheet gives readable pixels whose alpha is the shape of
  // the hole.
  const std::unique_ptr<Nimb::MemoryImage> shape = lumora::draw_on_transparent(unfade);
  const uint32_t* cut = shape->GetBits();
  uint32_t* bits = fader.GetBits();
  if (cut == nullptr || bits == nullptr) return;
  for (int r = 0; r < h; ++r) {
    for (int c = 0; c < w; ++c) {
      // Compared as unsigned: a negative coordinate is as far outside as a large one.
      const unsigned x = static_cast<unsigned>(hole.x() + c), y = static_cast<unsigned>(hole.y() + r);
      if (x >= static_cast<unsigned>(fader.mWidth) || y >= static_cast<unsigned>(fader.mHeight)) continue;
      uint32_t& p = bits[static_cast<size_t>(y) * static_cast<size_t>(fader.mWidth) + x];
      const uint32_t u = cut[r * w + c] >> 24, a = p >> 24;
      // With a sheet alpha of 128, a picture alpha of 255 leaves 0, 128 leaves 64 and 0 leaves
      // 128.
      const uint32_t kept = static_cast<uint32_t>(static_cast<float>(a) * static_cast<float>(255 - u) / 255.0f + 0.5f);
      p = (kept << 24) | (p & 0x00FFFFFF);
    }
  }
  fader.BitsChanged();
}

}  // namespace green_vale
}  // namespace zorel
