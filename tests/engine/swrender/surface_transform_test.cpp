// Matrix blits, textured triangles and coverage fills on surface images of every format, and
// the palette form. Expected surface pixels are worked out by hand from the formats' packing and
// the coverage blend d = ((d & m) * (256 - t) + (col & m) * t) >> 8 & m per channel mask m.
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "SurfaceTestDisplay.h"
#include "engine/base/Matrix3.h"
#include "engine/gfx/Graphics.h"
#include "engine/gfx/TriVertex.h"
#include "engine/swrender/CoverageSpans.h"
#include "engine/gfx/SWDrawTable.h"

using namespace Nimb;
using platform::SurfaceFormat;
using swtest::SurfacePixel;
using swtest::TestDisplay;

namespace {

struct FormatCase {
  SurfaceFormat format;
  uint32_t fill;      // raw surface value before drawing
  uint32_t expected;  // (255, 128, 64) drawn opaque
};

const FormatCase kFormats[] = {
    {SurfaceFormat::RGB565, 0x1234, 0xFC08},
    {SurfaceFormat::RGB555, 0x1234, 0x7E08},
    // Both 32-bit layouts take the 888 fillers, which write the top byte as 0xFF.
    {SurfaceFormat::XRGB8888, 0x00123456, 0xFFFF8040},
    {SurfaceFormat::ARGB8888, 0x80123456, 0xFFFF8040},
};

void SolidSource(MemoryImage& src, int w, int h, uint32_t argb) {
  const std::vector<uint32_t> px(size_t(w) * size_t(h), argb);
  src.SetBits(px.data(), w, h, true);
}

// Makes linked show the region of shared, as a picture packed into a shared texture does.
void Link(MemoryImage& linked, Image* shared, const Rect& region) {
  linked.mTextureLink = shared;
  linked.mLinkRect = region;
  linked.mWidth = region.width, linked.mHeight = region.height;
}

// The raw surface as bytes.
std::vector<uint8_t> SurfaceBytes(const DDImage& image) {
  const platform::DDSurface* s = image.mSurface;
  return std::vector<uint8_t>(s->Pixels(), s->Pixels() + size_t(s->Pitch()) * size_t(s->Height()));
}

class SurfaceTransform : public ::testing::Test {
 protected:
  void SetUp() override { InitSWDrawTable(); }
};

}  // namespace

// A 4 x 4 source drawn through the identity matrix centred on (5, 5) covers pixels 3 to 6 in
// both directions; the surface gets the source colour in its own format and nothing else changes.
TEST_F(SurfaceTransform, MatrixBlitDrawsInEveryFormat) {
  for (const FormatCase& c : kFormats) {
    TestDisplay display(c.format);
    DDImage image(&display);
    swtest::MakeSurfaceImage(image, 10, 10, c.fill);
    MemoryImage src;
    SolidSource(src, 4, 4, 0xFFFF8040);
    image.BltMatrix(&src, 5, 5, Matrix3(), Rect(0, 0, 10, 10), Color(255, 255, 255, 255), 0, Rect(0, 0, 4, 4),
                    false);
    for (int y = 0; y < 10; ++y)
      for (int x = 0; x < 10; ++x) {
        const bool inside = x >= 3 && x <= 6 && y >= 3 && y <= 6;
        EXPECT_EQ(SurfacePixel(image, x, y), inside ? c.expected : c.fill) << int(c.format) << " " << x << "," << y;
      }
    EXPECT_EQ(image.mSurface->LockCount(), 0);
    EXPECT_EQ(image.mBits, nullptr);  // the surface holds the only current picture
    EXPECT_TRUE(src.mDrawn);
  }
}

