// The fillers of 32-bit surfaces whose top byte carries no alpha (0x888 block, indices 32-63).
// Expected pixels are worked out by hand from the fillers' arithmetic.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>

#include "tests/engine/swrender/SWTriTestUtil.h"

namespace test_swtri_fill888 {

namespace {

using namespace swtri_test;
using Nimb::SWVertex;

constexpr int kGouraud = 36, kGouraudGlobal = 38;
constexpr int kPlain = 48, kPlainLinear = 49, kGlobal = 50, kGlobalLinear = 51, kVertex = 52, kVertexGlobal = 54,
              kVertexGlobalLinear = 55;
constexpr int kAlphaPlain = 56, kAlphaPlainLinear = 57, kAlphaGlobal = 58, kAlphaVertex = 60,
              kAlphaVertexGlobal = 62;

TEST(SWFill888Gouraud, AlphaThresholdsAndBlends) {
  struct Case {
    const char* what;
    SWVertex colour;
    uint32_t dest, expected;
  };
  const Case cases[] = {
      {"alpha 8.0 leaves the pixel", Colour(0x80000, 0, 0, 0), 0x00FFFFFF, 0x00FFFFFF},
      {"alpha 8.0 + 1/65536 blends black over white with A = 8", Colour(0x80001, 0, 0, 0), 0x00FFFFFF, 0xFFF6F6F6},
      {"alpha 240.0 blends white over black", Colour8(240, 255, 255, 255), 0x00000000, 0xFFEFEFEF},
      {"alpha 240.0 blends white over white", Colour8(240, 255, 255, 255), 0x00FFFFFF, 0xFFFDFDFD},
      {"above 240.0 stores opaque", Colour(0xF00001, 0xFF0000, 0xFF0000, 0xFF0000), 0x00000000, 0xFFFFFFFF},
      {"(255, 128, 0) at 128.0 over black", Colour8(128, 255, 128, 0), 0x00000000, 0xFF7F4000},
      {"opaque colour ignores the destination", Colour8(255, 1, 2, 3), 0x12345678, 0xFF010203},
      {"alpha 0 keeps all 32 bits", Colour8(0, 9, 9, 9), 0x12345678, 0x12345678},
  };
  for (const Case& c : cases) {
    bool kept = false;
    EXPECT_EQ(One(kGouraud, c.dest, c.colour, nullptr, nullptr, &kept), c.expected) << c.what;
    EXPECT_TRUE(kept) << c.what;
  }
}

TEST(SWFill888Gouraud, GlobalColourScalesTheVerticesOnce) {
  const SWVertex white = Colour8(255, 255, 255, 255);
  const auto g8 = Global(8, 255, 255, 255), g9 = Global(9, 255, 255, 255), g255 = Global(255, 255, 255, 255);
  // Global alpha 8 makes vertex alpha 255 into 0x7F800 (below 8.0): nothing is drawn.
  EXPECT_EQ(One(kGouraudGlobal, 0x00FFFFFF, Colour8(255, 0, 0, 0), nullptr, &g8), 0x00FFFFFFu);
  // Global alpha 9 gives 0x8F700: blends with A = 8.
  EXPECT_EQ(One(kGouraudGlobal, 0x00FFFFFF, Colour8(255, 0, 0, 0), nullptr, &g9), 0xFFF6F6F6u);
  // A global channel of 255 maps 255 to 254 (alpha 254 still stores opaque).
  EXPECT_EQ(One(kGouraudGlobal, 0, white, nullptr, &g255), 0xFFFEFEFEu);
  EXPECT_EQ(One(kGouraud, 0, white), 0xFFFFFFFFu);
}

// Interpolants below zero read as 0 (the walk holds them), not as large unsigned values: a vertex
// alpha of -1 no longer stores opaque, and a blue of -1 no longer carries into red.
TEST(SWFill888Gouraud, ColourBelowZeroReadsAsZero) {
  EXPECT_EQ(One(kGouraud, 0x00102030, Colour(-1, 0xFF0000, 0xFF0000, 0xFF0000)), 0x00102030u);
  EXPECT_EQ(One(kGouraud, 0x00000000, Colour(128 << 16, 0, 0, -1)), 0xFF000000u);
}

TEST(SWFill888Textured, PlainNearestStoresTheTexelOpaque) {
  Texture t(4, 4, 0);
  t.at(1, 1) = 0x00123456;
  t.at(0, 2) = 0xFFABCDEF;
  EXPECT_EQ(One(kPlain, 0x77777777, At(0x18000, 0x18000), &t.record), 0xFF123456u);
  // Column 4 of row 1 is column 0 of row 2; column 4 of row 3 lies past the texels.
  EXPECT_EQ(One(kPlain, 0, At(0x40000, 0x10000), &t.record), 0xFFABCDEFu);
  EXPECT_EQ(One(kPlain, 0, At(0x40000, 0x30000), &t.record), 0xFF000000u);
  // u = -1 is column 65535, far past the texels.
  EXPECT_EQ(One(kPlain, 0, At(-1, 0), &t.record), 0xFF000000u);
  // 16 and 48 hold the same filler.
  EXPECT_EQ(One(16, 0x77777777, At(0x18000, 0x18000), &t.record), 0xFF123456u);
}

TEST(SWFill888Textured, PlainBilinearSamples) {
  Texture white(4, 4, 0xFFFFFFFF);
  struct Case {
    int32_t u, v;
    uint32_t expected;
  };
  const Case cases[] = {
      {0x18000, 0x18000, 0xFFFDFDFD},  // texel centre: weight 254 on one texel
      {0x20000, 0x20000, 0xFFFBFBFB},  // between four centres
      {0x18000, 0x8000, 0xFF000000},   // centre of the first row: taps of row -1
  };
  for (const Case& c : cases) EXPECT_EQ(One(kPlainLinear, 0, At(c.u, c.v), &white.record), c.expected) << c.u;
  EXPECT_NE(One(kPlainLinear, 0, At(0x18000, 0x8001), &white.record), 0xFF000000u);
  // Texels of alpha 0 store black, whatever their colour.
  Texture clear(4, 4, 0x00FFFFFF);
  EXPECT_EQ(One(kPlainLinear, 0x00123456, At(0x18000, 0x18000), &clear.record), 0xFF000000u);
  // Centre of column 0 in row 1: the whole weight on the last texel of row 0.
  Texture marked(4, 4, 0xFF000000);
  marked.at(3, 0) = 0xFFFFFFFF;
  EXPECT_EQ(One(kPlainLinear, 0, At(0x8000, 0x18000), &marked.record), 0xFFFDFDFDu);
}

TEST(SWFill888Textured, GlobalColourNearest) {
  Texture white(2, 2, 0xFFFFFFFF);
  Texture coloured(2, 2, 0xFF123456);
  const SWVertex at = At(0x8000, 0x8000);
  struct Case {
    const char* what;
    Texture* tex;
    Nimb::SWGlobalColor g;
    uint32_t dest, expected;
  };
  const Case cases[] = {
      {"white: alpha 254, colour 254", &white, Global(255, 255, 255, 255), 0, 0xFFFEFEFE},
      {"alpha 241 -> 240 stores opaque", &white, Global(241, 255, 255, 255), 0x00123456, 0xFFFEFEFE},
      {"alpha 240 -> 239 blends over 0", &white, Global(240, 255, 255, 255), 0x00000000, 0xFFEDEDED},
      {"alpha 240 -> 239 blends over white", &white, Global(240, 255, 255, 255), 0xFFFFFFFF, 0xFFFCFCFC},
      {"alpha 0 still writes: white", &white, Global(0, 255, 255, 255), 0xFFFFFFFF, 0xFFFEFEFE},
      {"alpha 0 still writes: grey", &white, Global(0, 255, 255, 255), 0x00808080, 0xFF7F7F7F},
      {"alpha 0 still writes: black", &white, Global(0, 255, 255, 255), 0x00000000, 0xFF000000},
      {"alpha 128 over black", &coloured, Global(128, 255, 255, 255), 0x00000000, 0xFF08192A},
      {"alpha 128 over white", &coloured, Global(128, 255, 255, 255), 0x00FFFFFF, 0xFF8798A9},
      {"tinted (255, 128, 0)", &white, Global(255, 255, 128, 0), 0, 0xFFFE7F00},
  };
  for (const Case& c : cases) EXPECT_EQ(One(kGlobal, c.dest, at, &c.tex->record, &c.g), c.expected) << c.what;
}

TEST(SWFill888Textured, GlobalColourBilinearIsScaledTwice) {
  Texture white(4, 4, 0xFFFFFFFF);
  const SWVertex centre = At(0x18000, 0x18000);
  const auto g255 = Global(255, 255, 255, 255), g241 = Global(241, 255, 255, 255);
  EXPECT_EQ(One(kGlobalLinear, 0, centre, &white.record, &g255), 0xFFFBFBFBu);
  EXPECT_EQ(One(kGlobalLinear, 0, centre, &white.record, &g241), 0xFFEDEDEDu);
  EXPECT_EQ(One(kGlobal, 0, At(0x18000, 0x18000), &white.record, &g241), 0xFFFEFEFEu);
}

TEST(SWFill888Textured, VertexAndGlobalColourEnterTwice) {
  Texture white(2, 2, 0xFFFFFFFF);
  SWVertex v = Colour8(255, 255, 255, 255);
  v.u = v.v = 0x8000;
  const auto g128 = Global(128, 255, 255, 255);
  // Vertex alpha 255 with global alpha 128: modulating alpha 63, pixel alpha 62; the white
  // colour becomes (255 * 253 >> 8) = 252 per channel, blended: (252 * 62) >> 8 = 61 over black.
  EXPECT_EQ(One(kVertexGlobal, 0, v, &white.record, &g128), 0xFF3D3D3Du);
  // Vertex alpha 128: modulating alpha 32, pixel alpha 31.
  SWVertex half = v;
  half.a = 128 << 16;
  // Colour stays 252; (252 * 31) >> 8 = 30.
  EXPECT_EQ(One(kVertexGlobal, 0, half, &white.record, &g128), 0xFF1E1E1Eu);
  // The records read the same after the call.
  SWVertex records[3] = {v, v, v};
  records[1].x = Fx(2), records[2].y = Fx(2);
  const SWVertex before[3] = {records[0], records[1], records[2]};
  Picture p(3, 3, 0);
  Fill(kVertexGlobalLinear, records, p, &white.record, &g128);
  EXPECT_EQ(0, std::memcmp(records, before, sizeof before));
}

TEST(SWFill888Textured, VertexColourBelowZeroDoesNotStoreOpaque) {
  // A vertex alpha of -1 reads as 0: pixel alpha 0, so the destination keeps 255/256 of itself.
  Texture white(2, 2, 0xFFFFFFFF);
  SWVertex v = Colour(-1, 0xFF0000, 0xFF0000, 0xFF0000);
  v.u = v.v = 0x8000;
  EXPECT_EQ(One(kVertex, 0x00808080, v, &white.record), 0xFF7F7F7Fu);
  EXPECT_EQ(One(kAlphaVertex, 0x00808080, v, &white.record), 0xFF7F7F7Fu);
}

TEST(SWFill888TextureAlpha, SkipOpaqueAndBlendThresholds) {
  const SWVertex at = At(0x8000, 0x8000);
  struct Case {
    const char* what;
    uint32_t texel, dest, expected;
  };
  const Case cases[] = {
      {"alpha 8 leaves the pixel, top byte too", 0x08FFFFFF, 0x12345678, 0x12345678},
      {"alpha 9 blends", 0x09FFFFFF, 0x00000000, 0xFF080808},
      {"alpha 239 blends", 0xEFFFFFFF, 0x00000000, 0xFFEEEEEE},
      {"alpha 240 stores opaque", 0xF0102030, 0x00FFFFFF, 0xFF102030},
      {"white at 128 over black", 0x80FFFFFF, 0x00000000, 0xFF7F7F7F},
      {"black at 128 over white", 0x80000000, 0x00FFFFFF, 0xFF7E7E7E},
  };
  for (const Case& c : cases) {
    Texture t(2, 2, c.texel);
    EXPECT_EQ(One(kAlphaPlain, c.dest, at, &t.record), c.expected) << c.what;
  }
  // Nearest texels outside the texture leave the pixel untouched.
  Texture t(2, 2, 0xFFFFFFFF);
  EXPECT_EQ(One(kAlphaPlain, 0x12345678, At(0x8000, 0x28000), &t.record), 0x12345678u);
}

TEST(SWFill888TextureAlpha, ModulatedMembers) {
  Texture opaque(2, 2, 0xFFFFFFFF);
  const SWVertex at = At(0x8000, 0x8000);
  const auto g240 = Global(240, 255, 255, 255), g241 = Global(241, 255, 255, 255), g0 = Global(0, 255, 255, 255);
  EXPECT_EQ(One(kAlphaGlobal, 0, at, &opaque.record, &g240), 0xFFEDEDEDu);  // 239 blends
  EXPECT_EQ(One(kAlphaGlobal, 0, at, &opaque.record, &g241), 0xFFFEFEFEu);  // 240 opaque
  EXPECT_EQ(One(kAlphaGlobal, 0x00FF8001, at, &opaque.record, &g0), 0xFFFE7F00u);
  SWVertex v = Colour8(255, 255, 255, 255);
  v.u = v.v = 0x8000;
  EXPECT_EQ(One(kAlphaVertex, 0, v, &opaque.record), 0xFFFEFEFEu);  // pixel alpha 254: opaque
  // Both colours: global 255 -> modulating alpha 253, pixel alpha 252, opaque with colour 252.
  struct Case {
    int globalAlpha;
    uint32_t expected;
  };
  // Global 128 -> 63 -> pixel alpha 62, colour 252 blended: 61. Global 241 -> 225 -> pixel alpha
  // 224, blended where entry 58 stores opaque: (252 * 224) >> 8 = 220.
  for (const Case& c : {Case{255, 0xFFFCFCFC}, Case{128, 0xFF3D3D3D}, Case{241, 0xFFDCDCDC}}) {
    const auto g = Global(c.globalAlpha, 255, 255, 255);
    EXPECT_EQ(One(kAlphaVertexGlobal, 0, v, &opaque.record, &g), c.expected) << c.globalAlpha;
  }
}

TEST(SWFill888TextureAlpha, BilinearOverOpaqueTexelsStoresPremultipliedColour) {
  Texture white(4, 4, 0xFFFFFFFF);
  EXPECT_EQ(One(kAlphaPlainLinear, 0x00123456, At(0x18000, 0x18000), &white.record), 0xFFFDFDFDu);
  // At the first row's centre the sample is empty: the pixel is left as it was.
  EXPECT_EQ(One(kAlphaPlainLinear, 0x00123456, At(0x18000, 0x8000), &white.record), 0x00123456u);
}

}  // namespace

}  // namespace test_swtri_fill888
