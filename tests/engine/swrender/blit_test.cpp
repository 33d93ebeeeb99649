// The plain and mirrored blits: routing, clipping, and the software blitters' pixels in the
// normal, additive and multiply modes on 16-bit and 32-bit surfaces, worked out by hand from
// the blend formulas.
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "SurfaceTestDisplay.h"
#include "engine/gfx/D3DInterface.h"

using namespace Nimb;
using swtest::SurfacePixel;
using swtest::TestDisplay;
using platform::SurfaceFormat;

namespace {

struct BlitCase {
  const char* name;
  SurfaceFormat format;
  uint32_t source;  // one ARGB source pixel
  bool isVolatile;
  Color color;
  int mode;
  bool mirror;
  uint32_t dest;      // the destination surface pixel before
  uint32_t expected;  // and after
};

const Color kWhite(255, 255, 255, 255);

const BlitCase kCases[] = {
    // An opaque red pixel replaces the destination exactly; a transparent one leaves it.
    {"opaque red 565", SurfaceFormat::RGB565, 0xFFFF0000, false, kWhite, 0, false, 0x1234, 0xF800},
    {"transparent 565", SurfaceFormat::RGB565, 0x00FF0000, false, kWhite, 0, false, 0x1234, 0x1234},
    {"opaque red 555", SurfaceFormat::RGB555, 0xFFFF0000, false, kWhite, 0, true, 0x1234, 0x7C00},
    {"opaque X888", SurfaceFormat::XRGB8888, 0xFF123456, false, kWhite, 0, false, 0, 0xFF123456},
    // Alpha 128 over white 565: the destination scaled by 16/32 (0x7BEF) plus the native pixel,
    // red (255 x 129) >> 11 = 16 at bit 11.
    {"translucent 565", SurfaceFormat::RGB565, 0x80FF0000, false, kWhite, 0, false, 0xFFFF, 0xFBEF},
    {"translucent 565 mirrored", SurfaceFormat::RGB565, 0x80FF0000, false, kWhite, 0, true, 0xFFFF, 0xFBEF},
    // Alpha 128 over white X888: 0xFF x 128 >> 8 = 0x7F kept per channel, plus red 0x80 premultiplied.
    {"translucent X888", SurfaceFormat::XRGB8888, 0x80FF0000, false, kWhite, 0, false, 0xFFFFFF, 0x80FF7F7F},
    // Grey 128: the packed form with multiplier 128 >> 3 = 16.
    {"grey tint 565", SurfaceFormat::RGB565, 0xFFFFFFFF, false, Color(128, 128, 128, 255), 0, false, 0, 0x7BEF},
    // Red tint is not grey: per channel, red (0xF800 x 255) >> 8 & 0xF800 = 0xF000.
    {"red tint 565", SurfaceFormat::RGB565, 0xFFFFFFFF, false, Color(255, 0, 0, 255), 0, false, 0, 0xF000},
    // (255, 255, 255, 254) is not white: k = 254, a' = 254 over black gives 0xFD per channel.
    {"almost white X888", SurfaceFormat::XRGB8888, 0xFFFFFFFF, false, Color(255, 255, 255, 254), 0, false, 0,
     0x00FDFDFD},
    {"almost white X888 mirrored", SurfaceFormat::XRGB8888, 0xFFFFFFFF, false, Color(255, 255, 255, 254), 0, true,
     0, 0x00FDFDFD},
    // Additive: red 20 plus red 20 saturates at 31; a black source pixel changes nothing.
    {"additive 565", SurfaceFormat::RGB565, 0xFFA00000, false, kWhite, 1, false, 20u << 11, 0xF800},
    {"additive 565 mirrored", SurfaceFormat::RGB565, 0xFFA00000, false, kWhite, 1, true, 20u << 11, 0xF800},
    {"additive black", SurfaceFormat::RGB565, 0xFF000000, false, kWhite, 1, false, 0x1234, 0x1234},
    {"additive X888", SurfaceFormat::XRGB8888, 0xFF808080, false, kWhite, 1, false, 0xFF909090, 0x00FFFFFF},
    // Tinted additive adds ((p >> s) x k) >> 8: 0x80 x 127 >> 8 = 63 more.
    {"additive X888 half", SurfaceFormat::XRGB8888, 0xFF808080, false, Color(255, 255, 255, 127), 1, false, 0x101010,
     0x004F4F4F},
    // Multiply: red 16 of 31 times red 31 gives 15; black and transparent leave the destination.
    {"multiply 565", SurfaceFormat::RGB565, 0xFF800000, false, kWhite, 2, false, 0xF800, 15u << 11},
    {"multiply 565 mirrored", SurfaceFormat::RGB565, 0xFF800000, false, kWhite, 2, true, 0xF800, 15u << 11},
    {"multiply black", SurfaceFormat::RGB565, 0xFF000000, false, kWhite, 2, false, 0xF800, 0xF800},
    // 32-bit multiply: (255 x 0x80) >> 8 = 0x7F and (255 x 255) >> 8 = 0xFE.
    {"multiply X888", SurfaceFormat::XRGB8888, 0xFF80FF00, false, kWhite, 2, false, 0xFFFFFF, 0x007FFE00},
    // Volatile white over black 565 keeps 31/32: red 30, green 61, blue 30.
    {"volatile 565", SurfaceFormat::RGB565, 0xFFFFFFFF, true, kWhite, 0, false, 0, 0xF7BE},
    {"volatile 555", SurfaceFormat::RGB555, 0xFFFFFFFF, true, kWhite, 0, false, 0, (30u << 10) | (30u << 5) | 30u},
    // The 32-bit volatile form multiplies by a and divides by 256: 0xFF x 255 >> 8 = 0xFE.
    {"volatile X888", SurfaceFormat::XRGB8888, 0xFFFFFFFF, true, kWhite, 0, false, 0, 0x00FEFEFE},
    {"volatile transparent", SurfaceFormat::XRGB8888, 0x00FFFFFF, true, kWhite, 0, false, 0x123456, 0x123456},
    // Draw mode 3 draws nothing.
    {"mode 3", SurfaceFormat::RGB565, 0xFFFF0000, false, kWhite, 3, false, 0x1234, 0x1234},
};

}  // namespace