// An image with translucent pixels has no surface to hold them: it draws into its memory pixels
// (the 32-bit filler block that keeps alpha).
TEST_F(SurfaceTransform, TranslucentImagesDrawInMemory) {
  TestDisplay display(SurfaceFormat::RGB565);
  DDImage image(&display);
  const std::vector<uint32_t> translucent(64, 0x80000000);
  image.SetBits(translucent.data(), 8, 8, true);
  MemoryImage src;
  SolidSource(src, 4, 4, 0xFFFF8040);
  image.BltMatrix(&src, 4, 4, Matrix3(), Rect(0, 0, 8, 8), Color(255, 255, 255, 255), 0, Rect(0, 0, 4, 4), false);
  EXPECT_EQ(image.mSurface, nullptr);
  const uint32_t* bits = image.GetBits();
  ASSERT_NE(bits, nullptr);
  EXPECT_EQ(bits[3 * 8 + 3], 0xFFFF8040u);
  EXPECT_EQ(bits[0], 0x80000000u);
}

// The software rasterizer draws the normal mode only: the surface is still locked and unlocked.
TEST_F(SurfaceTransform, MatrixBlitInOtherModesChangesNothing) {
  TestDisplay display(SurfaceFormat::RGB565);
  DDImage image(&display);
  swtest::MakeSurfaceImage(image, 8, 8, 0x1234);
  MemoryImage src;
  SolidSource(src, 4, 4, 0xFFFFFFFF);
  const std::vector<uint8_t> before = SurfaceBytes(image);
  const int locks = image.mSurface->TimesLocked();
  for (int mode : {1, 2})
    image.BltMatrix(&src, 4, 4, Matrix3(), Rect(0, 0, 8, 8), Color(255, 255, 255, 255), mode, Rect(0, 0, 4, 4), false);
  EXPECT_EQ(SurfaceBytes(image), before);
  EXPECT_EQ(image.mSurface->TimesLocked(), locks + 2);
  EXPECT_EQ(image.mSurface->LockCount(), 0);
}

// A surface the rasterizer has no fillers for (here 24-bit) is left alone: it would otherwise be
// written 32 bits a pixel past the ends of its rows.
TEST_F(SurfaceTransform, OtherLayoutsAreNotWritten) {
  TestDisplay display(SurfaceFormat::RGB888);
  DDImage image(&display);
  platform::DDSurface* surface = platform::CreateDDSurface(6, 6, SurfaceFormat::RGB888, platform::kCapsSystemMemory);
  ASSERT_NE(surface, nullptr);
  image.SetSurface(surface);
  surface->Release();
  uint8_t* bytes = const_cast<uint8_t*>(image.mSurface->Pixels());
  for (int i = 0; i < image.mSurface->Pitch() * 6; ++i) bytes[i] = uint8_t(i * 7 + 1);
  const std::vector<uint8_t> before = SurfaceBytes(image);
  MemoryImage src;
  SolidSource(src, 6, 6, 0xFFFFFFFF);
  image.BltMatrix(&src, 3, 3, Matrix3(), Rect(0, 0, 6, 6), Color(255, 255, 255, 255), 0, Rect(0, 0, 6, 6), false);
  TriVertex tri[1][3];
  tri[0][1].x = 6, tri[0][2].y = 6;
  tri[0][0].color = tri[0][1].color = tri[0][2].color = 0xFFFFFFFF;
  image.BltTrianglesTex(nullptr, tri, 1, Rect(0, 0, 6, 6), Color(255, 255, 255, 255), 0, 0, 0, false);
  EXPECT_EQ(SurfaceBytes(image), before);
  EXPECT_EQ(image.mSurface->LockCount(), 0);
}

TEST(TextureLink, FactorsOfALinkedImage) {
  MemoryImage shared;
  shared.Create(256, 128);
  MemoryImage linked;
  Link(linked, &shared, Rect(64, 32, 32, 16));
  TextureLinkFactors f;
  EXPECT_EQ(MapTextureLink(&linked, f), &shared);
  EXPECT_FLOAT_EQ(f.offsetU, 0.25f);
  EXPECT_FLOAT_EQ(f.offsetV, 0.25f);
  EXPECT_FLOAT_EQ(f.scaleU, 0.125f);
  EXPECT_FLOAT_EQ(f.scaleV, 0.125f);
  EXPECT_EQ(MapTextureLink(&shared, f), &shared);
  EXPECT_EQ(f.offsetU, 0.0f);
  EXPECT_EQ(f.scaleV, 1.0f);
  EXPECT_EQ(MapTextureLink(nullptr, f), nullptr);
}

