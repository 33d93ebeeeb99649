#include "engine/gfx/Check3D.h"

namespace Nimb {

bool Check3D(Image* /*image*/) { return false; }

}  // namespace Nimb