TEST(Blit, PixelRules) {
  for (const BlitCase& c : kCases) {
    TestDisplay display(c.format);
    DDImage dest(&display);
    swtest::MakeSurfaceImage(dest, 3, 1, c.dest);
    MemoryImage source(&display);
    const std::vector<uint32_t> px = {c.source};
    source.SetBits(px.data(), 1, 1, true);
    source.SetVolatile(c.isVolatile);
    if (c.mirror) dest.BltMirror(&source, 1, 0, Rect(0, 0, 1, 1), c.color, c.mode);
    else dest.Blt(&source, 1, 0, Rect(0, 0, 1, 1), c.color, c.mode);
    EXPECT_EQ(SurfacePixel(dest, 1, 0), c.expected) << c.name;
    EXPECT_EQ(SurfacePixel(dest, 0, 0), c.dest) << c.name;
    EXPECT_EQ(SurfacePixel(dest, 2, 0), c.dest) << c.name;
    EXPECT_EQ(dest.mBits, nullptr) << c.name << ": the surface holds the only copy";
  }
}

TEST(Blit, PalettisedSourcesDrawAsTheirPixels) {
  // Rows of opaque runs longer than the palette's index range would be, beside translucent and
  // empty pixels: a palettised copy draws exactly what the plain image draws, in every mode,
  // surface format and colour (white takes the untinted walks, 32-bit opaque runs their copy).
  constexpr int w = 300, h = 2;
  std::vector<uint32_t> px(w * h, 0xFF00FF00);
  const uint32_t head[] = {0xFFFF0000, 0x80204060, 0x00000000, 0xFF00FF00, 0xFF0000FF, 0x40FFFFFF};
  for (int i = 0; i < 6; ++i) px[size_t(i) * 50] = head[i];
  for (SurfaceFormat format : {SurfaceFormat::RGB565, SurfaceFormat::RGB555, SurfaceFormat::XRGB8888}) {
    for (const Color& color : {Color(200, 200, 200, 255), Color(255, 255, 255, 255)}) {
      for (int mode = 0; mode < 3; ++mode) {
        TestDisplay display(format);
        DDImage a(&display), b(&display);
        swtest::MakeSurfaceImage(a, w, h, 0x5555);
        swtest::MakeSurfaceImage(b, w, h, 0x5555);
        MemoryImage plain(&display), palette(&display);
        plain.SetBits(px.data(), w, h, true);
        palette.SetBits(px.data(), w, h, true);
        ASSERT_TRUE(palette.Palletize());
        a.Blt(&plain, 0, 0, Rect(0, 0, w, h), color, mode);
        b.Blt(&palette, 0, 0, Rect(0, 0, w, h), color, mode);
        for (int y = 0; y < h; ++y)
          for (int x = 0; x < w; ++x)
            ASSERT_EQ(SurfacePixel(a, x, y), SurfacePixel(b, x, y))
                << "format " << int(format) << " colour " << color.red << " mode " << mode << " at " << x << "," << y;
      }
    }
  }
}

