#pragma once
// The software blitters of one surface layout, in a table keyed by draw mode, colour form and
// direction, with the layout's fills, lines, coverage fill, row conversions and triangle
// target. A display picks its table once, when it is made or switched (by its pixel format),
// so a draw looks its inner loop up instead of asking about the format or the colour per pixel.
// Internal to engine/swrender.
#include <cstddef>
#include <cstdint>

#include "engine/gfx/Color.h"
#include "engine/gfx/Rect.h"
#include "engine/gfx/Span.h"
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

// A line from fractional end points; only pixels inside width x height are written.
struct LineJob {
  double x1 = 0, y1 = 0, x2 = 0, y2 = 0;
  int width = 0, height = 0;
};

// A coverage fill: spans already cut to the surface, each pixel weighed by its coverage byte
// (the byte of pixel (x, y) at coverage + (y - coverY) * coverPitch + (x - coverX)).
struct CoverageJob {
  const Span* spans = nullptr;
  size_t count = 0;
  const uint8_t* coverage = nullptr;
  int coverX = 0, coverY = 0, coverPitch = 0;
};

// Native pixels of an untinted opaque source copied onto the surface, from the palette's
// entries when indices are given; keyed, those of alpha 0 are skipped.
struct CopyJob {
  uint8_t* dest = nullptr;
  const uint32_t* native = nullptr;
  const uint8_t* indices = nullptr;
  bool keyed = false;
  size_t first = 0;
  int stride = 0, width = 0, height = 0;
};

using RunBlitter = void (*)(const SurfaceView&, const RunPlacement&, const RunSource&, const BlitColour&);
using NearestBlitter = void (*)(const SurfaceView&, const NearestJob&, const BlitColour&);
using RotateBlitter = void (*)(const SurfaceView&, const RotateJob&, const BlitColour&);
using VolatileBlitter = void (*)(const SurfaceView&, const VolatileJob&);
using CopyBlitter = void (*)(const SurfaceView&, const CopyJob&);
// A row of n filtered 0xAARRGGBB pixels blended untinted onto the surface at d.
using FilteredRowBlitter = void (*)(uint8_t* d, const uint32_t* filtered, size_t n);
// The colour of these comes clamped (sw::Clamped).
using FillBlitter = void (*)(const SurfaceView&, const Rect&, const Color&);
using LineBlitter = void (*)(const SurfaceView&, const LineJob&, const Color&);
using CoverageBlitter = void (*)(const SurfaceView&, const CoverageJob&, const Color&);
// Converts count pixels of row y, from column x on, to 0xAARRGGBB words (the reader) or from
// them (the writer). Read with a key, a pixel whose colour bits equal it comes back 0
// (transparent); written with a key, a source pixel that is not opaque is written as the key.
using RowReader = void (*)(const SurfaceView&, int x, int y, int count, uint32_t* argb, const uint32_t* key);
using RowWriter = void (*)(const SurfaceView&, int x, int y, int count, const uint32_t* argb, const uint32_t* key);

struct Blitters {
  Layout layout = kLayoutNone;
  bool ordered = false;
  int bytes = 0;  // a pixel's size
  // Run walking: [draw mode 0 normal, 1 additive, 2 multiply][form][mirrored].
  RunBlitter runs[3][kFormCount][2] = {};
  // Nearest stretches: [0 normal, 1 every other mode][form][mirrored].
  NearestBlitter nearest[2][kFormCount][2] = {};
  // Rotated blits: [0 normal, 1 every other mode][form].
  RotateBlitter rotate[2][kFormCount] = {};
  VolatileBlitter blendVolatile = nullptr;
  CopyBlitter copyOpaque = nullptr;
  // The smooth stretch's one-pass row where the layout has one (else it walks runs).
  FilteredRowBlitter filteredRow = nullptr;
  // Rectangle fills: [0 normal, 1 additive].
  FillBlitter fill[2] = {};
  // Plain lines: [0 normal, 1 additive, 2 anti-aliased normal].
  LineBlitter line[3] = {};
  CoverageBlitter coverage = nullptr;
  // In every table: a layout that cannot be drawn reads as opaque black and writes nothing.
  RowReader readRow = nullptr;
  RowWriter writeRow = nullptr;
  // The triangle rasterizer's format code for the layout; 0 when it has no fillers for it.
  int rasterFormat = 0;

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
void FillPlainBlitters(Blitters& table);
void FillShapeBlitters(Blitters& table);
void FillRowConverters(Blitters& table);

}  // namespace sw
}  // namespace Nimb
