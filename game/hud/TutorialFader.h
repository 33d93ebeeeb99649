#pragma once
// The translucent black sheet over the screen while a tutorial step is up, and the hole cut
// into it in the shape of an "unfade" picture, which leaves that part undarkened.
#include "core/math/Point2.h"

namespace Nimb {
class Image;
class MemoryImage;
}  // namespace Nimb

namespace zorel {
namespace green_vale {

// Every pixel black with alpha clamped to 0..1, times 255, plus 0.5, truncated.
void fill_fader(Nimb::MemoryImage& fader, float alpha);

// Each pixel of the picture (as drawn on transparent black) at hole + (column, row) that lies
// inside the fader scales the fader's alpha A to A (255 - u) / 255 + 0.5 truncated, u being
// the picture's alpha there; the colour channels stay.
void cut_unfade_hole(Nimb::MemoryImage& fader, Nimb::Image* unfade, const math::Point2I& hole);

}  // namespace green_vale
}  // namespace zorel