TEST(Blit, LongOpaqueRowsAreCopiedWhole) {
  // 300 opaque pixels make runs of 255 and 45; every pixel is copied.
  TestDisplay display(SurfaceFormat::RGB565);
  DDImage dest(&display);
  swtest::MakeSurfaceImage(dest, 300, 1, 0);
  MemoryImage source(&display);
  std::vector<uint32_t> px(300, 0xFFFF0000);
  px[0] = 0x80FF0000;  // one translucent pixel takes the run walk
  source.SetBits(px.data(), 300, 1, true);
  dest.Blt(&source, 0, 0, Rect(0, 0, 300, 1), kWhite, 0);
  EXPECT_EQ(SurfacePixel(dest, 254, 0), 0xF800u);
  EXPECT_EQ(SurfacePixel(dest, 255, 0), 0xF800u);
  EXPECT_EQ(SurfacePixel(dest, 299, 0), 0xF800u);
  EXPECT_EQ(SurfacePixel(dest, 0, 0), 0x8000u);
}

TEST(Blit, ClippedToTheDestination) {
  // A 32 x 32 rectangle at (-10, -10) draws 22 x 22 at (0, 0) from its pixel (10, 10).
  TestDisplay display(SurfaceFormat::XRGB8888);
  DDImage dest(&display);
  swtest::MakeSurfaceImage(dest, 100, 100, 0x000001);
  MemoryImage source(&display);
  std::vector<uint32_t> px(32 * 32);
  for (int v = 0; v < 32; ++v)
    for (int u = 0; u < 32; ++u) px[size_t(v * 32 + u)] = 0xFF000000u | uint32_t(u << 8) | uint32_t(v);
  source.SetBits(px.data(), 32, 32, true);
  dest.Blt(&source, -10, -10, Rect(0, 0, 32, 32), kWhite, 0);
  EXPECT_EQ(SurfacePixel(dest, 0, 0) & 0xFFFFFF, 0x000A0Au);
  EXPECT_EQ(SurfacePixel(dest, 21, 21) & 0xFFFFFF, 0x001F1Fu);
  EXPECT_EQ(SurfacePixel(dest, 22, 21), 0x000001u);
  EXPECT_EQ(SurfacePixel(dest, 21, 22), 0x000001u);
  EXPECT_TRUE(source.mDrawn);
}

TEST(Blit, OutsideDrawsNothingAndLeavesTheSourceUndrawn) {
  TestDisplay display(SurfaceFormat::XRGB8888);
  DDImage dest(&display);
  swtest::MakeSurfaceImage(dest, 10, 10, 0);
  MemoryImage source(&display);
  const std::vector<uint32_t> px(4, 0xFFFFFFFF);
  source.SetBits(px.data(), 2, 2, true);
  dest.Blt(&source, 10, 0, Rect(0, 0, 2, 2), kWhite, 0);
  dest.Blt(&source, -2, 3, Rect(0, 0, 2, 2), kWhite, 0);
  EXPECT_FALSE(source.mDrawn);
}

