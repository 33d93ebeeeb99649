// The memory image's matrix and textured-triangle blits, drawn through the triangle rasterizer.
#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <vector>

#include "engine/base/Matrix3.h"
#include "engine/gfx/MemoryImage.h"
#include "engine/gfx/SWDrawTable.h"
#include "engine/gfx/SWDrawTypes.h"

namespace test_swtri_memoryimage {

namespace {

using Nimb::Color;
using Nimb::MemoryImage;
using Nimb::Rect;
using Nimb::TriVertex;

constexpr Color kWhite(255, 255, 255, 255);

std::unique_ptr<MemoryImage> Filled(int w, int h, uint32_t fill) {
  auto image = std::make_unique<MemoryImage>();
  std::vector<uint32_t> pixels(size_t(w) * h, fill);
  image->SetBits(pixels.data(), w, h, true);
  return image;
}

// Texel (x, y) of a w x h opaque source: a value that tells it apart.
uint32_t Mark(int x, int y) { return 0xFF000000u | uint32_t(x + 1) << 16 | uint32_t(y + 1) << 8 | 0x5A; }

std::unique_ptr<MemoryImage> Marked(int w, int h) {
  auto image = std::make_unique<MemoryImage>();
  std::vector<uint32_t> pixels(size_t(w) * h);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) pixels[size_t(y) * w + x] = Mark(x, y);
  image->SetBits(pixels.data(), w, h, true);
  return image;
}

uint32_t Pixel(MemoryImage& image, int x, int y) { return image.GetBits()[size_t(y) * image.mWidth + x]; }

class SWTriMemoryImage : public ::testing::Test {
 protected:
  void SetUp() override { Nimb::InitSWDrawTable(); }
};

// The identity matrix puts the source rectangle's centre on (x, y): a 4 x 4 source at (4, 4)
// covers the quad (1.5, 1.5)-(5.5, 5.5), whose sample points are the pixels 2 to 5.
TEST_F(SWTriMemoryImage, IdentityMatrixCopiesTheSourceCentredOnThePosition) {
  auto src = Marked(4, 4);
  auto dest = Filled(8, 8, 0xFF000000);
  dest->BltMatrix(src.get(), 4, 4, Nimb::Matrix3(), Rect(0, 0, 8, 8), kWhite, 0, Rect(0, 0, 4, 4), false);
  for (int y = 0; y < 8; ++y)
    for (int x = 0; x < 8; ++x) {
      const bool inside = x >= 2 && x <= 5 && y >= 2 && y <= 5;
      EXPECT_EQ(Pixel(*dest, x, y), inside ? Mark(x - 2, y - 2) : 0xFF000000u) << x << "," << y;
    }
}

// A quarter turn: the corner (px, py) goes to (-py, px). A 4 x 2 source at (4, 4) covers the
// columns 3 and 4 and the rows 2 to 5; pixel (3, y) shows texel (y - 2, 1), pixel (4, y) texel (y - 2, 0).
TEST_F(SWTriMemoryImage, QuarterTurnMatrix) {
  auto src = Marked(4, 2);
  auto dest = Filled(8, 8, 0xFF000000);
  Nimb::Matrix3 turn;
  turn.m[0] = 0, turn.m[1] = -1, turn.m[3] = 1, turn.m[4] = 0;
  dest->BltMatrix(src.get(), 4, 4, turn, Rect(0, 0, 8, 8), kWhite, 0, Rect(0, 0, 4, 2), false);
  for (int y = 0; y < 8; ++y)
    for (int x = 0; x < 8; ++x) {
      uint32_t expected = 0xFF000000u;
      if (y >= 2 && y <= 5 && x == 3) expected = Mark(y - 2, 1);
      if (y >= 2 && y <= 5 && x == 4) expected = Mark(y - 2, 0);
      EXPECT_EQ(Pixel(*dest, x, y), expected) << x << "," << y;
    }
}

TEST_F(SWTriMemoryImage, OtherDrawModesDrawNothingButStillMarkTheBitsChanged) {
  auto src = Marked(4, 4);
  auto dest = Filled(8, 8, 0xFF000000);
  const int changes = dest->mChangeCount;
  dest->BltMatrix(src.get(), 4, 4, Nimb::Matrix3(), Rect(0, 0, 8, 8), kWhite, 1, Rect(0, 0, 4, 4), false);
  TriVertex tri[1][3];
  tri[0][1].x = 8, tri[0][2].y = 8, tri[0][1].tu = 1, tri[0][2].tv = 1;
  dest->BltTrianglesTex(src.get(), tri, 1, Rect(0, 0, 8, 8), kWhite, 1, 0, 0, false);
  for (int i = 0; i < 64; ++i) EXPECT_EQ(dest->GetBits()[i], 0xFF000000u);
  EXPECT_EQ(dest->mChangeCount, changes + 2);
}

// A source linked into a shared texture draws from the texture, its rectangle moved by the link.
TEST_F(SWTriMemoryImage, LinkedSourceDrawsFromItsTexture) {
  auto sheet = Marked(8, 4);
  MemoryImage cel;
  cel.link_to_texture(sheet.get(), Rect(4, 2, 2, 2));
  auto dest = Filled(4, 4, 0xFF000000);
  dest->BltMatrix(&cel, 2, 2, Nimb::Matrix3(), Rect(0, 0, 4, 4), kWhite, 0, Rect(0, 0, 2, 2), false);
  EXPECT_EQ(Pixel(*dest, 1, 1), Mark(4, 2));
  EXPECT_EQ(Pixel(*dest, 2, 2), Mark(5, 3));
  EXPECT_EQ(Pixel(*dest, 0, 0), 0xFF000000u);
}

// A destination declared opaque draws as a surface without alpha (0x888), any other as 0x8888.
TEST_F(SWTriMemoryImage, DestinationDeclaredOpaqueDrawsWithoutAlpha) {
  auto src = Filled(2, 2, 0x80FFFFFF);
  auto withAlpha = Filled(2, 2, 0x00000000);
  auto opaque = Filled(2, 2, 0x00000000);
  opaque->SetImageMode(false, false);
  EXPECT_EQ(opaque->SWFormatCode(), Nimb::kSWFormat888);
  EXPECT_EQ(withAlpha->SWFormatCode(), Nimb::kSWFormat8888);
  for (MemoryImage* dest : {withAlpha.get(), opaque.get()})
    dest->BltMatrix(src.get(), 1, 1, Nimb::Matrix3(), Rect(0, 0, 2, 2), kWhite, 0, Rect(0, 0, 2, 2), false);
  EXPECT_EQ(Pixel(*withAlpha, 0, 0), 0x7FFEFEFEu);
  EXPECT_EQ(Pixel(*opaque, 0, 0), 0xFF7F7F7Fu);
}

// Vertex colours are on for a triangle when any of its colour words is not 0.
TEST_F(SWTriMemoryImage, TriangleColourWordsSwitchVertexColours) {
  auto src = Filled(2, 2, 0xFFFFFFFF);
  auto dest = Filled(8, 8, 0xFF000000);
  TriVertex tri[2][3];
  for (auto& t : tri) {
    t[1].x = 8, t[1].tu = 1;
    t[2].y = 8, t[2].tv = 1;
  }
  tri[1][0].color = tri[1][1].color = tri[1][2].color = 0;
  dest->BltTrianglesTex(src.get(), tri, 1, Rect(0, 0, 8, 8), kWhite, 0, 0, 0, false);
  EXPECT_EQ(Pixel(*dest, 1, 1), 0xFFFFFFFFu);
  // Colour words of opaque dark red: the white texel becomes (255*128>>8, 0, 0) at pixel alpha 254.
  tri[0][0].color = tri[0][1].color = tri[0][2].color = 0xFF800000;
  dest->BltTrianglesTex(src.get(), tri, 1, Rect(0, 0, 8, 8), kWhite, 0, 0, 0, false);
  EXPECT_EQ(Pixel(*dest, 1, 1), 0xFF7F0000u);
  // Translated by (4, 0): pixel (1, 1) keeps its colour, pixel (5, 1) is drawn.
  auto moved = Filled(8, 8, 0xFF000000);
  moved->BltTrianglesTex(src.get(), tri + 1, 1, Rect(0, 0, 8, 8), kWhite, 0, 4, 0, false);
  EXPECT_EQ(Pixel(*moved, 1, 1), 0xFF000000u);
  EXPECT_EQ(Pixel(*moved, 5, 1), 0xFFFFFFFFu);
}

// A texture 2 texels wide linked at column 4 of an 8-wide sheet: u runs over 0.5 .. 0.75 of the sheet.
TEST_F(SWTriMemoryImage, LinkedTextureCoordinatesMapIntoTheSheet) {
  auto sheet = Marked(8, 2);
  MemoryImage cel;
  cel.link_to_texture(sheet.get(), Rect(4, 0, 2, 2));
  // The clip's last column and row are never drawn, so the picture is one pixel larger.
  auto dest = Filled(3, 3, 0xFF000000);
  TriVertex quad[2][3];
  const float xs[4] = {-0.5f, 1.5f, -0.5f, 1.5f}, ys[4] = {-0.5f, -0.5f, 1.5f, 1.5f};
  const int corners[2][3] = {{0, 1, 2}, {1, 3, 2}};
  for (int t = 0; t < 2; ++t)
    for (int k = 0; k < 3; ++k) {
      const int c = corners[t][k];
      quad[t][k].x = xs[c], quad[t][k].y = ys[c];
      quad[t][k].tu = c & 1 ? 1.0f : 0.0f, quad[t][k].tv = c & 2 ? 1.0f : 0.0f;
    }
  dest->BltTrianglesTex(&cel, quad, 2, Rect(0, 0, 3, 3), kWhite, 0, 0, 0, false);
  EXPECT_EQ(Pixel(*dest, 0, 0), Mark(4, 0));
  EXPECT_EQ(Pixel(*dest, 1, 0), Mark(5, 0));
  EXPECT_EQ(Pixel(*dest, 0, 1), Mark(4, 1));
  EXPECT_EQ(Pixel(*dest, 1, 1), Mark(5, 1));
}

// The helpers draw into any 32-bit destination given by its memory, as a display surface's.
TEST_F(SWTriMemoryImage, HelpersDrawIntoAnExternalSurface) {
  auto src = Filled(2, 2, 0x80FFFFFF);
  std::vector<uint32_t> surface(6 * 4, 0x00000000);  // 4 x 4 pixels, rows of 6
  Nimb::SWSurface dest;
  dest.pixels = surface.data();
  dest.pitch = 6 * 4;
  dest.width = 4;
  dest.height = 4;
  dest.format = Nimb::kSWFormat888;
  MemoryImage any;
  any.DrawMatrixQuad(src.get(), 2, 2, Nimb::Matrix3(), Rect(0, 0, 4, 4), kWhite, 0, Rect(0, 0, 2, 2), dest, false);
  // The quad (0.5, 0.5)-(2.5, 2.5) covers pixels 1 and 2; alpha 128 white over black: 127.
  for (int y = 0; y < 4; ++y)
    for (int x = 0; x < 6; ++x) {
      const bool drawn = x >= 1 && x <= 2 && y >= 1 && y <= 2;
      EXPECT_EQ(surface[size_t(y) * 6 + x], drawn ? 0xFF7F7F7Fu : 0u) << x << "," << y;
    }
  TriVertex tri[1][3];
  tri[0][0].x = 0, tri[0][0].y = 0, tri[0][1].x = 3, tri[0][1].y = 0, tri[0][2].x = 0, tri[0][2].y = 1;
  for (auto& v : tri[0]) v.color = 0xFFFF0000;
  // Untextured with vertex colours; the clip reaching past the surface is narrowed to it.
  any.DrawTexturedTriangles(nullptr, tri, 1, Rect(0, 0, 9, 9), kWhite, 0, dest, 0, 0, false, 0, 0, 1, 1);
  EXPECT_EQ(surface[0], 0xFFFF0000u);
  EXPECT_EQ(surface[2], 0xFFFF0000u);
  EXPECT_EQ(surface[3], 0u);
  EXPECT_EQ(surface[6], 0u);
}

TEST_F(SWTriMemoryImage, SourceThatIsNotAMemoryImageDrawsNothing) {
  Nimb::Image plain;
  plain.mWidth = plain.mHeight = 4;
  auto dest = Filled(8, 8, 0xFF000000);
  dest->BltMatrix(&plain, 4, 4, Nimb::Matrix3(), Rect(0, 0, 8, 8), kWhite, 0, Rect(0, 0, 4, 4), false);
  for (int i = 0; i < 64; ++i) EXPECT_EQ(dest->GetBits()[i], 0xFF000000u);
}

}  // namespace

}  // namespace test_swtri_memoryimage