// A triangle textured with a linked image samples its region of the shared image; the shared
// image is marked drawn from and the drawing context's linked second texture becomes its
// shared image.
TEST_F(SurfaceTransform, TrianglesSampleTheLinkedRegion) {
  for (SurfaceFormat format : {SurfaceFormat::RGB565, SurfaceFormat::RGB555, SurfaceFormat::XRGB8888}) {
    TestDisplay display(format);
    DDImage image(&display);
    swtest::MakeSurfaceImage(image, 10, 10, 0);
    std::vector<uint32_t> texels(256 * 128, 0xFF0000FF);
    for (int y = 32; y < 48; ++y)
      for (int x = 64; x < 96; ++x) texels[size_t(y) * 256 + x] = 0xFFFF0000;
    MemoryImage shared;
    shared.SetBits(texels.data(), 256, 128, true);
    MemoryImage linked;
    Link(linked, &shared, Rect(64, 32, 32, 16));
    MemoryImage sharedMask, mask;
    sharedMask.Create(64, 64);
    Link(mask, &sharedMask, Rect(0, 0, 8, 8));
    Graphics g(&image);
    g.SetTexture1Image(&mask);

    TriVertex tri[1][3];
    tri[0][1].x = 8, tri[0][1].tu = 1;
    tri[0][2].y = 8, tri[0][2].tv = 1;
    image.BltTrianglesTex(&linked, tri, 1, Rect(0, 0, 10, 10), Color(255, 255, 255, 255), 0, 0, 0, false);
    const uint32_t red = format == SurfaceFormat::RGB565 ? 0xF800 : format == SurfaceFormat::RGB555 ? 0x7C00
                                                                                                    : 0xFFFF0000;
    // (0, 0) .. (7, 0) along the top, (0, 7) at the left; (8, 0) and (9, 9) lie outside.
    EXPECT_EQ(SurfacePixel(image, 0, 0), red);
    EXPECT_EQ(SurfacePixel(image, 7, 0), red);
    EXPECT_EQ(SurfacePixel(image, 0, 7), red);
    EXPECT_EQ(SurfacePixel(image, 8, 0), 0u);
    EXPECT_EQ(SurfacePixel(image, 9, 9), 0u);
    EXPECT_TRUE(shared.mDrawn);
    EXPECT_EQ(g.GetTexture1Image(), &sharedMask);
    image.SetDrawGraphics(nullptr);
  }
}

// In software the 3-D triangle draw draws nothing, but resolves the second texture all the same.
TEST_F(SurfaceTransform, ModelTrianglesDrawNothingInSoftware) {
  TestDisplay display(SurfaceFormat::RGB565);
  DDImage image(&display);
  swtest::MakeSurfaceImage(image, 8, 8, 0x1234);
  const std::vector<uint8_t> before = SurfaceBytes(image);
  MemoryImage sharedMask, mask;
  sharedMask.Create(16, 16);
  Link(mask, &sharedMask, Rect(0, 0, 4, 4));
  Graphics g(&image);
  g.SetTexture1Image(&mask);
  TriVertex tri[1][3];
  tri[0][1].x = 8, tri[0][2].y = 8;
  tri[0][0].color = tri[0][1].color = tri[0][2].color = 0xFFFFFFFF;
  image.BltTrianglesTex3D(nullptr, tri, 1, Rect(0, 0, 8, 8), Color(255, 255, 255, 255), 0, 0, 0, false);
  EXPECT_EQ(SurfaceBytes(image), before);
  EXPECT_EQ(g.GetTexture1Image(), &sharedMask);
  image.SetDrawGraphics(nullptr);
}

