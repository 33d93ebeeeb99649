// Runs of pieces of one picture through the 3-D path (a string's glyphs): drawn as one run they
// go to the device in as few draws as their textures allow, and put the very pixels the same
// pieces put drawn one by one: overlapping, clipped, refused, over one texture or several.
#include "GLScene.h"

#include <list>

#include "engine/gfx/SysFont.h"
#include "engine/gfx/TextureData.h"
#include "tests/engine/gfx/FontTestSupport.h"
#include "tests/engine/gfx3d/CountingGLScene.h"

namespace gl3d {
namespace glyph_run_test {

class GlyphRun : public CountingGLScene {};

TEST_F(GlyphRun, PiecesInOneRunPutThePixelsOfPiecesDrawnOneByOne) {
  const std::vector<PlacedPiece> pieces = {
      {4, 6, Rect(0, 0, 20, 16)},       {14, 10, Rect(20, 0, 20, 16)},  // overlapping: order counts
      {60, 10, Rect(2, 2, 10, 10)},     {66, 12, Rect(5, 3, 12, 12)},   // within the first 32 x 32 texels
      {30, 40, Rect(40, 20, 30, 30)},   {130, 80, Rect(10, 30, 25, 25)},  // the last reaches out of the clip
      {90, 50, Rect(90, 0, 11, 10)},                                      // past the picture's edge: refused
      {100, 60, Rect(0, 0, 0, 8)},                                        // empty
      {40, 70, Rect(20, 20, 40, 20)},   {100, 5, Rect(0, 0, 30, 30)},
  };
  const Rect clip(0, 0, 150, 100);
  for (int limit : {0, 32}) {
    SCOPED_TRACE(limit ? "over several textures" : "one texture");
    if (limit) GetTextureLimits().maxWidth = GetTextureLimits().maxHeight = limit;
    MemoryImage* picture = Picture(100, 60, true, 81 + limit);
    MemoryImage* backdrop = Picture(kW, kH, false, 71);
    std::vector<uint32_t> pictures[2];
    int draws[2] = {};
    for (int which = 0; which < 2; ++which) {
      Graphics g(screen.get());
      g.DrawImage(backdrop, 0, 0);
      g.ClipRect(clip.x, clip.y, clip.width, clip.height);
      g.SetColorizeImages(true);
      g.SetColor(Color(200, 120, 60, 180));
      log->Clear();
      if (which == 0) {
        std::vector<PlacedPiece> run = pieces;
        g.DrawImagePieces(picture, run);
      } else {
        for (const PlacedPiece& p : pieces) g.DrawImageSrc(picture, p.x, p.y, p.src);
      }
      draws[which] = log->Draws();
      pictures[which] = ReadScreen();
    }
    const auto d = Compare(pictures[0], pictures[1], 0);
    EXPECT_EQ(d.over, 0) << "largest channel difference " << d.largest;
    // Eight pieces are drawn one by one, each in one draw or more; in a run, those within one
    // texture share its draw.
    if (!limit) {
      EXPECT_EQ(draws[1], 8);
      EXPECT_EQ(draws[0], 1);
    } else {
      EXPECT_GT(draws[1], 8);  // the limit cuts pieces of the picture
      EXPECT_LT(draws[0], draws[1]);
    }
  }
}

// A string of one layer in one colour is one draw, with the pixels of its cells drawn one by one.
TEST_F(GlyphRun, AStringOfOneLayerIsOneDraw) {
  SysFont font("DejaVu Sans", 12);
  fonttest::WholeCellFont whole(font);
  const std::wstring text = L"Hig j_W \x416y, 1234";
  MemoryImage* backdrop = Picture(kW, kH, false, 91);
  const Color colour(40, 220, 90, 255);
  std::vector<uint32_t> pictures[2];
  int draws[2] = {};
  for (int which = 0; which < 2; ++which) {
    Graphics g(screen.get());
    g.DrawImage(backdrop, 0, 0);
    log->Clear();
    if (which == 0) {
      whole.font->DrawString(&g, 10, 40, text, colour, Rect());
    } else {
      std::list<Rect> areas;
      whole.font->DrawStringEx(nullptr, 10, 40, text, colour, Rect(), &areas, nullptr);
      ASSERT_EQ(areas.size(), text.size());
      g.SetColorizeImages(true);
      g.SetColor(colour);
      size_t k = 0;
      for (const Rect& r : areas) {
        const CharData* data = whole.font->GetFirstLayer()->GetCharData(text[k++]);
        g.DrawImageSrc(&whole.image, r.x, r.y, data->mImageRect);
      }
    }
    draws[which] = log->Draws();
    pictures[which] = ReadScreen();
  }
  EXPECT_EQ(draws[0], 1);
  EXPECT_EQ(draws[1], int(text.size()));
  const auto d = Compare(pictures[0], pictures[1], 0);
  EXPECT_EQ(d.over, 0) << "largest channel difference " << d.largest;
  const std::vector<uint32_t> before(backdrop->GetBits(), backdrop->GetBits() + size_t(kW) * kH);
  EXPECT_GT(Compare(pictures[0], before, 0).over, 100);  // the text shows
}

}  // namespace glyph_run_test
}  // namespace gl3d
