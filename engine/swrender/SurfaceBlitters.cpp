/*
 * Sorts a pixel format into a layout, looks up the blitter table built for it, and reduces a draw
 * colour to the form and factors those blitters take. Tables for every layout, ordered or not, are
 * built together on the first lookup and are only read afterwards.
 */
#include "engine/swrender/SurfaceBlitters.h"

#include "engine/gfx/NativeDisplay.h"
#include "engine/gfx/SWDrawTypes.h"

namespace Nimb {
namespace sw {

Layout LayoutOf(int bitCount, uint32_t red, uint32_t green, uint32_t blue) {
  if (bitCount == 16) {
    // Green alone decides, so red and blue may be swapped: red 0x1F with blue 0xF800 is still
    // kLayout565, and IsRGBOrdered tells the two apart.
    if (green == 0x07E0) return kLayout565;
    if (green == 0x03E0) return kLayout555;
    return kLayoutMasked16;
  }
  if (bitCount == 32)
    return red == 0xFF0000 && green == 0xFF00 && blue == 0xFF ? kLayoutOrdered32 : kLayoutMasked32;
  return kLayoutNone;
}

bool IsRGBOrdered(uint32_t red, uint32_t green, uint32_t blue) { return blue < green && green < red; }

BlitColour MakeBlitColour(const Color& theColor, const SurfaceView& view) {
  BlitColour c;
  c.color = Clamped(theColor);
  const Tint t(c.color);
  c.A = uint32_t(c.color.alpha);
  for (int i = 0; i < 3; ++i) {
    c.k[i] = t.k[i];
    // Alpha 255 gives no lift; alpha 128 on a 5-bit channel gives 31 x 127 / 255 = 15. An alpha
    // above 255 would turn this negative and wrap, hence the clamping first.
    c.lift[i] = uint32_t(((1 << view.ch[i].bits) - 1) * (255 - c.color.alpha) / 255);
  }
  c.form = IsWhite(c.color) ? kFormWhite : (t.Grey() ? kFormGrey : kFormTinted);
  return c;
}

namespace {

// The rasterizer fills 5-6-5 and 5-5-5 only with red on top and blue at the bottom, and writes
// any 32-bit layout as 0x888.
int RasterFormatOf(Layout layout, bool ordered) {
  if (layout == kLayout565 && ordered) return kSWFormat565;
  if (layout == kLayout555 && ordered) return kSWFormat555;
  if (layout == kLayoutOrdered32 || layout == kLayoutMasked32) return kSWFormat888;
  return 0;
}

Blitters Make(Layout layout, bool ordered) {
  Blitters table;
  table.layout = layout;
  table.ordered = ordered;
  table.rasterFormat = RasterFormatOf(layout, ordered);
  table.bytes = layout == kLayoutNone ? 0 : (layout == kLayoutOrdered32 || layout == kLayoutMasked32 ? 4 : 2);
  // Done before the early return, because a kLayoutNone table needs its reader and writer too; its
  // drawing entries stay null.
  FillRowConverters(table);
  if (layout == kLayoutNone) return table;
  FillShapeBlitters(table);
  FillRunBlitters(table);
  FillNearestBlitters(table);
  FillRotateBlitters(table);
  FillPlainBlitters(table);
  return table;
}

struct AllTables {
  Blitters table[kLayoutCount][2];
  AllTables() {
    for (int layout = 0; layout < kLayoutCount; ++layout)
      for (int ordered = 0; ordered < 2; ++ordered) table[layout][ordered] = Make(Layout(layout), ordered != 0);
  }
};

}  // namespace

const Blitters& BlittersFor(Layout layout, bool ordered) {
  // Built by whichever call comes first; the language makes other threads wait until it is
  // complete.
  static const AllTables all;
  return all.table[layout][ordered ? 1 : 0];
}

const Blitters& BlittersFor(const NativeDisplay& d) {
  return BlittersFor(LayoutOf(d.mRGBBits, d.mRedMask, d.mGreenMask, d.mBlueMask),
                     IsRGBOrdered(d.mRedMask, d.mGreenMask, d.mBlueMask));
}

}  // namespace sw
}  // namespace Nimb