// Vertex colours on a 16-bit surface: the Gouraud filler of the surface's block.
TEST_F(SurfaceTransform, UntexturedTrianglesWithVertexColours) {
  TestDisplay display(SurfaceFormat::RGB555);
  DDImage image(&display);
  swtest::MakeSurfaceImage(image, 6, 6, 0x7FFF);
  TriVertex tri[1][3];
  tri[0][1].x = 4, tri[0][2].y = 4;
  for (TriVertex& v : tri[0]) v.color = 0x80FFFFFF;  // white of alpha 128
  image.BltTrianglesTex(nullptr, tri, 1, Rect(0, 0, 6, 6), Color(255, 255, 255, 255), 0, 0, 0, false);
  EXPECT_EQ(SurfacePixel(image, 0, 0), 0x77BDu);
  EXPECT_EQ(SurfacePixel(image, 5, 5), 0x7FFFu);
}

namespace {

struct CoverageCase {
  const char* what;
  SurfaceFormat format;
  uint32_t dest;
  Color color;
  uint8_t coverage;
  uint32_t expected;
};

}  // namespace

TEST(SurfaceCoverage, BlendsByCoverageAndAlpha) {
  const Color black(0, 0, 0, 255), white(255, 255, 255, 255);
  const CoverageCase cases[] = {
      // t = 255: the destination keeps 1/256, which a 5- or 8-bit field truncates to 0.
      {"full coverage, black over white", SurfaceFormat::RGB565, 0xFFFF, black, 255, 0x0000},
      {"full coverage, black over white", SurfaceFormat::XRGB8888, 0x00FFFFFF, black, 255, 0x00000000},
      // t = 0: unchanged.
      {"coverage 0", SurfaceFormat::RGB565, 0xFFFF, black, 0, 0xFFFF},
      {"coverage 0", SurfaceFormat::XRGB8888, 0x00123456, black, 0, 0x00123456},
      // t = (129 * 255) >> 8 = 128: each field halved.
      {"coverage 128, black over white", SurfaceFormat::RGB565, 0xFFFF, black, 128, 0x7BEF},
      {"coverage 128, black over white", SurfaceFormat::RGB555, 0x7FFF, black, 128, 0x3DEF},
      {"coverage 128, black over white", SurfaceFormat::XRGB8888, 0x00FFFFFF, black, 128, 0x007F7F7F},
      // White is first scaled into the fields (30, 62, 30), then weighted by 255/256: (29, 61, 29).
      {"full coverage, white over black", SurfaceFormat::RGB565, 0x0000, white, 255, 0xEFBD},
      {"full coverage, white over black", SurfaceFormat::XRGB8888, 0x00000000, white, 255, 0x00FDFDFD},
      // Colour alpha 0: t = 0 whatever the coverage.
      {"colour alpha 0", SurfaceFormat::RGB565, 0xFFFF, Color(0, 0, 0, 0), 255, 0xFFFF},
      // A surface alpha byte is kept.
      {"alpha byte kept", SurfaceFormat::ARGB8888, 0x80FFFFFF, black, 255, 0x80000000},
  };
  for (const CoverageCase& c : cases) {
    for (int mode : {0, 1}) {
      TestDisplay display(c.format);
      DDImage image(&display);
      swtest::MakeSurfaceImage(image, 4, 2, c.dest);
      const uint8_t coverage[4] = {c.coverage, c.coverage, c.coverage, c.coverage};
      Span span;
      span.y = 1, span.x = 1, span.width = 2;
      image.FillScanLinesWithCoverage(&span, 1, c.color, mode, coverage, 0, 1, 4, 1);
      EXPECT_EQ(SurfacePixel(image, 1, 1), c.expected) << c.what << " mode " << mode;
      EXPECT_EQ(SurfacePixel(image, 2, 1), c.expected) << c.what;
      EXPECT_EQ(SurfacePixel(image, 0, 1), c.dest) << c.what;
      EXPECT_EQ(SurfacePixel(image, 3, 1), c.dest) << c.what;
      EXPECT_EQ(SurfacePixel(image, 1, 0), c.dest) << c.what;
      EXPECT_EQ(image.mSurface->LockCount(), 0);
    }
  }
}