TEST(Blit, SourceRectanglesAreCutToTheSource) {
  // Columns 4 and 5 of a 4-pixel source do not exist: only columns 2 and 3 are drawn.
  TestDisplay display(SurfaceFormat::XRGB8888);
  DDImage dest(&display);
  swtest::MakeSurfaceImage(dest, 8, 2, 0x010101);
  MemoryImage source(&display);
  const std::vector<uint32_t> px = {0xFF000010, 0xFF000020, 0xFF000030, 0x80000040};
  source.SetBits(px.data(), 4, 1, true);
  dest.Blt(&source, 1, 0, Rect(2, 0, 4, 2), kWhite, 0);
  EXPECT_EQ(SurfacePixel(dest, 1, 0), 0xFF000030u);
  EXPECT_EQ(SurfacePixel(dest, 2, 0) & 0xFFFFFF, 0x000020u);  // half 0x40 plus half 0x01
  EXPECT_EQ(SurfacePixel(dest, 3, 0), 0x010101u);
  EXPECT_EQ(SurfacePixel(dest, 1, 1), 0x010101u);
  dest.BltAdditive(&source, -3, 0, Rect(-1, 0, 9, 1), kWhite);
  dest.BltMirrorNormal(&source, 6, 1, Rect(0, -5, 40, 40), kWhite);
}

TEST(Blit, MirrorPlacesTheFirstColumnOnTheRight) {
  // A 4-pixel rectangle at x = 10 writes source column 0 to 13 and column 3 to 10.
  TestDisplay display(SurfaceFormat::XRGB8888);
  DDImage dest(&display);
  swtest::MakeSurfaceImage(dest, 16, 1, 0);
  MemoryImage source(&display);
  const std::vector<uint32_t> px = {0xFF000001, 0xFF000002, 0xFF000003, 0xFF000004};
  source.SetBits(px.data(), 4, 1, true);
  dest.BltMirror(&source, 10, 0, Rect(0, 0, 4, 1), Color(255, 255, 255, 254), 0);
  dest.BltMirror(&source, 10, 0, Rect(0, 0, 4, 1), kWhite, 0);
  EXPECT_EQ(SurfacePixel(dest, 13, 0), 0xFF000001u);
  EXPECT_EQ(SurfacePixel(dest, 10, 0), 0xFF000004u);
  EXPECT_EQ(SurfacePixel(dest, 9, 0), 0u);
  EXPECT_EQ(SurfacePixel(dest, 14, 0), 0u);
}

TEST(Blit, MirrorIsClippedToTheDestination) {
  // At x = -2 the columns landing at -1 and -2 (source columns 2 and 3) are cut; at x = 3 of a
  // 4-wide image the ones past the right edge (source columns 0 to 2).
  TestDisplay display(SurfaceFormat::XRGB8888);
  DDImage dest(&display);
  swtest::MakeSurfaceImage(dest, 4, 1, 0);
  MemoryImage source(&display);
  const std::vector<uint32_t> px = {0xFF000001, 0xFF000002, 0xFF000003, 0xFF000004};
  source.SetBits(px.data(), 4, 1, true);
  dest.BltMirror(&source, -2, 0, Rect(0, 0, 4, 1), kWhite, 1);
  EXPECT_EQ(SurfacePixel(dest, 0, 0), 0x000002u);
  EXPECT_EQ(SurfacePixel(dest, 1, 0), 0x000001u);
  EXPECT_EQ(SurfacePixel(dest, 2, 0), 0u);
  dest.BltMirror(&source, 3, 0, Rect(0, 0, 4, 1), kWhite, 1);
  EXPECT_EQ(SurfacePixel(dest, 3, 0), 0x000004u);
}

