// The filler table and its dispatcher.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <set>

#include "engine/gfx/SWDrawTable.h"
#include "engine/gfx/SpanFillers.h"
#include "tests/engine/swrender/SWTri16TestUtil.h"

namespace test_swtri_table {

namespace {

using namespace swtri_test;
using Nimb::SWDrawTable;

// An index is a block start plus flag bits. The blocks start at 0 (0x8888), 32 (0x888), 64 (0x565)
// and 96 (0x555); inside one, textured adds 16, texture alpha 8, vertex colours 4, global colour 2
// and bilinear 1. The checks compare function addresses, so they show which entries share a filler
// without drawing.
TEST(SWDrawTable, EveryEntryIsFilledAndSharedAsTheLayoutSays) {
  Nimb::InitSWDrawTable();
  // The dispatcher silently draws nothing for a null entry, so a gap in the table would otherwise
  // show up only as missing triangles.
  for (int i = 0; i < Nimb::kSWDrawTableSize; ++i) EXPECT_NE(SWDrawTable[i], nullptr) << i;
  for (int block : {0, 32}) {
    // Untextured: flat without vertex colours whatever the other bits say.
    for (int low : {1, 2, 3, 8, 9, 10, 11}) EXPECT_EQ(SWDrawTable[block + low], SWDrawTable[block]) << block + low;
    // Texture alpha and bilinear make no difference without a texture: 5, 12 and 13 are 4 plus 1,
    // 8 and 9. The same holds with global colour on, where 7, 14 and 15 are 6 plus 1, 8 and 9.
    for (int low : {5, 12, 13}) EXPECT_EQ(SWDrawTable[block + low], SWDrawTable[block + 4]) << block + low;
    for (int low : {7, 14, 15}) EXPECT_EQ(SWDrawTable[block + low], SWDrawTable[block + 6]) << block + low;
    EXPECT_NE(SWDrawTable[block + 4], SWDrawTable[block + 6]);
    EXPECT_NE(SWDrawTable[block], SWDrawTable[block + 4]);
  }
  // Shared between the 32-bit blocks: flat, plain nearest, plain bilinear; nothing else.
  EXPECT_EQ(SWDrawTable[0], SWDrawTable[32]);
  EXPECT_EQ(SWDrawTable[16], SWDrawTable[48]);
  EXPECT_EQ(SWDrawTable[17], SWDrawTable[49]);
  // The flat entries (0 to 3 and 8 to 11) and the plain textured pair 16 and 17 are left out
  // because both blocks share them.
  for (int low = 4; low < 32; ++low) {
    if (low == 16 || low == 17 || (low >= 8 && low <= 11)) continue;
    EXPECT_NE(SWDrawTable[low], SWDrawTable[32 + low]) << low;
  }
  // One filler per textured entry of each 32-bit block.
  for (int block : {0, 32}) {
    std::set<Nimb::SWDrawFunc> textured(SWDrawTable + block + 16, SWDrawTable + block + 32);
    EXPECT_EQ(textured.size(), 16u) << block;
  }
  const Nimb::SWDrawFunc named888[] = {Nimb::SWFillTexturedGlobal888,       Nimb::SWFillTexturedGlobalLinear888,
                                       Nimb::SWFillTexturedVertex888,       Nimb::SWFillTexturedVertexLinear888,
                                       Nimb::SWFillTexturedVertexGlobal888, Nimb::SWFillTexturedVertexGlobalLinear888};
  // Entry 50 is 32 + 16 + 2, textured with global colour. Counting up from there sets bilinear
  // first, then vertex colours, which gives the order of the names.
  for (int i = 0; i < 6; ++i) EXPECT_EQ(SWDrawTable[50 + i], named888[i]) << 50 + i;
  EXPECT_EQ(SWDrawTable[36], &Nimb::SWFillGouraud888);
  EXPECT_EQ(SWDrawTable[38], &Nimb::SWFillGouraudGlobal888);
  EXPECT_EQ(SWDrawTable[16], &Nimb::SWFillTextured32);
  EXPECT_EQ(SWDrawTable[17], &Nimb::SWFillTexturedLinear32);
  std::set<Nimb::SWDrawFunc> distinct32(SWDrawTable, SWDrawTable + 64);
  // 3 shared fillers, plus 2 Gouraud and 14 textured ones for each block: 3 + 2 * 16 = 35.
  EXPECT_EQ(distinct32.size(), 35u);
  // Both 16-bit blocks hold the 16-bit flat filler in their flat entries.
  for (int i : {64, 65, 66, 67, 72, 73, 74, 75, 96, 97, 98, 99, 104, 105, 106, 107})
    EXPECT_EQ(SWDrawTable[i], SWDrawTable[64]) << i;
  EXPECT_NE(SWDrawTable[64], SWDrawTable[0]);
  EXPECT_EQ(SWDrawTable[64], &Nimb::SWFillFlat16);
  // Gouraud and Gouraud with global colour, one per format; a textured filler per entry.
  for (int block : {64, 96}) {
    for (int low : {5, 12, 13}) EXPECT_EQ(SWDrawTable[block + low], SWDrawTable[block + 4]) << block + low;
    for (int low : {7, 14, 15}) EXPECT_EQ(SWDrawTable[block + low], SWDrawTable[block + 6]) << block + low;
    std::set<Nimb::SWDrawFunc> textured(SWDrawTable + block + 16, SWDrawTable + block + 32);
    EXPECT_EQ(textured.size(), 16u) << block;
  }
  EXPECT_EQ(SWDrawTable[68], &Nimb::SWFillGouraud16<Nimb::kSWFormat565>);
  EXPECT_EQ(SWDrawTable[102], &Nimb::SWFillGouraudGlobal16<Nimb::kSWFormat555>);
  // 95 is 64 + 16 + 15, and the second template argument is that 15, the four flag bits below
  // textured. The outer parentheses stop the macro from splitting its arguments at the template's
  // comma.
  EXPECT_EQ(SWDrawTable[95], (&Nimb::SWFillTextured16<Nimb::kSWFormat565, 15>));
  std::set<Nimb::SWDrawFunc> distinct16(SWDrawTable + 64, SWDrawTable + 128);
  // 1 shared flat filler, plus 2 Gouraud and 16 textured ones for each format: 1 + 2 * 18 = 37.
  EXPECT_EQ(distinct16.size(), 37u);
  // Filling again stores the same values.
  Nimb::SWDrawFunc before[Nimb::kSWDrawTableSize];
  std::copy(SWDrawTable, SWDrawTable + Nimb::kSWDrawTableSize, before);
  Nimb::InitSWDrawTable();
  EXPECT_TRUE(std::equal(before, before + Nimb::kSWDrawTableSize, SWDrawTable));
}

TEST(SWDrawTable, IndexFromFlagsAndFormat) {
  struct Case {
    bool textured, textureAlpha, vertexColor, globalColor;
    int format;
    bool linear;
    int index;
  };
  // Formats without a block of their own (0, 0x4444, 0x1555) fall into the first block: textured,
  // global colour and bilinear with 0x1555 give 0 + 16 + 2 + 1 = 19.
  const Case cases[] = {
      {false, false, false, false, 0x8888, false, 0},  {false, false, false, false, 0x888, false, 32},
      {false, false, false, false, 0x565, false, 64},  {false, false, false, false, 0x555, false, 96},
      {true, true, true, true, 0x888, true, 63},       {true, false, false, false, 0, false, 16},
      {true, false, false, false, 0x4444, false, 16},  {true, false, false, true, 0x1555, true, 19},
      {false, false, true, false, 0x888, false, 36},   {false, true, true, false, 0x888, true, 45},
  };
  for (const Case& c : cases)
    EXPECT_EQ(Nimb::SWDrawIndex(c.textured, c.textureAlpha, c.vertexColor, c.globalColor, c.format, c.linear),
              c.index)
        << c.index;
}

TEST(SWDrawTable, DispatchDrawsThroughTheSelectedEntry) {
  const Nimb::SWVertex v[3] = {Colour8(255, 1, 2, 3), Colour8(255, 1, 2, 3), Colour8(255, 1, 2, 3)};
  Nimb::SWVertex placed[3] = {v[0], v[1], v[2]};
  placed[1].x = Fx(2), placed[2].y = Fx(2);
  const Nimb::SWTexture tex;
  const Nimb::SWGlobalColor white;
  Nimb::InitSWDrawTable();

  Picture p(3, 3, 0);
  // Vertex colours alone with 0x888 select entry 32 + 4 = 36. At alpha 255 the colour (1, 2, 3) is
  // stored unchanged.
  Nimb::SWDrawTriangle(false, false, true, false, placed, p.bytes(), p.pitch(), &tex, &white, 0x888, false);
  EXPECT_EQ(p.at(0, 0), 0xFF010203u);
  EXPECT_EQ(p.at(2, 2), 0u);

  // Without vertex colours an untextured triangle draws nothing in either 32-bit block.
  Picture flat(3, 3, 0x11111111);
  // Texture alpha, global colour and bilinear select entry 8 + 2 + 1 = 11, one of the flat ones.
  Nimb::SWDrawTriangle(false, true, false, true, placed, flat.bytes(), flat.pitch(), &tex, &white, 0x8888, true);
  EXPECT_EQ(flat.at(0, 0), 0x11111111u);

  // A null entry draws nothing: the table as it is before start-up.
  Nimb::SWDrawFunc saved[Nimb::kSWDrawTableSize];
  std::copy(SWDrawTable, SWDrawTable + Nimb::kSWDrawTableSize, saved);
  std::fill(SWDrawTable, SWDrawTable + Nimb::kSWDrawTableSize, nullptr);
  Picture empty(3, 3, 0);
  Nimb::SWDrawTriangle(false, false, true, false, placed, empty.bytes(), empty.pitch(), &tex, &white, 0x888, false);
  // The table is global to the test program, so it is restored before the result is checked.
  std::copy(saved, saved + Nimb::kSWDrawTableSize, SWDrawTable);
  EXPECT_EQ(empty.at(0, 0), 0u);
}

// Every filler leaves the three records it is handed as they were, and writes only inside its
// triangle.
TEST(SWDrawTable, EveryFillerLeavesItsRecordsAndTheOutsideAlone) {
  Nimb::InitSWDrawTable();
  Texture tex(4, 4, 0x80FF8040);
  const auto g = Global(200, 100, 150, 250);
  Nimb::SWVertex v[3] = {VC(1.5, 1.25, 200 << 16, 10 << 16, 20 << 16, 30 << 16),
                         VC(7.75, 2.5, 100 << 16, 250 << 16, 0, 128 << 16),
                         VC(3.25, 7.5, 255 << 16, 0, 255 << 16, 64 << 16)};
  v[0].u = 0x8000, v[0].v = 0x8000, v[1].u = 0x38000, v[1].v = 0x10000, v[2].u = 0x20000, v[2].v = 0x38000;
  for (int i = 0; i < Nimb::kSWDrawTableSize; ++i) {
    // Each filler gets a fresh copy, so one that changed its records could not affect the next
    // entry's result.
    Nimb::SWVertex copy[3] = {v[0], v[1], v[2]};
    Picture p(10, 10, 0x5A5A5A5A);
    Picture16 p16(10, 10, 0x5A5A);
    // Entries from 64 on write 16-bit pixels and need a picture and pitch of that size.
    const bool is16 = i >= 64;
    SWDrawTable[i](copy, is16 ? p16.bytes() : p.bytes(), is16 ? p16.pitch() : p.pitch(), &tex.record, &g);
    EXPECT_EQ(0, std::memcmp(copy, v, sizeof v)) << i;
    for (int y = 0; y < 10; ++y)
      for (int x = 0; x < 10; ++x) {
        // The corners span rows 1.25 to 7.5, and rows start at the ceiling, so only rows 2 to 7
        // can be drawn. The rightmost corner, at 7.75, makes 7 the last column.
        if (x < 1 || x > 7 || y < 2 || y > 7) {
          EXPECT_EQ(p.at(x, y), 0x5A5A5A5Au) << i << " " << x << "," << y;
          EXPECT_EQ(p16.at(x, y), 0x5A5A) << i << " " << x << "," << y;
        }
      }
  }
}

}  // namespace

}  // namespace test_swtri_table
