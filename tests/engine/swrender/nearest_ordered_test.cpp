// The nearest walk onto 32-bit surfaces of the 0xFF0000 / 0xFF00 / 0xFF layout, normal mode,
// untinted: source columns picked once for every row, palette rows made native, transparent
// pixels left alone and translucent ones blended. Pixels worked out from the walk's rules.
#include <gtest/gtest.h>

#include "SurfaceTestDisplay.h"

namespace nearest_ordered_test {

using namespace Nimb;
using platform::SurfaceFormat;
using swtest::SurfacePixel;
using swtest::TestDisplay;

namespace {

const Color kWhite(255, 255, 255, 255);
using Words = std::vector<uint32_t>;

Words Surface(const DDImage& image) {
  Words out;
  for (int y = 0; y < image.mHeight; ++y)
    for (int x = 0; x < image.mWidth; ++x) out.push_back(SurfacePixel(image, x, y));
  return out;
}

// Draws a w x h source onto a fresh X888 surface of dw x dh filled with `fill`.
Words Draw(const Words& px, int w, int h, bool palette, bool mirror, int dw, int dh, const Rect& to, const Rect& clip,
           uint32_t fill) {
  TestDisplay display(SurfaceFormat::XRGB8888);
  DDImage dest(&display);
  MemoryImage source(&display);
  swtest::MakeSurfaceImage(dest, dw, dh, fill);
  source.SetBits(px.data(), w, h, true);
  if (palette) {
    EXPECT_TRUE(source.Palletize());
  }
  if (mirror) dest.StretchBltMirror(&source, to, Rect(0, 0, w, h), clip, kWhite, 0, true);
  else dest.StretchBlt(&source, to, Rect(0, 0, w, h), clip, kWhite, 0, true);
  return Surface(dest);
}

}  // namespace

TEST(NearestOrdered32, ShrinkPicksTheSameColumnsOnEveryRow) {
  // 4 x 3 onto 3 x 2: step x = (int)(4 x 65536 / 3) = 87381 picks columns 0, 1, 2 (174762 >> 16);
  // step y = 98304 picks rows 0 and 1. Opaque native pixels replace the surface's.
  const Words src = {0xFF000011, 0xFF000012, 0xFF000013, 0xFF000014,  //
                     0xFF000021, 0xFF000022, 0xFF000023, 0xFF000024,  //
                     0xFF000031, 0xFF000032, 0xFF000033, 0xFF000034};
  for (bool palette : {false, true}) {
    EXPECT_EQ(Draw(src, 4, 3, palette, false, 3, 2, Rect(0, 0, 3, 2), Rect(0, 0, 3, 2), 0),
              (Words{0xFF000011, 0xFF000012, 0xFF000013, 0xFF000021, 0xFF000022, 0xFF000023}))
        << "palette " << palette;
    EXPECT_EQ(Draw(src, 4, 3, palette, true, 3, 2, Rect(0, 0, 3, 2), Rect(0, 0, 3, 2), 0),
              (Words{0xFF000013, 0xFF000012, 0xFF000011, 0xFF000023, 0xFF000022, 0xFF000021}))
        << "palette " << palette;
  }
}

TEST(NearestOrdered32, TranslucentBlendsAndTransparentKeepsTheSurface) {
  // 0x80FF4020 made native: a + 1 = 129, red (255 x 129) >> 8 = 0x80, green 0x20, blue 0x10, alpha
  // kept: 0x80802010. Over 0x00FFFFFF with 256 - 128: each channel 0x7F, plus the native pixel:
  // 0x80FF9F8F. The alpha-0 pixel leaves the surface as it was.
  const uint32_t fill = 0x00FFFFFF, blended = 0x80FF9F8F;
  const Words src = {0x80FF4020, 0x00123456};
  EXPECT_EQ(Draw(src, 2, 1, false, false, 4, 2, Rect(0, 0, 4, 2), Rect(0, 0, 4, 2), fill),
            (Words{blended, blended, fill, fill, blended, blended, fill, fill}));
  EXPECT_EQ(Draw(src, 2, 1, false, true, 4, 2, Rect(0, 0, 4, 2), Rect(0, 0, 4, 2), fill),
            (Words{fill, fill, blended, blended, fill, fill, blended, blended}));
}

TEST(NearestOrdered32, ClipAtTheSurfaceEdge) {
  // A 4 x 1 destination placed at x 1 on a 4-wide surface: the clip ending at the surface's last
  // column (x 3) keeps 3 columns, one short of it keeps 2, one past it is cut to the surface.
  const Words src = {0xFF000011, 0xFF000012, 0xFF000013, 0xFF000014};
  EXPECT_EQ(Draw(src, 4, 1, false, false, 4, 1, Rect(1, 0, 4, 1), Rect(0, 0, 4, 1), 0),
            (Words{0, 0xFF000011, 0xFF000012, 0xFF000013}));
  EXPECT_EQ(Draw(src, 4, 1, false, false, 4, 1, Rect(1, 0, 4, 1), Rect(0, 0, 3, 1), 0),
            (Words{0, 0xFF000011, 0xFF000012, 0}));
  EXPECT_EQ(Draw(src, 4, 1, false, false, 4, 1, Rect(1, 0, 4, 1), Rect(0, 0, 5, 1), 0),
            (Words{0, 0xFF000011, 0xFF000012, 0xFF000013}));
}

}  // namespace nearest_ordered_test
