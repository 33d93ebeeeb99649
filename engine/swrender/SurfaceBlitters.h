#pragma once
// The software blitters of one surface layout, in a table keyed by draw mode, colour form and
// direction. A display picks its table once, when it is made or switched (by its pixel format),
// so a blit looks its inner loop up instead of asking about the format or the colour per pixel.
// Internal to engine/swrender.
#include <cstddef>
#include <cstdint>

#include "engine/gfx/Color.h"
#include "engine/gfx/Rect.h"
#include "engine/swrender/NativeRuns.h"
#include "engine/swrender/SurfacePixels.h"

namespace Nimb {

class NativeDisplay;

namespace sw {

// How a surface's pixels lie, as far as the blitters tell layouts apart.
enum Layout : int {
  kLayoutNone,      // neither 16 nor 32 bits: nothing is drawn
  kLayout565,       // 16 bits, green 0x07E0
  kLayout555,       // 16 bits, green 0x03E0
  kLayoutMasked16,  // any other 16-bit layout, channel by channel
  kLayoutOrdered32, // 32 bits, red 0xFF0000, green 0xFF00, blue 0xFF
  kLayoutMasked32,  // any other 32-bit layout
  kLayoutCount
};

Layout LayoutOf(int bitCount, uint32_t red, uint32_t green, uint32_t blue);
// Blue below green below red: the packed fast forms of the rotated and volatile blits apply.
bool IsRGBOrdered(uint32_t red, uint32_t green, uint32_t blue);

// The draw colour as the blitters use it, worked out once per blit.
enum Form : int { kFormWhite, kFormGrey, kFormTinted, kFormCount };

struct BlitColour {
  Color color;       // each channel held in 0..255
  Form form = kFormWhite;
  uint32_t A = 255;
  uint32_t k[3] = {255, 255, 255};  // channel x alpha / 255
  uint32_t lift[3] = {0, 0, 0};     // multiply: how far a faint colour lifts the source to white
};
BlitColour MakeBlitColour(const Color& color, const SurfaceView& view);

// A nearest-sample stretch: the visible destination rectangle and the source part it shows.
struct NearestJob {
  Rect visible;
  FRect part;
  const uint32_t* native = nullptr;
  const uint8_t* indices = nullptr;  // palettised: native is the 256-entry table
  int stride = 0;
};

// A rotated blit: destination rows mapped back into the source rectangle in 16.16 steps.
struct RotateJob {
  FRect dest;
  float x = 0, y = 0, cx = 0, cy = 0;
  double cosA = 1, sinA = 0;
  int32_t stepX = 0, stepY = 0;
  int W = 0, H = 0;                  // the source rectangle's size
  const uint32_t* bits = nullptr;    // its top-left texel, 32-bit
  const uint8_t* indices = nullptr;  // or palettised: index bytes and their table
  const uint32_t* table = nullptr;
  int stride = 0;
};

// A volatile source blended straight from its 0xAARRGGBB pixels (or palette entries).
struct VolatileJob {
  uint8_t* dest = nullptr;
  const uint32_t* bits = nullptr;
  const uint32_t* table = nullptr;
  const uint8_t* indices = nullptr;
  size_t first = 0;
  int stride = 0, width = 0, height = 0;
};

using RunBlitter = void (*)(const SurfaceView&, const RunPlacement&, const RunSource&, const BlitColour&);
using NearestBlitter = void (*)(const SurfaceView&, const NearestJob&, const BlitColour&);
using RotateBlitter = void (*)(const SurfaceView&, const RotateJob&, const BlitColour&);
using VolatileBlitter = void (*)(const SurfaceView&, const VolatileJob&);

struct Blitters {
  Layout layout = kLayoutNone;
  bool ordered = false;
  // Run walking: [draw mode 0 normal, 1 additive, 2 multiply][form][mirrored].
  RunBlitter runs[3][kFormCount][2] = {};
  // Nearest stretches: [0 normal, 1 every other mode][form][mirrored].
  NearestBlitter nearest[2][kFormCount][2] = {};
  // Rotated blits: [0 normal, 1 every other mode][form].
  RotateBlitter rotate[2][kFormCount] = {};
  VolatileBlitter blendVolatile = nullptr;

  bool Draws() const { return layout != kLayoutNone; }
};

// The table of a layout; kept for the life of the program.
const Blitters& BlittersFor(Layout layout, bool ordered);
const Blitters& BlittersFor(const NativeDisplay& display);

// Walks the runs with the table's worker for the mode (0 normal, 1 additive, 2 multiply; any
// other draws nothing), the colour's form and the direction. Mirrored, the placement's dest is
// the rectangle's last column and the walk goes leftwards.
void WalkNativeRuns(const SurfaceView& view, const Blitters& table, const RunPlacement& placement,
                    const RunSource& source, const BlitColour& colour, int mode, bool mirror);

// Each file of workers fills its part of a table for the table's layout.
void FillRunBlitters(Blitters& table);
void FillNearestBlitters(Blitters& table);
void FillRotateBlitters(Blitters& table);
void FillVolatileBlitters(Blitters& table);

}  // namespace sw
}  // namespace Nimb
