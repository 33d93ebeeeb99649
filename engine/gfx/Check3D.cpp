#include "engine/gfx/Check3D.h"

#include "engine/swrender/DDImage.h"

namespace Nimb {

bool Check3D(Image* image) { return DDImage::Check3D(image); }

}  // namespace Nimb
