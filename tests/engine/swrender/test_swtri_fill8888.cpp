// The fillers of 32-bit pictures that keep their alpha (0x8888 block, indices 0-31). Expected
// pixels are worked out by hand from the fillers' arithmetic.
#include <gtest/gtest.h>

#include <cstdint>

#include "tests/engine/swrender/SWTriTestUtil.h"

namespace test_swtri_fill8888 {

namespace {

using namespace swtri_test;
using Nimb::SWVertex;

constexpr int kGouraud = 4, kGouraudGlobal = 6, kPlain = 16, kPlainLinear = 17, kGlobal = 18, kVertexGlobal = 22,
              kAlpha = 24, kAlphaLinear = 25, kAlphaGlobal = 26;

TEST(SWFill8888, TextureAlphaBlendsWithTheDestinationAlpha) {
  const SWVertex at = At(0x8000, 0x8000);
  struct Case {
    const char* what;
    uint32_t texel, dest, expected;
  };
  const Case cases[] = {
      // a = 128: outA = 128, red = 256 * 127 / 128.
      {"red at 128 over nothing", 0x80FF0000, 0x00000000, 0x7FFE0000},
      // over opaque black outA = 256: red = 256 * 127 / 256.
      {"red at 128 over opaque black", 0x80FF0000, 0xFF000000, 0xFF7F0000},
      {"white at 128 over opaque black", 0x80FFFFFF, 0xFF000000, 0xFF7F7F7F},
      {"alpha 8 leaves the pixel", 0x08FFFFFF, 0x12345678, 0x12345678},
      {"alpha 240 stores opaque", 0xF0102030, 0x00FFFFFF, 0xFF102030},
  };
  for (const Case& c : cases) {
    Texture t(2, 2, c.texel);
    EXPECT_EQ(One(kAlpha, c.dest, at, &t.record), c.expected) << c.what;
  }
}

TEST(SWFill8888, GlobalColourIsAppliedOnce) {
  Texture white(2, 2, 0xFFFFFFFF);
  const SWVertex at = At(0x8000, 0x8000);
  // White at alpha 128 on an opaque texel: a = 127, colour 254, source (254 * 127) >> 8 = 126;
  // over opaque black outA = 256 and red = 256 * 126 / 256.
  const auto half = Global(128, 255, 255, 255);
  EXPECT_EQ(One(kGlobal, 0xFF000000, at, &white.record, &half), 0xFF7E7E7Eu);
  // Global alpha 0 over a destination of alpha 0 writes 0.
  const auto none = Global(0, 255, 255, 255);
  EXPECT_EQ(One(kGlobal, 0x00FFFFFF, at, &white.record, &none), 0x00000000u);
  // Vertex alpha 255 with global alpha 128: the vertices become 127.5, pixel alpha
  // (255 * 127) >> 8 = 126 (once, where the 888 block takes the global colour twice).
  SWVertex v = Colour8(255, 255, 255, 255);
  v.u = v.v = 0x8000;
  // Colour (255 * 254) >> 8 = 253, source (253 * 126) >> 8 = 124; over opaque black: 124.
  EXPECT_EQ(One(kVertexGlobal, 0xFF000000, v, &white.record, &half), 0xFF7C7C7Cu);
}

TEST(SWFill8888, BilinearMembers) {
  Texture white(4, 4, 0xFFFFFFFF);
  EXPECT_EQ(One(kPlainLinear, 0, At(0x18000, 0x18000), &white.record), 0xFFFDFDFDu);
  // 17 and 49 hold the same filler.
  EXPECT_EQ(One(49, 0, At(0x18000, 0x18000), &white.record), 0xFFFDFDFDu);
  EXPECT_EQ(One(kAlphaLinear, 0x00123456, At(0x18000, 0x18000), &white.record), 0xFFFDFDFDu);
  EXPECT_EQ(One(kAlphaLinear, 0x00123456, At(0x18000, 0x8000), &white.record), 0x00123456u);
  EXPECT_EQ(One(kPlain, 0x00123456, At(0x18000, 0x18000), &white.record), 0xFFFFFFFFu);
}

TEST(SWFill8888, GouraudBlendsWithTheDestinationAlpha) {
  // Black at alpha 8 over opaque white: the destination keeps 248 * 254 / 256 = 246.
  EXPECT_EQ(One(kGouraud, 0xFFFFFFFF, Colour(0x80001, 0, 0, 0)), 0xFFF6F6F6u);
  EXPECT_EQ(One(kGouraud, 0xFFFFFFFF, Colour(0x80000, 0, 0, 0)), 0xFFFFFFFFu);
  EXPECT_EQ(One(kGouraud, 0x00000000, Colour(0xF00001, 0x120000, 0x340000, 0x560000)), 0xFF123456u);
  // Red 255 at alpha 128 over nothing: source (255 * 128) >> 8 = 127, outA 128, 256 * 127 / 128.
  EXPECT_EQ(One(kGouraud, 0x00000000, Colour8(128, 255, 0, 0)), 0x7FFE0000u);
  // A vertex alpha below zero reads as 0 and draws nothing.
  EXPECT_EQ(One(kGouraud, 0x00102030, Colour(-1, 0xFF0000, 0, 0)), 0x00102030u);
  const auto g9 = Global(9, 255, 255, 255);
  EXPECT_EQ(One(kGouraudGlobal, 0xFFFFFFFF, Colour8(255, 0, 0, 0), nullptr, &g9), 0xFFF6F6F6u);
}

TEST(SWFill8888, TextureAlphaWithGlobalColour) {
  Texture t(2, 2, 0x80FFFFFF);
  const auto g = Global(255, 255, 0, 0);
  // a = (128 * 255) >> 8 = 127; colour (254, 0, 0); source (254 * 127) >> 8 = 126 over nothing:
  // outA = 256 - (129 * 256 >> 8) = 127, red = 256 * 126 / 127 = 253.
  EXPECT_EQ(One(kAlphaGlobal, 0, At(0x8000, 0x8000), &t.record, &g), 0x7EFD0000u);
}

}  // namespace

}  // namespace test_swtri_fill8888
