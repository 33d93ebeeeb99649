// The fillers of 16-bit surfaces (565 block, indices 64-95, and 555 block, 96-127). Expected
// pixels are worked out by hand from the formats' packing and blending rules: a channel c
// under alpha a contributes (c * a) >> 8 cut to its field, and a destination field f keeps
// (f * ((255 - a) >> 3)) >> 5.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>

#include "engine/gfx/SpanFillPixel16.h"
#include "tests/engine/swrender/SWTri16TestUtil.h"

namespace test_swtri_fill16 {

namespace {

using namespace swtri_test;
using Nimb::SWGlobalColor;
using Nimb::SWTexture;
using Nimb::SWVertex;

// 565 indices; the 555 member of each is 32 further on.
constexpr int kFlat = 64, kGouraud = 68, kGouraudGlobal = 70;
// An index is a sum of feature steps within its block: 1 for bilinear sampling, 2 for the global
// colour, 4 for vertex colours, 8 for texture alpha and 16 for a texture. So kGlobalLinear is 64 +
// 16 + 2 + 1 = 83. The names below rely on that order of the draw table.
constexpr int kPlain = 80, kPlainLinear = 81, kGlobal = 82, kGlobalLinear = 83;
constexpr int kVertex = 84, kVertexLinear = 85, kVertexGlobal = 86;
constexpr int kAlpha = 88, kAlphaLinear = 89, kAlphaGlobal = 90, kAlphaGlobalLinear = 91;
// The last of these has each feature step set: 64 + 16 + 8 + 4 + 2 + 1 = 95, the end of the 565
// block.
constexpr int kAlphaVertex = 92, kAlphaVertexLinear = 93, kAlphaVertexGlobal = 94, kAlphaVertexGlobalLinear = 95;
constexpr int k555 = 32;

// A 555 white has bit 15 clear, since the three fields fill only the low 15 bits. The 555 cases
// that start from 0xFFFF instead show what happens to a set bit 15.
constexpr uint16_t kWhite565 = 0xFFFF, kWhite555 = 0x7FFF;

// One pixel drawn through one table entry. The two pointers are borrowed, so the texture and
// global colour must outlive the table of cases; they are null for members that take no texture or
// no global colour.
struct Case {
  const char* what;
  int index;
  SWVertex attrs;
  const SWTexture* texture;
  const SWGlobalColor* global;
  uint16_t dest, expected;
};

// Runs the cases in order and goes on after a mismatch, so one run reports each failing row. The
// flag starts out false for each case, so One16 has to set it to true itself for the case to pass.
void RunCases(const Case* cases, size_t count) {
  for (size_t i = 0; i < count; ++i) {
    const Case& c = cases[i];
    bool kept = false;
    EXPECT_EQ(One16(c.index, c.dest, c.attrs, c.texture, c.global, &kept), c.expected)
        << c.what << " (entry " << c.index << ")";
    EXPECT_TRUE(kept) << c.what;
  }
}
// Takes the row count from the array type, so rows can be added to a table without touching a
// number. The call inside has two arguments and therefore picks the overload above instead of this
// one.
template <size_t N>
void RunCases(const Case (&cases)[N]) {
  RunCases(cases, N);
}

// Checks the packing and blending steps alone, so that a wrong pixel in the filler tests below can
// be told apart from wrong arithmetic here. The first argument of the blend is a colour already
// multiplied by its alpha: 255 * 128 >> 8 = 127, hence 0x7F7F7F for white.
TEST(SWPixel16, PackAndBlend) {
  using namespace Nimb::spanfill;
  // The channels 0x80, 0xC0 and 0xFF give the fields 16, 48 and 31 in 565, which is 0x8000 +
  // 0x0600 + 0x001F. In 555 green loses one more bit and becomes 24, and red sits one bit lower:
  // 0x4000 + 0x0300 + 0x001F.
  EXPECT_EQ(PackPixel16<0x565>(0x0080C0FF), 0x861F);
  EXPECT_EQ(PackPixel16<0x555>(0x0080C0FF), 0x431F);
  // The alpha byte is ignored.
  EXPECT_EQ(PackPixel16<0x565>(0x5580C0FF), 0x861F);
  EXPECT_EQ(PackPixel16<0x555>(0x00FFFFFF), 0x7FFF);
  // Alpha 128 white over white: 127 packs to (15, 31, 15), W = 15 keeps (14, 29, 14).
  EXPECT_EQ(BlendPixel16<0x565>(0x007F7F7F, 128, 0xFFFF), P565(29, 60, 29));
  // No source and W = 31: one step less in every non-zero field, two in a 565 green above 32.
  EXPECT_EQ(BlendPixel16<0x565>(0, 0, 0xFFFF), P565(30, 61, 30));
  // With W = 31 a field of 1 gives 31 >> 5 = 0, and a green of 32 gives 992 >> 5 = 31. A
  // destination thus fades a little even under a source of alpha 0.
  EXPECT_EQ(BlendPixel16<0x565>(0, 0, P565(1, 32, 1)), P565(0, 31, 0));
  // 555: bit 15 of the destination is dropped.
  EXPECT_EQ(BlendPixel16<0x555>(0, 0, 0xFFFF), P555(30, 30, 30));
  EXPECT_EQ(BlendPixel16<0x555>(0, 0, 0x8000), 0);
}

// Vertex alpha is 16.16 fixed point and picks one of three paths: up to 8.0 the pixel is left
// alone, above that it blends, and at 241 it is stored opaque. 240.0 itself still blends, unlike a
// texel alpha of 240 in the textured members, which stores.
TEST(SWFill16Gouraud, ThresholdsAndBlendsInBothFormats) {
  // White of alpha 9 over 0 gives 255 * 9 >> 8 = 8 a channel, so the fields (1, 2, 1) in 565 and
  // (1, 1, 1) in 555. Black of alpha 9 over white has W = 246 >> 3 = 30 and keeps (29, 59, 29),
  // which is 0xEF7D. At alpha 240 W is 1: the six-bit green keeps 63 >> 5 = 1, while the five-bit
  // fields drop to 0.
  const Case cases[] = {
      {"alpha 8.0 leaves the pixel", kGouraud, Colour(0x80000, 0xFF0000, 0xFF0000, 0xFF0000), nullptr, nullptr, 0x1234, 0x1234},
      {"alpha 8.0 leaves the pixel", kGouraud + k555, Colour(0x80000, 0, 0, 0), nullptr, nullptr, 0x7FFF, 0x7FFF},
      {"alpha 9 white over 0", kGouraud, Colour8(9, 255, 255, 255), nullptr, nullptr, 0, 0x0841},
      {"alpha 9 white over 0", kGouraud + k555, Colour8(9, 255, 255, 255), nullptr, nullptr, 0, 0x0421},
      {"alpha 9 black over white", kGouraud, Colour8(9, 0, 0, 0), nullptr, nullptr, kWhite565, 0xEF7D},
      {"alpha 9 black over white", kGouraud + k555, Colour8(9, 0, 0, 0), nullptr, nullptr, kWhite555, 0x77BD},
      {"alpha 8.0 + 1/65536 blends with A = 8", kGouraud, Colour(0x80001, 0, 0, 0), nullptr, nullptr, kWhite565, 0xEF7D},
      {"alpha 240.0 blends white over 0", kGouraud, Colour8(240, 255, 255, 255), nullptr, nullptr, 0, 0xEF7D},
      {"alpha 240.0 blends white over 0", kGouraud + k555, Colour8(240, 255, 255, 255), nullptr, nullptr, 0, 0x77BD},
      {"alpha 240.0 blends black over white, W = 1", kGouraud, Colour8(240, 0, 0, 0), nullptr, nullptr, kWhite565, 0x0020},
      {"alpha 240.0 blends black over white, W = 1", kGouraud + k555, Colour8(240, 0, 0, 0), nullptr, nullptr, kWhite555, 0x0000},
      {"alpha 241 white is opaque", kGouraud, Colour8(241, 255, 255, 255), nullptr, nullptr, 0x1234, kWhite565},
      {"alpha 241 white is opaque", kGouraud + k555, Colour8(241, 255, 255, 255), nullptr, nullptr, 0xFFFF, kWhite555},
      {"opaque (255, 128, 64)", kGouraud, Colour8(255, 255, 128, 64), nullptr, nullptr, 0, 0xFC08},
      {"opaque (255, 128, 64)", kGouraud + k555, Colour8(255, 255, 128, 64), nullptr, nullptr, 0, 0x7E08},
      {"opaque (0x12, 0x34, 0x56)", kGouraud, Colour8(255, 0x12, 0x34, 0x56), nullptr, nullptr, 0xFFFF, 0x11AA},
      {"opaque (0x12, 0x34, 0x56)", kGouraud + k555, Colour8(255, 0x12, 0x34, 0x56), nullptr, nullptr, 0xFFFF, 0x08CA},
      {"alpha 128 white over 0", kGouraud, Colour8(128, 255, 255, 255), nullptr, nullptr, 0, 0x7BEF},
      {"alpha 128 white over 0", kGouraud + k555, Colour8(128, 255, 255, 255), nullptr, nullptr, 0, 0x3DEF},
      {"alpha 128 white over white", kGouraud, Colour8(128, 255, 255, 255), nullptr, nullptr, kWhite565, 0xEF9D},
      {"alpha 128 white over white", kGouraud + k555, Colour8(128, 255, 255, 255), nullptr, nullptr, kWhite555, 0x77BD},
      {"555 drops bit 15 of the destination", kGouraud + k555, Colour8(128, 255, 255, 255), nullptr, nullptr, 0xFFFF, 0x77BD},
      {"alpha 128 black over red 16", kGouraud, Colour8(128, 0, 0, 0), nullptr, nullptr, 0x8000, 0x3800},
      {"alpha 128 black over bit 15 alone", kGouraud + k555, Colour8(128, 0, 0, 0), nullptr, nullptr, 0x8000, 0x0000},
      // 199 packs to (24, 49, 24); W = 6 keeps (5, 11, 5): a blend never reaches the full field.
      {"alpha 200 white over white", kGouraud, Colour8(200, 255, 255, 255), nullptr, nullptr, kWhite565, P565(29, 60, 29)},
      {"alpha 200 white over white", kGouraud + k555, Colour8(200, 255, 255, 255), nullptr, nullptr, kWhite555, P555(29, 29, 29)},
  };
  RunCases(cases);
}

TEST(SWFill16Gouraud, GlobalColourScalesTheVerticesOnce) {
  const SWVertex white = Colour8(255, 255, 255, 255);
  // Global alpha 128 turns the vertex alpha 255.0 into 127.5, which blends as 127. White then adds
  // 255 * 127 >> 8 = 126, the fields (15, 31, 15), and W = 128 >> 3 = 16 keeps (15, 31, 15) of a
  // white pixel, so the sum is (30, 62, 30). Scaling twice would leave an alpha near 63 and about
  // half that contribution. Global alpha 0 falls under the threshold of 8.0 and skips the pixel.
  const auto all = Global(255, 255, 255, 255), half = Global(128, 255, 255, 255), none = Global(0, 255, 255, 255);
  const Case cases[] = {
      {"white global colour", kGouraudGlobal, white, nullptr, &all, 0, kWhite565},
      {"white global colour", kGouraudGlobal + k555, white, nullptr, &all, 0, kWhite555},
      {"global alpha 128 over 0", kGouraudGlobal, white, nullptr, &half, 0, 0x7BEF},
      {"global alpha 128 over white", kGouraudGlobal, white, nullptr, &half, kWhite565, P565(30, 62, 30)},
      {"global alpha 128 over 0", kGouraudGlobal + k555, white, nullptr, &half, 0, 0x3DEF},
      {"global alpha 128 over white", kGouraudGlobal + k555, white, nullptr, &half, kWhite555, P555(30, 30, 30)},
      {"global alpha 0 draws nothing", kGouraudGlobal, white, nullptr, &none, 0x1234, 0x1234},
      {"global alpha 0 draws nothing", kGouraudGlobal + k555, white, nullptr, &none, 0x1234, 0x1234},
  };
  RunCases(cases);
}

// Interpolants below zero read as 0 (the walk holds them): an alpha of -1 skips the pixel
// rather than storing it opaque, and a blue of -1 adds nothing.
TEST(SWFill16Gouraud, ColourBelowZeroReadsAsZero) {
  // A raw -1 is the smallest step below zero in 16.16. Read as an unsigned number it would be huge
  // and pass for an opaque alpha, and its shifted bits would be all ones and fill a colour field,
  // so these rows fail if the hold at zero is lost.
  const Case cases[] = {
      {"alpha -1", kGouraud, Colour(-1, 0, 0, 0), nullptr, nullptr, 0x1234, 0x1234},
      {"alpha -1", kGouraud + k555, Colour(-1, 0, 0, 0), nullptr, nullptr, 0x1234, 0x1234},
      {"opaque, red -1", kGouraud, Colour(255 << 16, -1, 0, 0), nullptr, nullptr, 0x1234, 0x0000},
      {"alpha 128, blue -1", kGouraud, Colour(128 << 16, 0, 0, -1), nullptr, nullptr, 0, 0x0000},
  };
  RunCases(cases);
}

// The low indices listed are those without the texture step 16 and the vertex colour step 4. Such
// a member has no colour source to draw from, even with a global colour or the texture alpha step
// set, so the pixel must stay. The opaque vertex and global colours passed in would show up if
// either were used.
TEST(SWFill16Flat, UntexturedWithoutVertexColoursWritesNothing) {
  const auto g = Global(255, 10, 20, 30);
  for (int block : {64, 96})
    for (int low : {0, 1, 2, 3, 8, 9, 10, 11}) {
      EXPECT_EQ(One16(block + low, 0x1234, Colour8(255, 255, 255, 255), nullptr, &g), 0x1234) << block + low;
    }
  // Both blocks hold the same function here: a filler that writes no pixel does not depend on the
  // format.
  EXPECT_EQ(Nimb::SWDrawTable[kFlat], Nimb::SWDrawTable[kFlat + k555]);
}

// These members have no alpha test and no blend, so a sample that finds nothing is stored as black
// instead of being skipped. The destination 0x5555 is neither black nor an expected colour, which
// tells a stored 0 from a pixel left alone.
TEST(SWFill16Textured, PlainMembersStoreEveryPixel) {
  // Texture coordinates are 16.16 in texels: 0x18000 is 1.5 and falls in texel 1, 0x28000 is 2.5
  // and falls in texel 2. 0x48000 is 4.5, row 4 of a texture whose rows are 0 to 3.
  Texture t(4, 4, 0);
  t.at(1, 1) = 0x0080C0FF;  // alpha 0: never consulted here
  t.at(2, 1) = 0x00FFFFFF;
  // White in colour but 0 in alpha. Nearest sampling returns such a texel's colour as it is, while
  // the bilinear sample of the same texels comes out black, so the two kinds of member differ
  // here.
  Texture clear(4, 4, 0x00FFFFFF);
  const Case cases[] = {
      {"the texel's colour, whatever its alpha", kPlain, At(0x18000, 0x18000), &t.record, nullptr, 0x5555, 0x861F},
      {"the texel's colour, whatever its alpha", kPlain + k555, At(0x18000, 0x18000), &t.record, nullptr, 0x5555,
       0x431F},
      {"white of alpha 0", kPlain, At(0x28000, 0x18000), &t.record, nullptr, 0, kWhite565},
      {"white of alpha 0", kPlain + k555, At(0x28000, 0x18000), &t.record, nullptr, 0, kWhite555},
      {"past the texels stores black", kPlain, At(0x8000, 0x48000), &t.record, nullptr, 0x5555, 0x0000},
      {"past the texels stores black", kPlain + k555, At(0x8000, 0x48000), &t.record, nullptr, 0x5555, 0x0000},
      {"bilinear over texels of alpha 0 stores black", kPlainLinear, At(0x18000, 0x18000), &clear.record, nullptr,
       0x5555, 0x0000},
      {"bilinear over texels of alpha 0 stores black", kPlainLinear + k555, At(0x18000, 0x18000), &clear.record,
       nullptr, 0x5555, 0x0000},
  };
  RunCases(cases);
}

// The global alpha sets the pixel alpha a = 255 * g >> 8, and a decides between storing and
// blending from 240 up. There is no lower threshold: global alpha 0 still rewrites the pixel with
// W = 31, so white drops to (30, 61, 30) and, in 555, bit 15 is cleared.
TEST(SWFill16Textured, GlobalColourMembers) {
  Texture white(4, 4, 0xFFFFFFFF);
  // 241 and 240 straddle the opaque limit: 255 * 241 >> 8 = 240 stores, 255 * 240 >> 8 = 239
  // blends. 255 itself gives only 254, which still packs to full fields because 254 >> 3 = 31 and
  // 254 >> 2 = 63.
  const auto g255 = Global(255, 255, 255, 255), g241 = Global(241, 255, 255, 255),
             g240 = Global(240, 255, 255, 255), g128 = Global(128, 255, 255, 255), g0 = Global(0, 255, 255, 255);
  const SWVertex centre = At(0x18000, 0x18000);
  const SWTexture* w = &white.record;
  const Case cases[] = {
      {"global alpha 255 gives a = 254: opaque", kGlobal, centre, w, &g255, 0, kWhite565},
      {"global alpha 241 gives a = 240: opaque", kGlobal, centre, w, &g241, 0, kWhite565},
      {"global alpha 241 gives a = 240: opaque", kGlobal + k555, centre, w, &g241, 0, kWhite555},
      // 254 under a = 239: 237, so (29, 59, 29) over black.
      {"global alpha 240 gives a = 239: blends", kGlobal, centre, w, &g240, 0, P565(29, 59, 29)},
      // 253 -> 252 by the global white -> 237 by the second multiply by 241, stored opaque.
      {"bilinear, global alpha 241", kGlobalLinear, centre, w, &g241, 0, 0xEF7D},
      {"bilinear, global alpha 241", kGlobalLinear + k555, centre, w, &g241, 0, 0x77BD},
      {"global alpha 0 over white", kGlobal, centre, w, &g0, kWhite565, P565(30, 61, 30)},
      {"global alpha 0 over white", kGlobal + k555, centre, w, &g0, kWhite555, P555(30, 30, 30)},
      {"global alpha 0 over 0xFFFF drops bit 15", kGlobal + k555, centre, w, &g0, 0xFFFF, P555(30, 30, 30)},
      {"global alpha 0 over black", kGlobal, centre, w, &g0, 0, 0},
      {"global alpha 128 over black", kGlobal, centre, w, &g128, 0, 0x7BEF},
      {"global alpha 128 over white", kGlobal, centre, w, &g128, kWhite565, P565(30, 62, 30)},
      {"global alpha 128 over black", kGlobal + k555, centre, w, &g128, 0, 0x3DEF},
      {"global alpha 128 over white", kGlobal + k555, centre, w, &g128, kWhite555, P555(30, 30, 30)},
  };
  RunCases(cases);
}

// As with the global colour, the opaque limit applies to the multiplied alpha, and low alphas are
// not skipped. Vertex alpha 8 gives a = 255 * 8 >> 8 = 7 and channels of 254 * 7 >> 8 = 6, which
// leaves one step of green and nothing in the five-bit fields.
TEST(SWFill16Textured, VertexColourMembers) {
  Texture white(4, 4, 0xFFFFFFFF);
  Texture clearWhite(4, 4, 0x00FFFFFF);
  const SWTexture* w = &white.record;
  // Moves a vertex colour to the centre of texel (1, 1). The parameter is a copy, so the colour
  // passed in can be used again for other rows.
  auto at = [](SWVertex colour) {
    colour.u = 0x18000, colour.v = 0x18000;
    return colour;
  };
  // In the members with both colours the global one is multiplied in twice. Alpha 248 goes from
  // 255 to 247 to 239 and still blends; 249 goes to 248 and then 241, and the pixel alpha of 240
  // stores. Red 128 goes to 127, then 63, and the texel multiply makes it 62, so its field is 7
  // where a single multiply would give 15.
  const auto g128 = Global(128, 255, 255, 255), g248 = Global(248, 255, 255, 255),
             g249 = Global(249, 255, 255, 255), gRed = Global(255, 128, 255, 255);
  const Case cases[] = {
      {"vertex alpha 241 is opaque", kVertex, at(Colour8(241, 255, 255, 255)), w, nullptr, 0x1234, kWhite565},
      {"vertex alpha 240 blends over black", kVertex, at(Colour8(240, 255, 255, 255)), w, nullptr, 0,
       P565(29, 59, 29)},
      {"vertex alpha 240 blends over white", kVertex, at(Colour8(240, 255, 255, 255)), w, nullptr, kWhite565,
       P565(30, 62, 30)},
      {"vertex alpha 255: 254 packs to the full field", kVertex, at(Colour8(255, 255, 255, 255)), w, nullptr, 0,
       kWhite565},
      {"vertex alpha 0 still stores", kVertex, at(Colour8(0, 255, 255, 255)), w, nullptr, kWhite565,
       P565(30, 61, 30)},
      {"vertex alpha 128 over black", kVertex, at(Colour8(128, 255, 255, 255)), w, nullptr, 0, P565(15, 31, 15)},
      {"vertex alpha 128 over white", kVertex, at(Colour8(128, 255, 255, 255)), w, nullptr, kWhite565,
       P565(30, 62, 30)},
      {"vertex alpha 128 over white", kVertex + k555, at(Colour8(128, 255, 255, 255)), w, nullptr, kWhite555,
       P555(30, 30, 30)},
      {"vertex alpha 8 still stores", kVertex, at(Colour8(8, 255, 255, 255)), w, nullptr, 0, P565(0, 1, 0)},
      {"vertex colour (255, 128, 0)", kVertex, at(Colour8(255, 255, 128, 0)), w, nullptr, 0, P565(31, 31, 0)},
      // Sample 253 -> 252 by the factors -> 237 by the second multiply by mA = 241.
      {"bilinear, vertex alpha 241", kVertexLinear, at(Colour8(241, 255, 255, 255)), w, nullptr, 0,
       P565(29, 59, 29)},
      {"global alpha 248 still blends", kVertexGlobal, at(Colour8(255, 255, 255, 255)), w, &g248, 0,
       P565(29, 58, 29)},
      {"global alpha 249 is opaque", kVertexGlobal, at(Colour8(255, 255, 255, 255)), w, &g249, 0, kWhite565},
      {"global alpha 128 over black", kVertexGlobal, at(Colour8(255, 255, 255, 255)), w, &g128, 0, P565(7, 15, 7)},
      {"global alpha 128 over white", kVertexGlobal, at(Colour8(255, 255, 255, 255)), w, &g128, kWhite565,
       P565(30, 62, 30)},
      {"global red 128", kVertexGlobal, at(Colour8(255, 255, 255, 255)), w, &gRed, 0, P565(7, 63, 31)},
      {"past the texels draws black", kVertex, [] {
         // Row 4 of a 4 x 4 texture holds no texel. The vertex alpha of 255 makes the pixel
         // opaque, so the missing sample replaces the white destination with black.
         SWVertex v = Colour8(255, 255, 255, 255);
         v.u = 0x8000, v.v = 0x48000;
         return v;
       }(), w, nullptr, kWhite565, 0x0000},
      {"nearest draws a texel of alpha 0 in its colour", kVertex, at(Colour8(255, 255, 255, 255)),
       &clearWhite.record, nullptr, 0, kWhite565},
      {"bilinear draws texels of alpha 0 black", kVertexLinear, at(Colour8(255, 255, 255, 255)),
       &clearWhite.record, nullptr, kWhite565, 0x0000},
  };
  RunCases(cases);
}

// The texel's own alpha now decides: up to 8 skips the pixel, 9 to 239 blend, and from 240 it is
// stored. With the global colour the product decides between blending and storing, so a solid
// texel under global alpha 0 still rewrites its pixel.
TEST(SWFill16Textured, TextureAlphaMembers) {
  Texture t(4, 4, 0);
  // Each call changes the same texel of the same texture and returns the same record. Calling it
  // while filling a table would leave each row with the last texel written, which is why the rows
  // keep the ARGB value and the loop below calls it.
  auto texel = [&t](uint32_t argb) {
    t.at(1, 1) = argb;
    return &t.record;
  };
  Texture white(4, 4, 0xFFFFFFFF);
  const SWTexture* w = &white.record;
  const SWVertex centre = At(0x18000, 0x18000);
  const auto g0 = Global(0, 255, 255, 255), g128 = Global(128, 255, 255, 255), g255 = Global(255, 255, 255, 255),
             g240 = Global(240, 255, 255, 255), g241 = Global(241, 255, 255, 255);
  // Each case builds its texel just before it runs.
  struct TexelCase {
    const char* what;
    int index;
    uint32_t texel;
    const SWGlobalColor* global;
    uint16_t dest, expected;
  };
  // White of alpha 239 over white shows both halves of a blend: 255 * 239 >> 8 = 238 gives (29,
  // 59, 29), W = 16 >> 3 = 2 keeps (1, 3, 1), and the sum is (30, 62, 30). One alpha step higher,
  // the texel's colour is stored without any blend.
  const TexelCase texelCases[] = {
      {"alpha 8 leaves the pixel", kAlpha, 0x08FFFFFF, nullptr, 0x1234, 0x1234},
      {"black of alpha 9 over white", kAlpha, 0x09000000, nullptr, kWhite565, 0xEF7D},
      {"alpha 240 stores opaque", kAlpha, 0xF0123456, nullptr, 0xFFFF, 0x11AA},
      {"alpha 240 stores opaque", kAlpha + k555, 0xF0123456, nullptr, 0xFFFF, 0x08CA},
      {"white of alpha 239 over white", kAlpha, 0xEFFFFFFF, nullptr, kWhite565, P565(30, 62, 30)},
      {"white of alpha 239 over black", kAlpha, 0xEFFFFFFF, nullptr, 0, 0xEF7D},
      {"white of alpha 128 over black", kAlpha, 0x80FFFFFF, nullptr, 0, 0x7BEF},
      {"white of alpha 128 over white", kAlpha, 0x80FFFFFF, nullptr, kWhite565, 0xEF9D},
      {"white of alpha 128 over black", kAlpha + k555, 0x80FFFFFF, nullptr, 0, 0x3DEF},
      {"white of alpha 128 over white", kAlpha + k555, 0x80FFFFFF, nullptr, kWhite555, 0x77BD},
      {"white of alpha 128 over 0xFFFF", kAlpha + k555, 0x80FFFFFF, nullptr, 0xFFFF, 0x77BD},
      {"black of alpha 128 over bit 15", kAlpha + k555, 0x80000000, nullptr, 0x8000, 0x0000},
      {"global alpha 0 still rewrites", kAlphaGlobal, 0xFFFFFFFF, &g0, kWhite565, P565(30, 61, 30)},
      {"global alpha 0 over black", kAlphaGlobal, 0xFFFFFFFF, &g0, 0, 0},
      {"global alpha 128 over black", kAlphaGlobal, 0xFFFFFFFF, &g128, 0, 0x7BEF},
      {"global alpha 128 over white", kAlphaGlobal, 0xFFFFFFFF, &g128, kWhite565, P565(30, 62, 30)},
      {"white global colour: a = 254, opaque", kAlphaGlobal, 0xFFFFFFFF, &g255, 0, kWhite565},
      {"global alpha 240 blends", kAlphaGlobal, 0xFFFFFFFF, &g240, 0, P565(29, 59, 29)},
      {"global alpha 241 is opaque", kAlphaGlobal, 0xFFFFFFFF, &g241, 0, kWhite565},
      {"texel alpha 8 under any vertex alpha", kAlphaVertex, 0x08FFFFFF, nullptr, 0x1234, 0x1234},
  };
  for (const TexelCase& c : texelCases) {
    // Opaque white vertex colours serve the last row, whose member reads them; there the texel
    // alpha of 8 must skip the pixel however opaque the vertex is.
    SWVertex attrs = Colour8(255, 255, 255, 255);
    attrs.u = centre.u, attrs.v = centre.v;
    bool kept = false;
    EXPECT_EQ(One16(c.index, c.dest, attrs, texel(c.texel), c.global, &kept), c.expected)
        << c.what << " (entry " << c.index << ")";
    EXPECT_TRUE(kept) << c.what;
  }
  // Bilinear members over opaque texels: the sample alpha (251 to 254) stores opaque.
  const Case cases[] = {
      {"bilinear over opaque texels", kAlphaLinear, centre, w, nullptr, 0x1234, P565(31, 63, 31)},
      {"bilinear over opaque texels", kAlphaLinear + k555, centre, w, nullptr, 0x1234, kWhite555},
      {"nearest past the texels leaves the pixel", kAlpha, At(0x8000, 0x48000), w, nullptr, 0x1234, 0x1234},
  };
  // These rows sample the separate white texture, which the loop above never edits, so one table
  // can hold its pointer for each row.
  RunCases(cases);
}

// Two different alphas are tested here. The skip test looks at the texel's alpha alone, while the
// choice between blending and storing looks at its product with the vertex alpha. So a texel of
// alpha 9 is drawn although its pixel alpha is 9 * 255 >> 8 = 8, and vertex alpha 0 over a solid
// texel still rewrites the pixel.
TEST(SWFill16Textured, TextureAlphaWithVertexColourMembers) {
  // Starts out solid white so that the texels around the rewritten one are solid too. The bilinear
  // rows rewrite it with the same white, so their taps agree whatever their weights.
  Texture t(4, 4, 0xFFFFFFFF);
  auto texel = [&t](uint32_t argb) {
    t.at(1, 1) = argb;
    return &t.record;
  };
  auto at = [](SWVertex colour) {
    colour.u = 0x18000, colour.v = 0x18000;
    return colour;
  };
  const auto g128 = Global(128, 255, 255, 255);
  struct TexelCase {
    const char* what;
    int index;
    uint32_t texel;
    SWVertex colour;
    const SWGlobalColor* global;
    uint16_t dest, expected;
  };
  const SWVertex white = Colour8(255, 255, 255, 255);
  // The bilinear rows end with channels of 251: in 565 green is 251 >> 2 = 62, one short of full,
  // giving 0xFFDF, while in 555 each field is 251 >> 3 = 31 and the pixel is plain white. In the
  // global rows 61 packs to (7, 15, 7), and over white W = (255 - 62) >> 3 = 24 keeps (23, 47,
  // 23), which adds up to (30, 62, 30).
  const TexelCase cases[] = {
      {"texel alpha 8, vertex alpha 255", kAlphaVertex, 0x08FFFFFF, white, nullptr, 0x1234, 0x1234},
      {"black texel of alpha 9: pixel alpha 8", kAlphaVertex, 0x09000000, white, nullptr, kWhite565, 0xEF7D},
      {"black texel of alpha 9: pixel alpha 8", kAlphaVertex + k555, 0x09000000, white, nullptr, kWhite555, 0x77BD},
      {"texel alpha 241: pixel alpha 240, opaque", kAlphaVertex, 0xF1FFFFFF, white, nullptr, 0, kWhite565},
      {"texel alpha 241: pixel alpha 240, opaque", kAlphaVertex + k555, 0xF1FFFFFF, white, nullptr, 0, kWhite555},
      {"texel alpha 240: pixel alpha 239 blends", kAlphaVertex, 0xF0FFFFFF, white, nullptr, 0, 0xEF7D},
      {"vertex alpha 0 over white", kAlphaVertex, 0xFFFFFFFF, Colour8(0, 255, 255, 255), nullptr, kWhite565,
       P565(30, 61, 30)},
      {"vertex alpha 0 over white", kAlphaVertex + k555, 0xFFFFFFFF, Colour8(0, 255, 255, 255), nullptr, kWhite555,
       P555(30, 30, 30)},
      {"vertex alpha 0 over black", kAlphaVertex, 0xFFFFFFFF, Colour8(0, 255, 255, 255), nullptr, 0, 0},
      {"vertex alpha 128 over black", kAlphaVertex, 0xFFFFFFFF, Colour8(128, 255, 255, 255), nullptr, 0, 0x7BEF},
      {"vertex alpha 128 over white", kAlphaVertex, 0xFFFFFFFF, Colour8(128, 255, 255, 255), nullptr, kWhite565,
       P565(30, 62, 30)},
      {"vertex alpha 128 over black", kAlphaVertex + k555, 0xFFFFFFFF, Colour8(128, 255, 255, 255), nullptr, 0,
       0x3DEF},
      {"vertex alpha 128 over white", kAlphaVertex + k555, 0xFFFFFFFF, Colour8(128, 255, 255, 255), nullptr,
       kWhite555, P555(30, 30, 30)},
      {"vertex red", kAlphaVertex, 0xFFFFFFFF, Colour8(255, 255, 0, 0), nullptr, 0, 0xF800},
      {"vertex red", kAlphaVertex + k555, 0xFFFFFFFF, Colour8(255, 255, 0, 0), nullptr, 0, 0x7C00},
      {"vertex grey 128", kAlphaVertex, 0xFFFFFFFF, Colour8(255, 128, 128, 128), nullptr, 0, 0x7BEF},
      // Sample alpha 254 and channels 253; pixel alpha 253; 252 after the factors, 251 after mA.
      {"bilinear at a texel centre", kAlphaVertexLinear, 0xFFFFFFFF, white, nullptr, 0, 0xFFDF},
      {"bilinear at a texel centre", kAlphaVertexLinear + k555, 0xFFFFFFFF, white, nullptr, 0, kWhite555},
      {"nearest at a texel centre", kAlphaVertex, 0xFFFFFFFF, white, nullptr, 0, kWhite565},
      // The global colour enters twice: mA = 63, pixel alpha 62, channels 252 then 61.
      {"global alpha 128 over black", kAlphaVertexGlobal, 0xFFFFFFFF, white, &g128, 0, 0x39E7},
      {"global alpha 128 over white", kAlphaVertexGlobal, 0xFFFFFFFF, white, &g128, kWhite565, P565(30, 62, 30)},
      {"every flag, global alpha 128 over black", kAlphaVertexGlobalLinear, 0xFFFFFFFF, white, &g128, 0, 0x39E7},
      {"every flag, global alpha 128 over white", kAlphaVertexGlobalLinear, 0xFFFFFFFF, white, &g128, kWhite565,
       P565(30, 62, 30)},
      {"every flag, global alpha 128 over black", kAlphaVertexGlobalLinear + k555, 0xFFFFFFFF, white, &g128, 0,
       0x1CE7},
      {"every flag, global alpha 128 over white", kAlphaVertexGlobalLinear + k555, 0xFFFFFFFF, white, &g128,
       kWhite555, P555(30, 30, 30)},
  };
  for (const TexelCase& c : cases) {
    bool kept = false;
    // The texel is written while the arguments are evaluated, before One16 is entered, so the draw
    // sees this row's value.
    EXPECT_EQ(One16(c.index, c.dest, at(c.colour), texel(c.texel), c.global, &kept), c.expected)
        << c.what << " (entry " << c.index << ")";
    EXPECT_TRUE(kept) << c.what;
  }
}

// Samples that find no texel: the nearest index past the size, and a bilinear point none of
// whose taps lies inside.
TEST(SWFill16Textured, NoTexelLeavesTheAlphaMembersAlone) {
  Texture t(2, 2, 0xFFFFFFFF);
  // The vertex is opaque white, so a pixel drawn in spite of the missing sample would differ from
  // 0x1234. The plain members store black for the same kind of sample; these must skip it, since
  // its alpha is 0.
  SWVertex far = Colour8(255, 255, 255, 255);
  far.u = 0x8000, far.v = 0x48000;
  for (int index : {kAlphaVertex, kAlphaVertexLinear, kAlpha, kAlphaLinear})
    for (int block : {0, k555}) EXPECT_EQ(One16(index + block, 0x1234, far, &t.record), 0x1234) << index + block;
}

// Every 555 member writes bit 15 clear, and every member leaves its records as they were, also
// with the global colour, so that drawing them again gives the same pixels.
TEST(SWFill16, RecordsUnchangedAndBit15ClearIn555) {
  // Half-transparent texels with one solid texel among them, and vertices with differing colours,
  // give the members both alphas to blend and a solid texel to sample.
  Texture tex(4, 4, 0x80FF8040);
  tex.at(1, 1) = 0xFFFFFFFF;
  const auto g = Global(200, 100, 150, 250);
  const SWVertex v[3] = {[] {
                           SWVertex a = VC(0.5, 0.25, 200 << 16, 255 << 16, 255 << 16, 255 << 16);
                           a.u = 0x8000, a.v = 0x8000;
                           return a;
                         }(),
                         [] {
                           SWVertex a = VC(7.75, 1.5, 255 << 16, 250 << 16, 0, 128 << 16);
                           a.u = 0x38000, a.v = 0x10000;
                           return a;
                         }(),
                         [] {
                           SWVertex a = VC(2.25, 7.5, 255 << 16, 0, 255 << 16, 64 << 16);
                           a.u = 0x20000, a.v = 0x38000;
                           return a;
                         }()};
  // This test calls the table entries directly, so the table has to be filled before the loop.
  Nimb::InitSWDrawTable();
  for (int i = 64; i < Nimb::kSWDrawTableSize; ++i) {
    // Fresh records for each entry, so a member that altered them could not affect the next one.
    // Both draws of one entry share the copy, on two pictures that start out equal.
    SWVertex copy[3] = {v[0], v[1], v[2]};
    Picture16 first(8, 8, 0xFFFF), second(8, 8, 0xFFFF);
    Nimb::SWDrawTable[i](copy, first.bytes(), first.pitch(), &tex.record, &g);
    // Compared right after the first draw, because a member that scaled the records by the global
    // colour in place would darken them again on each draw.
    EXPECT_EQ(0, std::memcmp(copy, v, sizeof v)) << i;
    Nimb::SWDrawTable[i](copy, second.bytes(), second.pitch(), &tex.record, &g);
    EXPECT_EQ(first.pixels, second.pixels) << i;
    if (i >= 96) {
      // Pixels outside the triangle, and those a member skips, still hold the 0xFFFF the picture
      // began with, which has bit 15 set, so they are left out of the check. Entries that write
      // nothing pass without a single pixel checked.
      for (uint16_t p : first.pixels)
        if (p != 0xFFFF) {
          EXPECT_EQ(p & 0x8000, 0) << i;
        }
    }
  }
}

}  // namespace

}  // namespace test_swtri_fill16
