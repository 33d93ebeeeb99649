/*
 * A null image answers false before its own state is asked.
 */
#include "engine/gfx/Check3D.h"

#include "engine/gfx/Image.h"

namespace Nimb {

bool Check3D(Image* image) { return image && image->IsScreenOf3DDisplay(); }

}  // namespace Nimb
