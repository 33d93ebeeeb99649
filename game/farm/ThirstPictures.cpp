/*
 * Builds the red overlay of a plant stage pixel by pixel and keeps one per stage name, made at the
 * first request and dropped by keep_only.
 */
#include "game/farm/ThirstPictures.h"

#include <iterator>

#include "engine/gfx/Graphics.h"
#include "engine/gfx/MemoryImage.h"

namespace zorel {
namespace green_vale {

std::shared_ptr<Nimb::MemoryImage> make_thirst_picture(Nimb::Image* picture) {
  auto red = std::make_shared<Nimb::MemoryImage>();
  const int w = picture->GetWidth(), h = picture->GetHeight();
  red->Create(w, h);
  // The plant's own alpha over pure red.
  Nimb::MemoryImage copy;
  copy.Create(w, h);
  // The picture is drawn over this buffer, so it has to start empty for the alpha to be the
  // picture's own.
  copy.Clear();
  {
    Nimb::Graphics g(&copy);
    g.DrawImage(picture, 0, 0);
  }
  const uint32_t* source = copy.GetBits();
  uint32_t* bits = red->GetBits();
  // Keeps the top byte and replaces the colour: 0x80123456 becomes 0x80FF0000.
  for (int i = 0; i < w * h; ++i) bits[i] = (source[i] & 0xFF000000u) | 0xFF0000u;
  red->BitsChanged();
  return red;
}

std::shared_ptr<Nimb::MemoryImage> ThirstPictures::of(const std::string& stage, Nimb::Image* picture) {
  // The lookup inserts an empty slot for a new stage, and the reference lets the next line fill it
  // in place.
  std::shared_ptr<Nimb::MemoryImage>& red = pictures_[stage];
  if (!red) red = make_thirst_picture(picture);
  return red;
}

void ThirstPictures::keep_only(const std::set<std::string>& stages) {
  // erase returns the following element, which keeps the walk valid after a removal.
  for (auto it = pictures_.begin(); it != pictures_.end();)
    it = stages.count(it->first) ? std::next(it) : pictures_.erase(it);
}

}  // namespace green_vale
}  // namespace zorel
