// Texture sizes, piece plans and texel conversions, as plain functions with the tables of cases
// worked out by hand.
#include <gtest/gtest.h>

#include "engine/gfx/MemoryImage.h"
#include "engine/gfx/TextureData.h"
#include "engine/gfx/TextureSizes.h"

namespace {

using namespace Nimb;

// The limits of a device with a 2048 x 2048 maximum, a minimum of 2 and a large aspect ratio.
class TextureSizes : public ::testing::Test {
 protected:
  void SetUp() override {
    // The limits are shared by the whole program, so they are set before each test of the fixture
    // and put back afterwards.
    TextureLimits& l = GetTextureLimits();
    l.minWidth = l.minHeight = 2;
    l.maxWidth = l.maxHeight = 2048;
    l.maxAspectRatio = 65536;
    l.supportedFormats = 7;
  }
  void TearDown() override { ResetTextureLimits(); }
};

// The piece size does not grow steadily with the side, because a side may be covered by several
// pieces: 768 takes two of 512, while 600 takes ten of 64.
TEST_F(TextureSizes, PreferredPieceSizes) {
  const struct {
    int side, piece;
  } cases[] = {{0, 1}, {1, 1}, {64, 64}, {100, 128}, {300, 256}, {600, 64}, {768, 512}, {800, 256},
               {1000, 1024}, {2047, 2048}};
  for (const auto& c : cases) EXPECT_EQ(PreferredPieceSize(c.side), c.piece) << c.side;
}

TEST_F(TextureSizes, PowersOfTwo) {
  EXPECT_EQ(RoundUpToPowerOfTwo(0), 1);
  EXPECT_EQ(RoundUpToPowerOfTwo(1), 1);
  EXPECT_EQ(RoundUpToPowerOfTwo(65), 128);
  EXPECT_EQ(RoundUpToPowerOfTwo(1024), 1024);
  // Zero needs its own check, since the usual bit test n & (n - 1) would let it through.
  EXPECT_FALSE(IsPowerOfTwo(0));
  EXPECT_FALSE(IsPowerOfTwo(-4));
  EXPECT_FALSE(IsPowerOfTwo(200));
  EXPECT_TRUE(IsPowerOfTwo(256));
}

TEST_F(TextureSizes, FitTextureSizeRules) {
  const struct {
    int w, h;
    bool edge;
    int flags, outW, outH;
  } cases[] = {
      {100, 100, false, 8, 128, 128},   // preferred sizes
      {800, 600, false, 8, 256, 64},
      {32, 64, true, 8, 32, 64},        // an edge rounds up to powers of two
      {20, 24, true, 8, 32, 32},
      {800, 600, false, 1, 1024, 1024},  // flag 1: powers of two
      {800, 600, false, 2, 64, 64},      // flag 2: 64 x 64 whatever the size
      {4000, 3000, false, 8, 2048, 2048},
      {1, 1, false, 8, 2, 2},            // raised to the minimum
  };
  for (const auto& c : cases) {
    // FitTextureSize changes its first two arguments in place, so it works on copies and the case
    // keeps the original size for the failure message.
    int w = c.w, h = c.h;
    FitTextureSize(w, h, c.edge, c.flags);
    EXPECT_EQ(w, c.outW) << c.w << "x" << c.h;
    EXPECT_EQ(h, c.outH) << c.w << "x" << c.h;
  }
}

TEST_F(TextureSizes, AspectLimitWidensTheShortSide) {
  // Once the long side is settled, the short one is raised to at least an eighth of it: 2000
  // becomes 2048, so 8 becomes 2048 / 8 = 256. In the second case 300 becomes 256 and 4 becomes
  // 32.
  GetTextureLimits().maxAspectRatio = 8;
  int w = 2000, h = 8;
  FitTextureSize(w, h, false, 8);
  EXPECT_EQ(w, 2048);
  EXPECT_EQ(h, 256);
  int w2 = 4, h2 = 300;
  FitTextureSize(w2, h2, false, 8);
  EXPECT_EQ(h2, 256);
  EXPECT_EQ(w2, 32);
}

// maxU and maxV measure the image in pieces, so they pass 1 when it needs more than one: 800 / 256
// = 3.125 across. The grid is that number rounded up, here 4 columns.
struct PlanCase {
  int width, height, flags;
  int columns, rows, pieceW, pieceH;
  float maxU, maxV;
};

TEST_F(TextureSizes, PieceGrids) {
  const PlanCase cases[] = {
      {100, 100, 8, 1, 1, 128, 128, 0.78125f, 0.78125f},
      {800, 600, 8, 4, 10, 256, 64, 3.125f, 9.375f},
      {800, 600, 1, 1, 1, 1024, 1024, 0.78125f, 0.5859375f},
      {800, 600, 2, 13, 10, 64, 64, 12.5f, 9.375f},
      {1024, 768, 8, 1, 2, 1024, 512, 1.0f, 1.5f},
  };
  for (const PlanCase& c : cases) {
    MemoryImage image;
    // Only the size and flags are filled in; the plan needs no pixels.
    image.mWidth = c.width;
    image.mHeight = c.height;
    image.mTextureFlags = c.flags;
    TextureData td;
    td.PlanPieces(&image);
    EXPECT_EQ(td.mTexVecWidth, c.columns) << c.width << "x" << c.height << " flags " << c.flags;
    EXPECT_EQ(td.mTexVecHeight, c.rows);
    EXPECT_EQ(td.mTexPieceWidth, c.pieceW);
    EXPECT_EQ(td.mTexPieceHeight, c.pieceH);
    EXPECT_FLOAT_EQ(td.mMaxTotalU, c.maxU);
    EXPECT_FLOAT_EQ(td.mMaxTotalV, c.maxV);
    EXPECT_EQ(td.mTextures.size(), size_t(c.columns * c.rows));
  }
}

TEST_F(TextureSizes, EdgePiecesOfAnEightHundredBySixHundredImage) {
  MemoryImage image;
  image.mWidth = 800;
  image.mHeight = 600;
  TextureData td;
  td.PlanPieces(&image);
  // Pieces are stored row by row, and this image has 4 columns, so piece (1, 9) is entry 37.
  auto piece = [&](int c, int r) { return td.mTextures[size_t(r) * 4 + size_t(c)]; };
  EXPECT_EQ(piece(0, 0).mWidth, 256);
  EXPECT_EQ(piece(0, 0).mHeight, 64);
  // Three full columns cover 768 of the 800 pixels and leave 32. Nine full rows cover 576 of 600,
  // and the remaining 24 are rounded up to 32.
  EXPECT_EQ(piece(3, 0).mWidth, 32);  // last column
  EXPECT_EQ(piece(3, 0).mHeight, 64);
  EXPECT_EQ(piece(1, 9).mWidth, 256);  // last row
  EXPECT_EQ(piece(1, 9).mHeight, 32);
  EXPECT_EQ(piece(3, 9).mWidth, 32);  // corner
  EXPECT_EQ(piece(3, 9).mHeight, 32);
  // A 1024 x 768 image: 1024 x 512 above 1024 x 256.
  MemoryImage tall;
  tall.mWidth = 1024;
  tall.mHeight = 768;
  TextureData t2;
  t2.PlanPieces(&tall);
  ASSERT_EQ(t2.mTextures.size(), 2u);
  EXPECT_EQ(t2.mTextures[0].mHeight, 512);
  EXPECT_EQ(t2.mTextures[1].mHeight, 256);
  EXPECT_EQ(t2.mTextures[1].mWidth, 1024);
}

TEST_F(TextureSizes, PieceUnderAPoint) {
  MemoryImage image;
  image.mWidth = 800;
  image.mHeight = 600;
  TextureData td;
  td.PlanPieces(&image);
  int w = 100, h = 100;
  float u1, v1, u2, v2;
  // Point (300, 70) lies in column 1, row 1, at 44, 6 inside the piece. The width of 100 fits, as
  // 44 + 100 = 144 stays below 256, but the height is cut to 64 - 6 = 58, which brings v2 to
  // exactly 1.
  td.GetPieceTexture(300, 70, w, h, u1, v1, u2, v2);
  EXPECT_EQ(w, 100);
  EXPECT_EQ(h, 58);
  EXPECT_FLOAT_EQ(u1, 44.0f / 256);
  EXPECT_FLOAT_EQ(u2, 144.0f / 256);
  EXPECT_FLOAT_EQ(v1, 6.0f / 64);
  EXPECT_FLOAT_EQ(v2, 1.0f);
  // A point outside the grid gives no piece and nothing to draw.
  int w3 = 10, h3 = 10;
  // Dividing 900 by 256 still gives column 3, but that piece is 32 wide and the point would lie
  // 132 into it.
  EXPECT_EQ(td.GetPieceTexture(900, 10, w3, h3, u1, v1, u2, v2), nullptr);
  EXPECT_EQ(w3, 0);
}

TEST(TexelConversions, ToAndFromSixteenBits) {
  // Each channel keeps its top bits: 80, FF, 80, 40 become 8, F, 8, 4. In 5-6-5 the alpha is
  // dropped and the rest become 31, 32 and 8.
  EXPECT_EQ(ToA4R4G4B4(0x80FF8040u), 0x8F84);
  EXPECT_EQ(ToR5G6B5(0x80FF8040u), 0xFC08);
  EXPECT_EQ(FromA4R4G4B4(0x8F0A), 0x80F000A0u);
  // Going back, the lost low bits are filled with zeros, not repeated, so full white returns as
  // F8, FC, F8; the alpha is always FF.
  EXPECT_EQ(FromR5G6B5(0xFFFF), 0xFFF8FCF8u);
  EXPECT_EQ(FromR5G6B5(0x0000), 0xFF000000u);
}

TEST(TextureLimitsDefaults, BeforeAnyDevice) {
  // This test does not use the fixture, so it resets the shared limits itself. Minimum and maximum
  // width are then both 64.
  ResetTextureLimits();
  const TextureLimits& l = GetTextureLimits();
  EXPECT_EQ(l.minWidth, 64);
  EXPECT_EQ(l.maxWidth, 64);
  EXPECT_EQ(l.maxAspectRatio, 1);
}

}  // namespace
