#pragma once
// A picture's texture made at a quiet moment (as a scene starts) rather than by its first draw
// inside a frame: a picture whose texture was given back, or never made, would otherwise make
// it there, and make its pixels again from its file first (0.2 to 1.6 ms).
namespace Nimb {

class Image;

// On a 3-D display, makes the texture the display draws the memory image from, now, as its
// first draw would (a current texture is left as it is). Null, any other image and a software
// display are left alone.
void MakeTextureReady(Image* picture);

}  // namespace Nimb
