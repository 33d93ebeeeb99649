// The scripted player clicks a quest giver on the opaque pixel of its picture nearest the
// picture's middle. The pictures of a village are freed when the player moves on, and a new
// picture may be made at the very place of a freed one: there it must get its own point, not
// the freed one's (the casual game's stop in location_3's village on day 12: a 90x130 giver
// clicked at 120,160 of its picture, the middle of a freed 240x320 talker, off its figure).
#include <gtest/gtest.h>

#include <cstdint>
#include <new>
#include <string>

#include "engine/gfx/MemoryImage.h"
#include "tools/play/PictureFigures.h"

namespace {

struct Opaque {  // a block of opaque pixels: columns [left, right), rows [top, bottom)
  int left, top, right, bottom;
};

void paint(Nimb::MemoryImage& picture, const std::string& file, int width, int height, const Opaque& block) {
  picture.mFilePath = file;
  picture.Create(width, height);
  uint32_t* bits = picture.GetBits();
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x) {
      const bool inside = x >= block.left && x < block.right && y >= block.top && y < block.bottom;
      bits[y * width + x] = inside ? 0xFF336699u : 0x00000000u;
    }
  picture.BitsChanged();
}

struct FigureCase {
  const char* what;
  const char* file;
  int width, height;
  Opaque block;
  int x, y;  // worked out by hand: the opaque pixel nearest (width / 2, height / 2)
};

TEST(PictureFigures, EachPictureMadeAtAFreedOnesPlaceGetsItsOwnFigure) {
  const FigureCase cases[] = {
      // A talker opaque around its middle: the middle itself.
      {"talker, middle opaque", "talkers/tilda.png", 240, 320, {60, 40, 180, 300}, 120, 160},
      // A giver in a boat: opaque rows 100 to 129 only; straight down from the middle (45,65).
      {"giver at a freed talker's place", "holders/nell.png", 90, 130, {0, 100, 90, 130}, 45, 100},
      // Same size, another file: opaque columns 10 to 19; straight left from (45,65).
      {"another giver of that size", "holders/pip.png", 90, 130, {10, 0, 20, 130}, 19, 65},
      // The first file again at that place: its own figure again.
      {"the talker read again", "talkers/tilda.png", 240, 320, {60, 40, 180, 300}, 120, 160},
      // Nothing opaque: the middle.
      {"see-through", "holders/ghost.png", 90, 130, {0, 0, 0, 0}, 45, 65},
  };
  play::PictureFigures figures;
  // Every picture is made in one place, each after the last one there was freed.
  alignas(Nimb::MemoryImage) unsigned char place[sizeof(Nimb::MemoryImage)];
  for (const FigureCase& c : cases) {
    auto* picture = new (place) Nimb::MemoryImage();
    paint(*picture, c.file, c.width, c.height, c.block);
    const zorel::math::Point2I at = figures.figure_of(picture);
    EXPECT_EQ(at.x(), c.x) << c.what;
    EXPECT_EQ(at.y(), c.y) << c.what;
    picture->~MemoryImage();
  }
}

}  // namespace
