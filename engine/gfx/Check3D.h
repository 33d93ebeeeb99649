#pragma once
// Whether an image is the screen image of a display running in 3-D mode. Only the display's own
// screen image can be; until the display exists no image is.

namespace Nimb {

class Image;

bool Check3D(Image* image);

}  // namespace Nimb