TEST(Blit, TransparentDestinationsDrawInMemory) {
  // The blit and the mirrored blit keep the destination's transparency in its memory pixels.
  TestDisplay display(SurfaceFormat::XRGB8888);
  MemoryImage source(&display);
  const std::vector<uint32_t> red = {0xFFFF0000};
  source.SetBits(red.data(), 1, 1, true);
  for (bool mirror : {false, true}) {
    DDImage dest(&display);
    MemoryImage oracle(&display);
    const std::vector<uint32_t> px = {0x00000000, 0xFF000000};
    dest.SetBits(px.data(), 2, 1, true);
    oracle.SetBits(px.data(), 2, 1, true);
    ASSERT_TRUE(dest.GenerateDDSurface());
    if (mirror) {
      dest.BltMirror(&source, 1, 0, Rect(0, 0, 1, 1), kWhite, 0);
      oracle.BltMirror(&source, 1, 0, Rect(0, 0, 1, 1), kWhite, 0);
    } else {
      dest.Blt(&source, 1, 0, Rect(0, 0, 1, 1), kWhite, 0);
      oracle.Blt(&source, 1, 0, Rect(0, 0, 1, 1), kWhite, 0);
    }
    EXPECT_EQ(dest.mSurface, nullptr) << mirror;  // the memory pixels changed: the surface is stale
    EXPECT_EQ(dest.GetBits()[0], 0u) << mirror;
    EXPECT_EQ(dest.GetBits()[1], oracle.GetBits()[1]) << mirror;
    EXPECT_NE(dest.GetBits()[1], 0xFF000000u) << mirror;
  }
}

TEST(Blit, CursorImagesDrawInSoftwareInThreeDMode) {
  TestDisplay display(SurfaceFormat::XRGB8888);
  DDImage cursor(&display), other(&display);
  swtest::MakeSurfaceImage(cursor, 2, 1, 0);
  swtest::MakeSurfaceImage(other, 2, 1, 0);
  display.mCursors.insert(&cursor);
  display.Switch(true, nullptr);
  MemoryImage source(&display);
  const std::vector<uint32_t> red = {0xFFFF0000};
  source.SetBits(red.data(), 1, 1, true);
  cursor.Blt(&source, 0, 0, Rect(0, 0, 1, 1), kWhite, 0);
  other.Blt(&source, 0, 0, Rect(0, 0, 1, 1), kWhite, 0);
  EXPECT_EQ(SurfacePixel(cursor, 0, 0), 0xFFFF0000u);
  EXPECT_EQ(other.mSurface, nullptr);  // drawn in memory
  EXPECT_EQ(other.GetBits()[0], 0xFFFF0000u);
}

TEST(Blit, SurfaceSourcesCopyWithTheirKey) {
  // An untinted source of opaque and transparent pixels on a surface: onto a video-memory image
  // the surfaces copy it with the source key; onto a system-memory image from a video-memory
  // source it is copied in software. Either way the transparent pixel leaves the destination.
  for (bool destVideo : {true, false}) {
    TestDisplay display(SurfaceFormat::RGB565);
    DDImage source(&display);
    source.mUseVideoMemory = true;
    const std::vector<uint32_t> px = {0xFFFF0000, 0x00000000, 0xFF0000FF};
    source.SetBits(px.data(), 3, 1, true);
    ASSERT_TRUE(source.GenerateDDSurface());
    source.DropMemoryCopies();
    DDImage dest(&display);
    dest.mUseVideoMemory = destVideo;
    swtest::MakeSurfaceImage(dest, 3, 1, 0x07E0);
    const int sourceLocks = source.mSurface->TimesLocked();
    dest.Blt(&source, 0, 0, Rect(0, 0, 3, 1), kWhite, 0);
    EXPECT_EQ(SurfacePixel(dest, 0, 0), 0xF800u) << destVideo;
    EXPECT_EQ(SurfacePixel(dest, 1, 0), 0x07E0u) << destVideo;
    EXPECT_EQ(SurfacePixel(dest, 2, 0), 0x001Fu) << destVideo;
    EXPECT_EQ(source.mSurface->TimesLocked() == sourceLocks, destVideo) << "the surface blit reads no pixels";
  }
}

