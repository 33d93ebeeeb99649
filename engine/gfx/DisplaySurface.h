#pragma once
// Surfaces in the display's format and the one fact about that format the software blitters'
// fast paths depend on.
#include "engine/gfx/NativeDisplay.h"
#include "platform/DDSurface.h"

namespace Nimb {

// True when the display's blue mask lies below its green mask and that below its red mask
// (compared unsigned); set on every surface creation.
extern bool gRGBOrderedDisplay;

// Creates a surface of desc's width and height in the display's format and sets
// gRGBOrderedDisplay from the display's masks. 0 on success, a negative result otherwise.
int CreateDisplaySurface(const NativeDisplay& display, const platform::SurfaceDesc& desc,
                         platform::DDSurface** surface);

}  // namespace Nimb
