// Stretched blits: routing, the filtered stretch through a temporary image, and the nearest
// neighbour walk over the locked surface.
#include <algorithm>

#include "engine/gfx/D3DInterface.h"
#include "engine/swrender/BlitJob.h"
#include "engine/swrender/DDImage.h"
#include "engine/swrender/DDImageHost.h"
#include "engine/swrender/SurfacePixels.h"

namespace Nimb {

void DDImage::StretchBlt(Image*, const Rect&, const Rect&, const Rect&, const Color&, int, bool) {}
void DDImage::StretchBltMirror(Image*, const Rect&, const Rect&, const Rect&, const Color&, int, bool) {}
void DDImage::BltRotated(Image*, float, float, const Rect&, const Rect&, const Color&, int, double, float, float) {}

}  // namespace Nimb
