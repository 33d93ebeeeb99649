#pragma once
// Small drawing helpers of the game: the transparency test behind shaped hit tests and an
// image drawn faded by a factor.
#include <cstdint>
#include <memory>

namespace Nimb {
class Graphics;
class Image;
class MemoryImage;
}  // namespace Nimb

namespace zorel {
namespace green_vale {

// True outside the image (coordinates are unsigned, so negative ones are outside) and where
// the pixel's alpha is below 255.
bool is_pixel_transparent(Nimb::MemoryImage* image, uint32_t x, uint32_t y);

// A private copy of a picture of its own size (an empty one for null). Pictures in memory are
// copied word for word: drawing them would pass every pixel through the blender, which does
// not give opaque pixels back exactly. Other pictures are drawn into a transparent image.
std::unique_ptr<Nimb::MemoryImage> copy_image(Nimb::Image* source);

// Draws the image at (x, y) faded by factor (0 nothing, 1 and above plainly), clipped to
// the destination's left and top edges and to the given right and bottom limits.
void draw_image_faded(Nimb::Graphics* g, Nimb::Image* image, int x, int y, float factor, int right_limit,
                      int bottom_limit);

}  // namespace green_vale
}  // namespace zorel
