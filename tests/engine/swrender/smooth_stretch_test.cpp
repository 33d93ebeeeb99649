// The filtered stretch onto a surface: pixels worked out by hand from the box filter (reducing)
// and the linear mix (enlarging), then the same stretch checked against the two steps it stands
// for, the filter into a new image of the visible size followed by a plain blit of that image,
// over formats, modes, tints, clips and palettised sources.
#include <gtest/gtest.h>

#include <vector>

#include "SurfaceTestDisplay.h"

namespace smooth_stretch_test {

using namespace Nimb;
using platform::SurfaceFormat;
using swtest::SurfacePixel;
using swtest::TestDisplay;

namespace {

const Color kWhite(255, 255, 255, 255);

struct HandCase {
  const char* name;
  SurfaceFormat format;
  std::vector<uint32_t> source;  // one row
  int destWidth;
  Color color;
  int mode;
  uint32_t fill;                  // every destination pixel before
  std::vector<uint32_t> expected;  // the destination row after, colour bits only
};

// Reducing 2 -> 1: each source column weighs 128/257 and the row 256, so a channel sums to
// 32768 (c0 + c1) and >> 16 gives floor((c0 + c1) / 2): 0x102030 and 0x213141 give 0x182838.
// Enlarging 2 -> 3: the middle column mixes 128/257 of the left pixel and 129/257 of the right:
// (0x10 x 128 + 0x21 x 129) >> 8 = 24, likewise 0x28 and 0x38; the ends are the pixels.
const HandCase kHandCases[] = {
    {"reduce, opaque, copied", SurfaceFormat::XRGB8888, {0xFF102030, 0xFF213141}, 1, kWhite, 0, 0x00777777,
     {0x182838}},
    {"enlarge, opaque, copied", SurfaceFormat::XRGB8888, {0xFF102030, 0xFF213141}, 3, kWhite, 0, 0x00777777,
     {0x102030, 0x182838, 0x213141}},
    // Additive: 0xF0 + 0x18 saturates, 0x01 + 0x28 = 0x29, 0x01 + 0x38 = 0x39.
    {"reduce, additive", SurfaceFormat::XRGB8888, {0xFF102030, 0xFF213141}, 1, kWhite, 1, 0x00F00101, {0xFF2939}},
    // Half-transparent grey tint: alpha 255 x 128 / 255 = 128, each channel (c x 128) >> 8 over
    // black: 0x0C, 0x14, 0x1C.
    {"reduce, tinted", SurfaceFormat::XRGB8888, {0xFF102030, 0xFF213141}, 1, Color(255, 255, 255, 128), 0, 0,
     {0x0C141C}},
    // Transparent beside opaque red averages to alpha 127 and red 127, premultiplied to
    // (127 x 128) >> 8 = 63; over 0x204080 the destination keeps (c x 129) >> 8: 0x10, 0x20, 0x40.
    {"reduce, translucent result", SurfaceFormat::XRGB8888, {0x00000000, 0xFFFF0000}, 1, kWhite, 0, 0x00204080,
     {0x4F2040}},
    // Two transparent pixels stay transparent: nothing is drawn.
    {"reduce, transparent", SurfaceFormat::XRGB8888, {0x00FFFFFF, 0x00FFFFFF}, 1, kWhite, 0, 0x00204080,
     {0x204080}},
    // 0x182838 on 5-6-5: 0x18 >> 3 = 3, 0x28 >> 2 = 10, 0x38 >> 3 = 7.
    {"reduce, opaque, 565", SurfaceFormat::RGB565, {0xFF102030, 0xFF213141}, 1, kWhite, 0, 0xFFFF, {0x1947}},
};

class HandWorked : public ::testing::TestWithParam<HandCase> {};

TEST_P(HandWorked, Pixels) {
  const HandCase& c = GetParam();
  TestDisplay display(c.format);
  DDImage dest(&display);
  MemoryImage source(&display);
  swtest::MakeSurfaceImage(dest, c.destWidth, 1, c.fill);
  source.SetBits(c.source.data(), int(c.source.size()), 1, true);
  dest.StretchBlt(&source, Rect(0, 0, c.destWidth, 1), Rect(0, 0, int(c.source.size()), 1),
                  Rect(0, 0, c.destWidth, 1), c.color, c.mode, false);
  const uint32_t colourBits = c.format == SurfaceFormat::XRGB8888 ? 0xFFFFFF : 0xFFFF;
  for (int x = 0; x < c.destWidth; ++x)
    EXPECT_EQ(SurfacePixel(dest, x, 0) & colourBits, c.expected[size_t(x)]) << "column " << x;
}

INSTANTIATE_TEST_SUITE_P(Stretch, HandWorked, ::testing::ValuesIn(kHandCases),
                         [](const ::testing::TestParamInfo<HandCase>& info) {
                           std::string name;
                           for (const char* p = info.param.name; *p; ++p)
                             name += std::isalnum(static_cast<unsigned char>(*p)) ? *p : '_';
                           return name;
                         });

// A picture with opaque, translucent and transparent parts and varied colour.
std::vector<uint32_t> Picture(int w, int h, bool opaque) {
  std::vector<uint32_t> out;
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      const uint32_t a = opaque ? 255 : ((x + y) % 5 == 0 ? 0 : (x * 37 + y * 11) % 5 == 1 ? 255 : (x * 23 + y * 7) & 255);
      out.push_back(a << 24 | uint32_t((x * 29 + y * 3) & 255) << 16 | uint32_t((x * 5 + y * 41) & 255) << 8 |
                    uint32_t((x * y + 17) & 255));
    }
  return out;
}

struct Stage {
  TestDisplay display;
  DDImage dest;
  explicit Stage(SurfaceFormat f, int w, int h) : display(f), dest(&display) {
    swtest::MakeSurfaceImage(dest, w, h, 0);
    for (int y = 0; y < h; ++y)
      for (int x = 0; x < w; ++x) swtest::SetSurfacePixel(dest, x, y, uint32_t(x * 2654435761u + y * 40503u));
  }
};

TEST(Stretch, FilteredMatchesAResampledImageBlitted) {
  constexpr int kW = 23, kH = 17, kSW = 19, kSH = 13;
  const Color colors[] = {kWhite, Color(255, 255, 255, 100), Color(200, 120, 40, 255), Color(90, 200, 255, 180)};
  struct Geometry {
    Rect dest, src, clip;
  };
  const Geometry geometries[] = {
      {Rect(1, 2, 14, 9), Rect(0, 0, kSW, kSH), Rect(0, 0, kW, kH)},   // reduce both ways
      {Rect(-3, 1, 22, 16), Rect(2, 1, 11, 8), Rect(2, 3, 15, 11)},    // enlarge, clipped on every side
      {Rect(0, 0, 7, 15), Rect(3, 2, 12, 9), Rect(0, 0, kW, kH)},      // reduce across, enlarge down
      {Rect(4, 4, 9, 9), Rect(5, 5, 1, 1), Rect(0, 0, kW, kH)},        // one source pixel spread
  };
  for (SurfaceFormat format : {SurfaceFormat::XRGB8888, SurfaceFormat::RGB565, SurfaceFormat::RGB555})
    for (int kind = 0; kind < 3; ++kind)  // opaque, mixed alpha, mixed alpha palettised
      for (int mode = 0; mode <= 2; ++mode)
        for (const Color& color : colors)
          for (const Geometry& g : geometries) {
            Stage direct(format, kW, kH), reference(format, kW, kH);
            const std::vector<uint32_t> pixels = Picture(kSW, kSH, kind == 0);
            MemoryImage source(&direct.display);
            source.SetBits(pixels.data(), kSW, kSH, true);
            if (kind == 2) {
              ASSERT_TRUE(source.Palletize());
            }
            direct.dest.StretchBlt(&source, g.dest, g.src, g.clip, color, mode, false);

            FRect part;
            Rect visible;
            ASSERT_TRUE(reference.dest.MapStretchRects(g.src, g.clip.Intersection(Rect(0, 0, kW, kH)), g.dest,
                                                       part, visible));
            MemoryImage resampled(&reference.display);
            resampled.Create(visible.width, visible.height);
            resampled.StretchBltSmooth(&source, Rect(0, 0, visible.width, visible.height), part, kWhite, 3);
            reference.dest.Blt(&resampled, visible.x, visible.y, Rect(0, 0, visible.width, visible.height), color,
                               mode);

            for (int y = 0; y < kH; ++y)
              for (int x = 0; x < kW; ++x)
                ASSERT_EQ(SurfacePixel(direct.dest, x, y), SurfacePixel(reference.dest, x, y))
                    << "format " << int(format) << " kind " << kind << " mode " << mode << " colour "
                    << color.red << "," << color.green << "," << color.blue << "," << color.alpha << " dest "
                    << g.dest.x << "," << g.dest.y << " at " << x << "," << y;
          }
}

}  // namespace

}  // namespace smooth_stretch_test
