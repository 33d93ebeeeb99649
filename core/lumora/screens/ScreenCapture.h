#pragma once
// Screens and the display turned into images, and image draws the drawing context does not
// offer directly: a screen's picture (even while it is hidden), the display rendered into a
// texture or copied into a window-sized image, an image rectangle drawn through a 4 x 4
// matrix, and small helpers for paths, sizes and colours.
#include <memory>
#include <string>

#include "core/math/Dimensions2.h"
#include "core/math/Point2.h"
#include "engine/gfx/Color.h"
#include "engine/gfx/Rect.h"

namespace Nimb {
class Graphics;
class Image;
class MemoryImage;
class RTImage;
struct Matrix4x4;
}  // namespace Nimb

namespace zorel {
namespace lumora {

class BasicScreen;

// The screen's root control with its children drawn at (0, 0) of a new image of the root's
// size, owned by the caller.
Nimb::MemoryImage* create_screen_image(BasicScreen* screen);
// The same into a new 1024 x 1024 render target (3-D drawing only), at the root's position.
Nimb::RTImage* create_screen_texture(BasicScreen* screen);
// The visible widgets drawn into a render target of the window's size raised to powers of two.
std::shared_ptr<Nimb::RTImage> render_screen_to_texture();
// The window's picture into a render target of exactly its size: the widgets over opaque black,
// so that every pixel of it is opaque, as the window's are, and the image says so.
std::shared_ptr<Nimb::RTImage> render_screen_image();
// Copies the display into an image exactly as large as the window; raises for another size.
void capture_screen(Nimb::Image* destination);

// The source rectangle of the image as two textured triangles whose corners (0, 0) to
// (w, h) go through the matrix (row vectors), then half a pixel up and left.
void DrawImageTransform3F(Nimb::Graphics* g, Nimb::Image* image, const Nimb::Rect& source, const float matrix[16]);

// A new image of the image's size, cleared to transparent black, with the image drawn at
// (0, 0): its pixels as any image puts them on nothing.
std::unique_ptr<Nimb::MemoryImage> draw_on_transparent(Nimb::Image* image);
// Every pixel becomes the mean of its three colours (alpha kept).
void convert_to_grey(Nimb::MemoryImage* image);
// The image tinted white with the given opacity (0 to 255); the colour state is put back.
void draw_image_alpha(Nimb::Graphics* g, Nimb::Image* image, const math::Point2I& position, int alpha);

// Path pieces: the folder with its separator, the file name, the file name without extension.
std::string path_folder(const std::string& path);
std::string path_file_name(const std::string& path);
std::string path_title(const std::string& path);

// The smallest power of two from 1 to 2^31 not below the value.
void next_power_of_two(int& value);
// Scales the size to fit the box keeping its proportions; returns the offset that centres it.
math::Point2I fit_size(const math::Dimensions2I& box, math::Dimensions2I& size);
float random_between(float a, float b);
// White with the alpha (clamped to 0 to 1) as its opacity.
Nimb::Color alpha_color(float alpha);
math::Point2I mouse_position();

}  // namespace lumora
}  // namespace zorel
