#pragma once
// The placement of a blit after its source and destination rectangles have been cut to both
// images, shared by the plain and mirrored software blitters. Internal to engine/swrender.
#include "engine/gfx/Rect.h"

namespace Nimb {

class Image;

namespace sw {

// Cuts srcRect to the source image and the destination area (x, y and the rectangle's size)
// to a destWidth x destHeight image, keeping source and destination pixels paired: upright the
// rectangle's column u lands at x + u, mirrored at x + width - 1 - u. False when nothing is
// left to draw.
bool ClipBlit(int sourceWidth, int sourceHeight, int destWidth, int destHeight, Rect& srcRect, int& x, int& y,
              bool mirror);

// Follows a texture link: the linked image, with the rectangle moved by the link's offset.
Image* ResolveSource(Image* src, Rect& srcRect);

}  // namespace sw
}  // namespace Nimb