// Spans reaching past the image are cut to it; the coverage byte of each pixel that remains is
// still the one at its own position.
TEST(SurfaceCoverage, SpansAreCutToTheImage) {
  TestDisplay display(SurfaceFormat::RGB565);
  DDImage image(&display);
  swtest::MakeSurfaceImage(image, 4, 3, 0xFFFF);
  // Coverage rows 0 to 2 over columns -3 .. 6 (coverage left -3).
  uint8_t coverage[3][10] = {};
  coverage[1][3] = 255;  // column 0
  coverage[1][4] = 128;  // column 1
  coverage[1][6] = 255;  // column 3
  const Span spans[] = {{1, -3, 10}, {-1, 0, 4}, {3, 0, 4}, {2, 4, 5}, {2, -7, 7}};
  const Span copy[5] = {spans[0], spans[1], spans[2], spans[3], spans[4]};
  image.FillScanLinesWithCoverage(spans, 5, Color(0, 0, 0, 255), 0, &coverage[0][0], -3, 0, 10, 3);
  EXPECT_EQ(SurfacePixel(image, 0, 1), 0x0000u);
  EXPECT_EQ(SurfacePixel(image, 1, 1), 0x7BEFu);
  EXPECT_EQ(SurfacePixel(image, 2, 1), 0xFFFFu);
  EXPECT_EQ(SurfacePixel(image, 3, 1), 0x0000u);
  for (int x = 0; x < 4; ++x) {
    EXPECT_EQ(SurfacePixel(image, x, 0), 0xFFFFu);
    EXPECT_EQ(SurfacePixel(image, x, 2), 0xFFFFu);
  }
  EXPECT_EQ(0, std::memcmp(spans, copy, sizeof copy));
}

TEST(SurfaceCoverage, SpanBoundsAndLimits) {
  const Span spans[] = {{5, 10, 4}, {6, 8, 3}};
  std::vector<Span> out;
  Rect box;
  ASSERT_TRUE(ClipSpans(spans, 2, Rect(0, 0, 100, 100), out, box));
  EXPECT_EQ(box, Rect(8, 5, 6, 2));  // a 6 x 2 picture at (8, 5)
  ASSERT_EQ(out.size(), 2u);
  EXPECT_EQ(out[0].x, 10);
  EXPECT_EQ(out[1].width, 3);

  struct Case {
    Span span;
    bool kept;
    int x, width;
  };
  // Bounds (0, 0) to (12, 6), right and bottom exclusive.
  const Case cases[] = {
      {{0, 8, 4}, true, 8, 4},     // ends exactly at the right edge
      {{0, 8, 5}, true, 8, 4},     // one past it
      {{0, 8, 3}, true, 8, 3},     // one short of it
      {{0, 12, 1}, false, 0, 0},   // starts at the right edge
      {{0, 11, 1}, true, 11, 1},   // the last column
      {{0, -1, 2}, true, 0, 1},    // one column before the left edge
      {{0, -1, 1}, false, 0, 0},   // ends at the left edge
      {{5, 0, 1}, true, 0, 1},     // the last row
      {{6, 0, 1}, false, 0, 0},    // one past it
      {{-1, 0, 1}, false, 0, 0},   // one row above
      {{0, 3, 0}, false, 0, 0},    // empty
      {{0, 3, -2}, false, 0, 0},   // negative width
      {{0, 2147483000, 2000}, false, 0, 0},
  };
  for (const Case& c : cases) {
    const bool kept = ClipSpans(&c.span, 1, Rect(0, 0, 12, 6), out, box);
    EXPECT_EQ(kept, c.kept) << c.span.y << " " << c.span.x << " " << c.span.width;
    if (kept && c.kept) {
      EXPECT_EQ(out[0].x, c.x);
      EXPECT_EQ(out[0].width, c.width);
      EXPECT_EQ(box, Rect(c.x, c.span.y, c.width, 1));
    }
  }
}

