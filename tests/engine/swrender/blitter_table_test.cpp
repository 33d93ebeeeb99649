// The blitter table: the display picks the blitters of its pixel format once, and each blit
// takes the worker of its draw mode, colour form and direction from it. Each case draws a few
// pixels through one entry and checks them against values worked out by hand from the blending
// rules; a wrong or missing entry gives other pixels (a form chosen for another layout rounds
// differently, a missing one draws nothing).
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "SurfaceTestDisplay.h"
#include "engine/swrender/DDImage.h"
#include "engine/swrender/SurfaceBlitters.h"

namespace blitter_table_test {

namespace {

using Nimb::Color;
using Nimb::DDImage;
using Nimb::MemoryImage;
using Nimb::Rect;
using swtest::SurfacePixel;
using swtest::TestDisplay;
using platform::SurfaceFormat;

const Color kWhite(255, 255, 255, 255);

enum class Op { kBlt, kMirror, kStretch, kStretchMirror, kRotate };

struct Case {
  const char* name;
  SurfaceFormat format;
  Op op;
  int mode;
  Color colour;
  std::vector<uint32_t> source;  // one row of ARGB pixels
  std::vector<uint32_t> before;  // one row of raw surface pixels
  std::vector<uint32_t> after;
};

std::ostream& operator<<(std::ostream& out, const Case& c) { return out << c.name; }

class BlitterTable : public ::testing::TestWithParam<Case> {};

TEST_P(BlitterTable, DrawsWithTheEntryOfItsLayoutModeAndColour) {
  const Case& c = GetParam();
  TestDisplay display(c.format);
  DDImage dest(&display);
  const int w = int(c.before.size());
  swtest::MakeSurfaceImage(dest, w, 1, 0);
  for (int x = 0; x < w; ++x) swtest::SetSurfacePixel(dest, x, 0, c.before[size_t(x)]);
  MemoryImage source(&display);
  const int sw = int(c.source.size());
  // The rotated blit samples 2 x 2 texels: its source gets a second row alike.
  std::vector<uint32_t> rows = c.source;
  if (c.op == Op::kRotate) rows.insert(rows.end(), c.source.begin(), c.source.end());
  source.SetBits(rows.data(), sw, c.op == Op::kRotate ? 2 : 1, true);
  const Rect all(0, 0, sw, c.op == Op::kRotate ? 2 : 1);
  const Rect window(0, 0, w, 1);
  switch (c.op) {
    case Op::kBlt: dest.Blt(&source, 0, 0, all, c.colour, c.mode); break;
    case Op::kMirror: dest.BltMirror(&source, 0, 0, all, c.colour, c.mode); break;
    case Op::kStretch: dest.StretchBlt(&source, window, all, window, c.colour, c.mode, true); break;
    case Op::kStretchMirror: dest.StretchBltMirror(&source, window, all, window, c.colour, c.mode, true); break;
    case Op::kRotate: dest.BltRotated(&source, 0, 0, all, window, c.colour, c.mode, 0.0, 0, 0); break;
  }
  ASSERT_NE(dest.mSurface, nullptr);
  for (int x = 0; x < w; ++x) EXPECT_EQ(SurfacePixel(dest, x, 0), c.after[size_t(x)]) << "column " << x;
}

const SurfaceFormat k565 = SurfaceFormat::RGB565;
const SurfaceFormat k555 = SurfaceFormat::RGB555;
const SurfaceFormat k8888 = SurfaceFormat::XRGB8888;

// Native pixels: each channel c8 x (a + 1) >> (16 - bits), so an opaque 8-bit value 160 is red 20
// of 31 and 128 is 16 of 31; the alpha stays in the top byte.
INSTANTIATE_TEST_SUITE_P(
    Entries, BlitterTable,
    ::testing::Values(
        // Black at alpha 199 over white: the destination kept at (57 >> 3) = 7 thirty-seconds in
        // the packed form: red and blue 31 x 7 >> 5 = 6, green 63 x 7 >> 5 = 13 (the per-channel
        // form would keep 63 x 57 >> 8 = 14).
        Case{"Packed565Blend", k565, Op::kBlt, 0, kWhite, {0xC7000000}, {0xFFFF}, {0x31A6}},
        // The same on 555: every channel 31 x 7 >> 5 = 6.
        Case{"Packed555Blend", k555, Op::kBlt, 0, kWhite, {0xC7000000}, {0x7FFF}, {0x18C6}},
        // Red at alpha 128 (native red 255 x 129 >> 8 = 128) over blue: blue halved to 0x7F, the
        // native pixel added with its alpha in the top byte.
        Case{"Blend8888", k8888, Op::kBlt, 0, kWhite, {0x80FF0000}, {0x000000FF}, {0x8080007F}},
        // A grey colour copies an opaque pixel scaled by k = 128 in channel pairs.
        Case{"GreyCopy8888", k8888, Op::kBlt, 0, Color(128, 128, 128, 255), {0xFFFFFFFF}, {0}, {0x007F7F7F}},
        // A red colour scales each channel by its own k: 255, 0 and 0.
        Case{"TintedCopy8888", k8888, Op::kBlt, 0, Color(255, 0, 0, 255), {0xFF8040C0}, {0}, {0x007F0000}},
        // Additive on 565: red 20 + 20 holds at 31.
        Case{"Additive565", k565, Op::kBlt, 1, kWhite, {0xFFA00000}, {0xA000}, {0xF800}},
        // Multiply on 565: red 31 x 16 >> 5 = 15.
        Case{"Multiply565", k565, Op::kBlt, 2, kWhite, {0xFF800000}, {0xF800}, {0x7800}},
        // Additive on 8888 saturates each byte and clears the top byte.
        Case{"Additive8888", k8888, Op::kBlt, 1, kWhite, {0xFFC8C8C8}, {0x00646464}, {0x00FFFFFF}},
        // A colour at alpha 128 adds 0x80 x 128 >> 8 = 0x40 per channel.
        Case{"TintedAdditive8888", k8888, Op::kBlt, 1, Color(255, 255, 255, 128), {0xFF808080}, {0x00101010},
             {0x00505050}},
        // Mirrored: the source's first column lands on the last.
        Case{"Mirror8888", k8888, Op::kMirror, 0, kWhite, {0xFFFF0000, 0xFF0000FF}, {0, 0},
             {0xFF0000FF, 0xFFFF0000}},
        // Mirrored additive: the black column adds nothing.
        Case{"MirrorAdditive565", k565, Op::kMirror, 1, kWhite, {0xFFA00000, 0xFF000000}, {0xA000, 0xA000},
             {0xA000, 0xF800}},
        // A nearest stretch to twice the width, additive on 565.
        Case{"StretchAdditive565", k565, Op::kStretch, 1, kWhite, {0xFFA00000}, {0xA000, 0}, {0xF800, 0xA000}},
        // A mirrored nearest stretch to twice the width: columns 0, 0, 1, 1 placed right to left.
        Case{"StretchMirror8888", k8888, Op::kStretchMirror, 0, kWhite, {0xFFFF0000, 0xFF0000FF}, {0, 0, 0, 0},
             {0xFF0000FF, 0xFF0000FF, 0xFFFF0000, 0xFFFF0000}},
        // The rotated blit at angle 0 samples column 1 exactly on its texel, weighing an opaque
        // texel 254: additive white gives 255 x 254 >> 8 = 252 a channel on 8888; on 565 red is
        // shifted down first (31 x 255 >> 8 = 30), green and blue after (63, 31).
        Case{"RotateAdditive8888", k8888, Op::kRotate, 1, kWhite, {0xFFFFFFFF, 0xFFFFFFFF, 0xFFFFFFFF}, {0, 0, 0},
             {0, 0x00FCFCFC, 0}},
        Case{"RotateAdditive565", k565, Op::kRotate, 1, kWhite, {0xFFFFFFFF, 0xFFFFFFFF, 0xFFFFFFFF}, {0, 0, 0},
             {0, 0xF7FF, 0}},
        // A tinted additive on translucent texels (alpha 128: weight 128 x 65534 >> 16 = 127)
        // with k = 255, 128, 0: red 255 x 127 >> 8 = 126, times 255 >> 8 = 125; green
        // 128 x 127 x 128 >> 16 = 31; blue nothing; added to 0x10, 0x20, 0x30, top byte cleared.
        Case{"RotateTintedAdditive8888", k8888, Op::kRotate, 1, Color(255, 128, 0, 255),
             {0x80FF8040, 0x80FF8040, 0x80FF8040}, {0xFF102030, 0xFF102030, 0xFF102030},
             {0xFF102030, 0x008D3F30, 0xFF102030}},
        // The fast normal form: white over black is 253 a channel on 8888 and 0xFFFF on 565.
        Case{"RotateFast8888", k8888, Op::kRotate, 0, kWhite, {0xFFFFFFFF, 0xFFFFFFFF, 0xFFFFFFFF}, {0, 0, 0},
             {0, 0x00FDFDFD, 0}},
        Case{"RotateFast565", k565, Op::kRotate, 0, kWhite, {0xFFFFFFFF, 0xFFFFFFFF, 0xFFFFFFFF}, {0, 0, 0},
             {0, 0xFFFF, 0}}),
    [](const ::testing::TestParamInfo<Case>& info) { return std::string(info.param.name); });

// Every layout that can be drawn has a worker for each mode, colour form and direction; the
// others have none. Which worker it is the cases above show by their pixels.
TEST(BlitterTableLayouts, EveryDrawableEntryIsFilled) {
  using namespace Nimb::sw;
  for (int layout = 0; layout < kLayoutCount; ++layout) {
    for (bool ordered : {false, true}) {
      const Blitters& t = BlittersFor(Layout(layout), ordered);
      const bool drawn = layout != kLayoutNone;
      EXPECT_EQ(t.Draws(), drawn) << layout;
      for (int form = 0; form < kFormCount; ++form) {
        for (int mirror = 0; mirror < 2; ++mirror) {
          for (int mode = 0; mode < 3; ++mode) EXPECT_EQ(t.runs[mode][form][mirror] != nullptr, drawn) << layout;
          for (int mode = 0; mode < 2; ++mode) EXPECT_EQ(t.nearest[mode][form][mirror] != nullptr, drawn) << layout;
        }
        for (int mode = 0; mode < 2; ++mode) EXPECT_EQ(t.rotate[mode][form] != nullptr, drawn) << layout;
      }
      EXPECT_EQ(t.blendVolatile != nullptr, drawn) << layout;
      EXPECT_EQ(t.copyOpaque != nullptr, drawn) << layout;
      for (int mode = 0; mode < 2; ++mode) EXPECT_EQ(t.fill[mode] != nullptr, drawn) << layout;
      for (int kind = 0; kind < 3; ++kind) EXPECT_EQ(t.line[kind] != nullptr, drawn) << layout;
      EXPECT_EQ(t.coverage != nullptr, drawn) << layout;
      // Rows convert in every layout; one that cannot be drawn reads black and writes nothing.
      EXPECT_NE(t.readRow, nullptr) << layout;
      EXPECT_NE(t.writeRow, nullptr) << layout;
      const bool wide = layout == kLayoutOrdered32 || layout == kLayoutMasked32;
      EXPECT_EQ(t.bytes, drawn ? (wide ? 4 : 2) : 0) << layout;
      EXPECT_EQ(t.filteredRow != nullptr, layout == kLayoutOrdered32) << layout;
    }
  }
}

TEST(BlitterTableLayouts, LayoutsFollowTheMasks) {
  using namespace Nimb::sw;
  struct {
    int bits;
    uint32_t r, g, b;
    Layout layout;
  } const cases[] = {
      {16, 0xF800, 0x07E0, 0x001F, kLayout565},       {16, 0x7C00, 0x03E0, 0x001F, kLayout555},
      {16, 0x0F00, 0x00F0, 0x000F, kLayoutMasked16},  {32, 0xFF0000, 0xFF00, 0xFF, kLayoutOrdered32},
      {32, 0xFF, 0xFF00, 0xFF0000, kLayoutMasked32},  {24, 0xFF0000, 0xFF00, 0xFF, kLayoutNone},
      {8, 0xE0, 0x1C, 0x03, kLayoutNone},
  };
  for (const auto& c : cases) EXPECT_EQ(LayoutOf(c.bits, c.r, c.g, c.b), c.layout) << c.bits << " " << c.g;
  EXPECT_TRUE(IsRGBOrdered(0xFF0000, 0xFF00, 0xFF));
  EXPECT_FALSE(IsRGBOrdered(0xFF, 0xFF00, 0xFF0000));
}

// A display decides its route when it is switched, not on each draw: in 3-D mode its screen goes
// to the device and its other images draw in memory; back in software both draw on surfaces,
// with the blitters of its format each time.
TEST(BlitterTableLayouts, SwitchingTheDisplayPicksTheRouteAgain) {
  for (SurfaceFormat format : {k565, k8888}) {
    TestDisplay display(format);
    const Nimb::sw::Blitters* expected = &Nimb::sw::BlittersFor(display.mFormat);
    DDImage screen(&display), other(&display);
    swtest::MakeSurfaceImage(screen, 2, 1, 0);
    swtest::MakeSurfaceImage(other, 2, 1, 0);
    MemoryImage red(&display);
    const std::vector<uint32_t> px = {0x80FF0000};
    red.SetBits(px.data(), 1, 1, true);
    for (bool threeD : {false, true, false}) {
      display.Switch(threeD, threeD ? &screen : nullptr);
      EXPECT_EQ(display.Route().threeD, threeD);
      EXPECT_EQ(display.Route().blitters, expected);
      EXPECT_EQ(DDImage::Check3D(&screen), threeD);
      EXPECT_FALSE(DDImage::Check3D(&other));
      EXPECT_EQ(screen.LockSurface(), !threeD);
      if (!threeD) screen.UnlockSurface();
      other.Blt(&red, 0, 0, Rect(0, 0, 1, 1), kWhite, 0);
      // In 3-D mode the image leaves its surface for its memory pixels; in software it draws on
      // the surface.
      EXPECT_EQ(other.mSurface == nullptr, threeD) << int(format) << threeD;
      if (threeD) swtest::MakeSurfaceImage(other, 2, 1, 0);
    }
  }
}

}  // namespace

}  // namespace blitter_table_test