TEST(Blit, SurfaceBltKeepsTheCallersLock) {
  TestDisplay display(SurfaceFormat::XRGB8888);
  DDImage source(&display), dest(&display);
  swtest::MakeSurfaceImage(source, 2, 2, 0x00FF00);
  swtest::MakeSurfaceImage(dest, 2, 2, 0);
  ASSERT_TRUE(dest.LockSurface());
  dest.SurfaceBlt(&source, {0, 0, 2, 2}, {0, 0, 2, 2});
  EXPECT_EQ(dest.mLockDepth, 1);
  EXPECT_EQ(dest.mSurface->LockCount(), 1);
  EXPECT_EQ(dest.mLockedDescription.lpSurface, dest.mSurface->Pixels());
  // A relock that fails leaves no stale pixel pointer behind.
  dest.mSurface->SetLost(false);
  source.mSurface->SetLost(false);
  dest.UnlockSurface();
  ASSERT_TRUE(dest.LockSurface());
  dest.mSurface->SetLost(true);
  dest.SurfaceBlt(&source, {0, 0, 2, 2}, {0, 0, 2, 2});
  EXPECT_EQ(dest.mLockedDescription.lpSurface, nullptr);
  MemoryImage red(&display);
  const std::vector<uint32_t> px = {0x80FF0000};
  red.SetBits(px.data(), 1, 1, true);
  dest.BltNormal(&red, 0, 0, Rect(0, 0, 1, 1), kWhite);  // finds no pixels to write
  dest.UnlockSurface();
  dest.mSurface->SetLost(false);
  EXPECT_EQ(SurfacePixel(dest, 0, 0), 0x00FF00u);
}

TEST(Blit, TheScreenInThreeDModeCopiesSurfacesOnlyForPlainBlits) {
  // Mode 0, white, no translucency, no transform pushed: the surface blit. Colour 254, or a
  // transform pushed, goes to the 3-D device (which has none here, so nothing changes).
  TestDisplay display(SurfaceFormat::XRGB8888);
  D3DInterface d3d(nullptr);
  display.mD3D = &d3d;
  DDImage screen(&display), source(&display);
  swtest::MakeSurfaceImage(screen, 2, 1, 0);
  swtest::MakeSurfaceImage(source, 2, 1, 0x00ABCDEF);
  display.Switch(true, &screen);
  screen.Blt(&source, 0, 0, Rect(0, 0, 1, 1), Color(255, 255, 255, 254), 0);
  EXPECT_EQ(SurfacePixel(screen, 0, 0), 0u);
  d3d.transformStack.push_back(Matrix3());
  screen.Blt(&source, 0, 0, Rect(0, 0, 1, 1), kWhite, 0);
  EXPECT_EQ(SurfacePixel(screen, 0, 0), 0u);
  d3d.transformStack.clear();
  screen.Blt(&source, 0, 0, Rect(0, 0, 1, 1), kWhite, 0);
  EXPECT_EQ(SurfacePixel(screen, 0, 0), 0x00ABCDEFu);
  EXPECT_EQ(SurfacePixel(screen, 1, 0), 0u);
}

TEST(Blit, AdditiveAlongARowSaturatesEachChannel) {
  // Eleven opaque pixels, every one different, added onto an X888 row: each colour byte is the
  // sum held at 255 and the top byte is cleared; a black source pixel leaves its destination
  // pixel, top byte included, as it was.
  constexpr int kWidth = 11;
  TestDisplay display(SurfaceFormat::XRGB8888);
  DDImage dest(&display);
  swtest::MakeSurfaceImage(dest, kWidth, 1, 0);
  std::vector<uint32_t> src, before;
  for (int x = 0; x < kWidth; ++x) {
    src.push_back(x == 5 ? 0xFF000000u
                         : 0xFF000000u | uint32_t(0xC8 - x) << 16 | uint32_t(x * 20) << 8 | uint32_t(0xFF - x * 3));
    before.push_back(uint32_t(0x10 + x) << 24 | uint32_t(x * 23) << 16 | uint32_t(0xF0 - x * 9) << 8 | uint32_t(x * 5));
    swtest::SetSurfacePixel(dest, x, 0, before.back());
  }
  MemoryImage source(&display);
  source.SetBits(src.data(), kWidth, 1, true);
  dest.Blt(&source, 0, 0, Rect(0, 0, kWidth, 1), kWhite, 1);
  for (int x = 0; x < kWidth; ++x) {
    uint32_t expected = 0;
    for (int shift = 0; shift < 24; shift += 8)
      expected |= std::min<uint32_t>(((before[size_t(x)] >> shift) & 0xFF) + ((src[size_t(x)] >> shift) & 0xFF), 255)
                  << shift;
    if (x == 5) expected = before[size_t(x)];
    EXPECT_EQ(SurfacePixel(dest, x, 0), expected) << "column " << x;
  }
}
