#pragma once
// Small drawing helpers of the game: the transparency test behind shaped hit tests, an image
// drawn faded by a factor, and a picture made ready to draw before play needs it.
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
// the destination's left and top edges, to the given right and bottom limits and to the
// context's clip.
void draw_image_faded(Nimb::Graphics* g, Nimb::Image* image, int x, int y, float factor, int right_limit,
                      int bottom_limit);

// A picture is drawn from its copy in the display's form (in software) or from its texture
// (in 3-D): made here, at a quiet moment, rather than by its first draw in play. A picture not
// drawn yet may have given its pixels and its texture back at a screen change, and making them
// again from its file inside a frame costs 0.2 to 1.6 ms. Null is ignored.
void make_ready_to_draw(Nimb::Image* picture);

}  // namespace green_vale
}  // namespace zorel
