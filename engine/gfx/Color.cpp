#include "engine/gfx/Color.h"

namespace Nimb {

// Constant-initialised, so they hold their values before any other static initialiser runs.
const Color Color::White{255, 255, 255, 255};
const Color Color::Black{0, 0, 0, 255};

}  // namespace Nimb
