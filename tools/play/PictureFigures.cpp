/*
 * Answers from the remembered points when the picture is known; otherwise it copies the pixels,
 * measures each opaque one against the middle and stores the closest.
 */
#include "tools/play/PictureFigures.h"

#include <memory>

#include "engine/gfx/Image.h"
#include "engine/gfx/MemoryImage.h"
#include "game/app/ImageHelpers.h"

namespace play {

zorel::math::Point2I PictureFigures::figure_of(Nimb::Image* picture) {
  const Key key{picture, picture->mFilePath, picture->GetWidth(), picture->GetHeight()};
  const auto known = known_.find(key);
  if (known != known_.end()) return known->second;
  std::unique_ptr<Nimb::MemoryImage> pixels = zorel::green_vale::copy_image(picture);
  const int width = pixels->GetWidth(), height = pixels->GetHeight();
  zorel::math::Point2I best(width / 2, height / 2);
  long long nearest = -1;
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x) {
      if (zorel::green_vale::is_pixel_transparent(pixels.get(), static_cast<uint32_t>(x), static_cast<uint32_t>(y)))
        continue;
      const long long dx = x - width / 2, dy = y - height / 2;
      // A negative nearest means nothing opaque has been met yet. Ties keep the earlier pixel in
      // row order: around middle (2, 2), (2, 1) is kept over (1, 2).
      if (nearest < 0 || dx * dx + dy * dy < nearest) {
        nearest = dx * dx + dy * dy;
        best = zorel::math::Point2I(x, y);
      }
    }
  known_.emplace(key, best);
  return best;
}

}  // namespace play
