// Shapes at the edges of the clip rectangle: the rasterizer covers every pixel of the clip that
// a shape overlaps but the clip's last column and row, and nothing outside it, in 32-bit and
// 16-bit destinations alike. A changed part of the screen is drawn again with the part as the
// clip, so the memory image's blits that feed the rasterizer repaint the whole part, as the
// plain blits drawn with it do.
#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/gfx/MemoryImage.h"
#include "engine/gfx/TriVertex.h"
#include "engine/gfx/SWDrawShape.h"
#include "tests/engine/swrender/SWTri16TestUtil.h"

namespace test_swtri_clip_edges {

namespace {

using namespace swtri_test;
using Nimb::Rect;
using Nimb::SWShapeVertex;

const Nimb::Color kWhite(255, 255, 255, 255);

SWShapeVertex P(float x, float y, float u = 0, float v = 0) {
  SWShapeVertex out;
  out.x = x, out.y = y, out.u = u, out.v = v, out.color = 0xFFFFFFFF;
  return out;
}

// The square from (x0, y0) to (x1, y1) as a strip.
std::vector<SWShapeVertex> Square(float x0, float y0, float x1, float y1) {
  return {P(x0, y0, 0, 0), P(x1, y0, 1, 0), P(x0, y1, 0, 1), P(x1, y1, 1, 1)};
}

struct Format {
  const char* name;
  int code;
  uint32_t white;  // opaque white as the format stores it
};

const Format kFormats[] = {
    {"888", Nimb::kSWFormat888, 0xFFFFFFFFu},
    {"565", Nimb::kSWFormat565, P565(31, 63, 31)},
    {"555", Nimb::kSWFormat555, P555(31, 31, 31)},
};

// Draws the strip in opaque white with the clip onto a 10 x 10 picture of 0 in the format and
// returns the picture, one value a pixel.
std::vector<uint32_t> Drawn(const std::vector<SWShapeVertex>& strip, const Rect& clip, const Format& format) {
  Nimb::InitSWDrawTable();
  Nimb::SWSurface s;
  s.width = s.height = 10;
  s.format = format.code;
  std::vector<uint32_t> out(100);
  if (format.code == Nimb::kSWFormat888) {
    Picture p(10, 10, 0);
    s.pixels = p.pixels.data(), s.pitch = p.pitch();
    Nimb::SWDrawShape(strip.data(), int(strip.size()), nullptr, kWhite, 0, clip, s, false, true);
    out.assign(p.pixels.begin(), p.pixels.end());
  } else {
    Picture16 p(10, 10, 0);
    s.pixels = p.pixels.data(), s.pitch = p.pitch();
    Nimb::SWDrawShape(strip.data(), int(strip.size()), nullptr, kWhite, 0, clip, s, false, true);
    out.assign(p.pixels.begin(), p.pixels.end());
  }
  return out;
}

// The clip (2, 3, 5, 4) holds the pixels x 2..6, y 3..6. The rasterizer's bounds are its last
// pixels, the lines x = 6 and y = 6, and its spans are half-open, so a shape reaches x 5 and
// y 5 at most: the clip's last column and row stay as they were. A pixel is covered when its
// top left corner lies inside the shape, or on its left or top side.
TEST(SWClipEdges, AShapeCoversTheClipsPixelsItOverlapsButTheLastColumnAndRow) {
  const Rect clip(2, 3, 5, 4);
  const struct Case {
    const char* what;
    std::vector<SWShapeVertex> strip;
    Rect covered;
  } cases[] = {
      {"wholly inside", Square(3, 4, 5, 6), Rect(3, 4, 2, 2)},
      {"over the whole clip", Square(0, 0, 10, 10), Rect(2, 3, 4, 3)},
      {"across the left edge", Square(0, 4, 5, 6), Rect(2, 4, 3, 2)},
      {"across the top edge", Square(3, 0, 5, 6), Rect(3, 3, 2, 3)},
      {"across the right edge", Square(3, 4, 9, 6), Rect(3, 4, 3, 2)},
      {"across the bottom edge", Square(3, 4, 5, 9), Rect(3, 4, 2, 2)},
      {"across the right edge between pixels", Square(3.5f, 4.5f, 7.5f, 7.5f), Rect(4, 5, 2, 1)},
      {"right side one short of the last column", Square(3, 4, 5, 6), Rect(3, 4, 2, 2)},
      {"right side on the last column", Square(3, 4, 6, 6), Rect(3, 4, 3, 2)},
      {"right side one past the last column", Square(3, 4, 7, 6), Rect(3, 4, 3, 2)},
      {"bottom side one short of the last row", Square(3, 4, 5, 5), Rect(3, 4, 2, 1)},
      {"bottom side on the last row", Square(3, 4, 5, 6), Rect(3, 4, 2, 2)},
      {"bottom side one past the last row", Square(3, 4, 5, 7), Rect(3, 4, 2, 2)},
      {"left side one short of the last column", Square(5, 4, 9, 6), Rect(5, 4, 1, 2)},
      {"left side on the last column", Square(6, 4, 9, 6), Rect()},
      {"left side on the right edge", Square(7, 4, 9, 6), Rect()},
      {"top side one short of the last row", Square(3, 5, 5, 9), Rect(3, 5, 2, 1)},
      {"top side on the last row", Square(3, 6, 5, 9), Rect()},
      {"right side on the left edge", Square(0, 4, 2, 6), Rect()},
      {"bottom side on the top edge", Square(3, 0, 5, 3), Rect()},
      {"a corner on the last pixel", {P(6, 6), P(9, 6), P(6, 9)}, Rect()},
      {"a corner on the clip's far corner", {P(7, 7), P(10, 7), P(7, 10)}, Rect()},
  };
  for (const Format& format : kFormats)
    for (const Case& c : cases) {
      SCOPED_TRACE(std::string(format.name) + ": " + c.what);
      const std::vector<uint32_t> p = Drawn(c.strip, clip, format);
      for (int y = 0; y < 10; ++y)
        for (int x = 0; x < 10; ++x) {
          const bool in = x >= c.covered.x && x < c.covered.x + c.covered.width && y >= c.covered.y &&
                          y < c.covered.y + c.covered.height;
          EXPECT_EQ(p[size_t(y) * 10 + x], in ? format.white : 0u) << x << "," << y;
        }
    }
}

// Where a cursor was, a textured frame is drawn again: the part is first repainted with the
// background (as the blits under the frame repaint it), then the frame is blitted with the part
// as the clip. The picture must be that of the frame drawn whole, to the part's last column
// and row, or the cursor's old place stays outlined.
TEST(SWClipEdges, APartBlittedAgainMatchesTheWholeDrawing) {
  Nimb::InitSWDrawTable();
  auto texture = std::make_unique<Nimb::MemoryImage>();
  std::vector<uint32_t> texels(16 * 16);
  for (size_t i = 0; i < texels.size(); ++i) texels[i] = 0xFF000000u | uint32_t(i * 0x010203u);
  texture->SetBits(texels.data(), 16, 16, true);
  // The frame from (1.25, 2.5) to (17.75, 18.5), as two textured triangles.
  auto corner = [](float x, float y, float u, float v) {
    Nimb::TriVertex t;
    t.x = x, t.y = y, t.tu = u, t.tv = v;
    return t;
  };
  const Nimb::TriVertex frame[2][3] = {
      {corner(1.25f, 2.5f, 0, 0), corner(17.75f, 2.5f, 1, 0), corner(1.25f, 18.5f, 0, 1)},
      {corner(17.75f, 2.5f, 1, 0), corner(17.75f, 18.5f, 1, 1), corner(1.25f, 18.5f, 0, 1)}};
  const uint32_t kBackground = 0xFF204060u;
  const std::vector<uint32_t> background(20 * 20, kBackground);
  Nimb::MemoryImage whole, redrawn;
  whole.SetBits(background.data(), 20, 20, true);
  redrawn.SetBits(background.data(), 20, 20, true);
  auto draw = [&](Nimb::MemoryImage& image, const Rect& clip) {
    image.BltTrianglesTex(texture.get(), frame, 2, clip, kWhite, 0, 0, 0, false);
  };
  draw(whole, Rect(0, 0, 20, 20));
  draw(redrawn, Rect(0, 0, 20, 20));
  const Rect cursor(9, 11, 6, 5);
  uint32_t* bits = redrawn.GetBits();
  for (int y = cursor.y; y < cursor.y + cursor.height; ++y)
    for (int x = cursor.x; x < cursor.x + cursor.width; ++x) bits[y * 20 + x] = kBackground;
  redrawn.BitsChanged();
  draw(redrawn, cursor);
  const uint32_t* got = redrawn.GetBits();
  const uint32_t* want = whole.GetBits();
  for (int y = 0; y < 20; ++y)
    for (int x = 0; x < 20; ++x) EXPECT_EQ(got[y * 20 + x], want[y * 20 + x]) << x << "," << y;
}

}  // namespace

}  // namespace test_swtri_clip_edges