namespace {

// A screen that records the blit its coverage fill ends with, and the picture it was handed.
class RecordingScreen : public DDImage {
 public:
  using DDImage::DDImage;
  void Blt(Image* src, int x, int y, const Rect& srcRect, const Color& color, int drawMode) override {
    ++calls;
    at = Rect(x, y, src->mWidth, src->mHeight);
    part = srcRect;
    white = color == Color(255, 255, 255, 255);
    mode = drawMode;
    const uint32_t* bits = static_cast<MemoryImage*>(src)->GetBits();
    picture.assign(bits, bits + size_t(src->mWidth) * size_t(src->mHeight));
  }
  int calls = 0;
  Rect at, part;
  bool white = false;
  int mode = -1;
  std::vector<uint32_t> picture;
};

}  // namespace

// The screen in 3-D mode draws coverage into a temporary picture the size of the spans' bounding
// box and blits it there; the picture gets moved copies of the spans, and the caller's spans
// are left as they were.
TEST(SurfaceCoverage, ThreeDRouteDrawsThroughAPicture) {
  TestDisplay display(SurfaceFormat::XRGB8888);
  RecordingScreen screen(&display);
  screen.Create(20, 20);
  display.Switch(true, &screen);
  const Span spans[] = {{5, 10, 4}, {6, 8, 3}};
  const Span copy[2] = {spans[0], spans[1]};
  std::vector<uint8_t> coverage(20 * 20, 255);
  screen.FillScanLinesWithCoverage(spans, 2, Color(255, 0, 0, 255), 1, coverage.data(), 0, 0, 20, 20);
  EXPECT_EQ(0, std::memcmp(spans, copy, sizeof copy));
  ASSERT_EQ(screen.calls, 1);
  EXPECT_EQ(screen.at, Rect(8, 5, 6, 2));  // a 6 x 2 picture at (8, 5)
  EXPECT_EQ(screen.part, Rect(0, 0, 6, 2));
  EXPECT_TRUE(screen.white);
  EXPECT_EQ(screen.mode, 1);
  ASSERT_EQ(screen.picture.size(), 12u);
  // Row 0 holds the first span at columns 2 to 5, row 1 the second at columns 0 to 2.
  for (int x = 0; x < 6; ++x) {
    EXPECT_EQ(screen.picture[size_t(x)] != 0, x >= 2) << x;
    EXPECT_EQ(screen.picture[size_t(6 + x)] != 0, x <= 2) << x;
  }
  // No span: no picture.
  screen.FillScanLinesWithCoverage(spans, 0, Color(255, 0, 0, 255), 0, coverage.data(), 0, 0, 20, 20);
  EXPECT_EQ(screen.calls, 1);
  display.Switch(true, nullptr);
}

TEST(SurfacePalette, PalettisingDropsTheSurfaceAndFailingKeepsIt) {
  TestDisplay display(SurfaceFormat::RGB565);
  {
    DDImage image(&display);
    std::vector<uint32_t> two(16, 0xFFFF0000);
    two[3] = 0xFF0000FF;
    image.SetBits(two.data(), 4, 4, true);
    ASSERT_TRUE(image.GenerateDDSurface());
    EXPECT_TRUE(image.Palletize());
    EXPECT_EQ(image.mSurface, nullptr);
    const uint32_t* bits = image.GetBits();
    ASSERT_NE(bits, nullptr);
    EXPECT_EQ(bits[3], 0xFF0000FFu);
    EXPECT_EQ(bits[0], 0xFFFF0000u);
  }
  {
    DDImage image(&display);
    std::vector<uint32_t> many(300);
    for (size_t i = 0; i < many.size(); ++i) many[i] = 0xFF000000u | uint32_t(i * 8);
    image.SetBits(many.data(), 30, 10, true);
    ASSERT_TRUE(image.GenerateDDSurface());
    platform::DDSurface* surface = image.mSurface;
    EXPECT_FALSE(image.Palletize());
    EXPECT_EQ(image.mSurface, surface);
  }
}
