/*
 * Drives a Graphics against a RecordingImage, which notes the calls it receives as text, so the
 * tests compare the exact calls and their order instead of pixels. Coordinates go in as the caller
 * gives them and come out translated and cut to the clip, and the numbers after src tell which
 * part of the source is left. Rectangles are x, y, width and height, so a 100 by 100 destination
 * ends at pixel 99. Clip, colour, translation and recorded calls carry over from one draw to the
 * next, so a case that needs the defaults makes a new Fixture.
 */
#include <gtest/gtest.h>

#include "RecordingImage.h"
#include "engine/gfx/Font.h"
#include "engine/gfx/Graphics.h"

using gfxtest::RecordingImage;
using Nimb::Color;
using Nimb::Graphics;
using Nimb::Rect;
using Strings = std::vector<std::string>;

namespace {

// Members are initialised in the order they are declared and destroyed in reverse, so dest has to
// stay above g, which is built on its address.
struct Fixture {
  RecordingImage dest{100, 100};
  RecordingImage image{10, 10};
  Graphics g{&dest};
};

}  // namespace

TEST(Graphics, DefaultsAndRegistration) {
  RecordingImage dest(40, 30);
  Graphics g(&dest);
  EXPECT_EQ(g.mClipRect, Rect(0, 0, 40, 30));
  EXPECT_EQ(g.GetColor(), Color(0, 0, 0, 255));
  EXPECT_EQ(g.GetDrawMode(), 0);
  EXPECT_FALSE(g.GetColorizeImages());
  EXPECT_TRUE(g.mWriteColoredString);
  EXPECT_TRUE(g.mLinearBlend);
  EXPECT_EQ(g.GetTextureColorOp(), 4);
  EXPECT_EQ(g.GetSrcBlend(), 5);
  EXPECT_EQ(g.GetDestBlend(), 6);
  EXPECT_TRUE(g.GetNoCulling());
  EXPECT_TRUE(g.GetTexture1WrapV());
  EXPECT_EQ(dest.GetDrawGraphics(), &g);

  // Making a copy registers the copy with the destination in place of the original. The next draw
  // through g registers g again, so the destination knows the context that drew last.
  Graphics copy(g);
  EXPECT_EQ(dest.GetDrawGraphics(), &copy);
  g.FillRect(0, 0, 1, 1);
  EXPECT_EQ(dest.GetDrawGraphics(), &g);
}

TEST(Graphics, WithoutDestinationDrawsNothing) {
  Graphics g(nullptr);
  EXPECT_EQ(g.mClipRect, Rect(0, 0, 0, 0));
  RecordingImage image(4, 4);
  g.SetColor(Color::White);
  g.FillRect(0, 0, 10, 10);
  g.DrawImage(&image, 0, 0);
  g.DrawLine(0, 0, 5, 5);
  // A null destination is replaced by an image of the context's own, so code that reads mDestImage
  // finds an object even here.
  EXPECT_NE(g.mDestImage, nullptr);
}

TEST(Graphics, FillRectSkipsZeroAlphaButPassesEmptyClips) {
  Fixture f;
  f.g.SetColor(Color(1, 2, 3, 0));
  f.g.FillRect(0, 0, 5, 5);
  EXPECT_TRUE(f.dest.calls.empty());
  f.g.SetColor(Color(1, 2, 3, 1));
  // Only zero alpha stops a fill early. With alpha 1 the rectangle, wholly outside the clip,
  // becomes (0,0,0,0) and is still handed to the destination, so an implementation of FillRect
  // must accept an empty rectangle.
  f.g.FillRect(200, 200, 5, 5);
  EXPECT_EQ(f.dest.calls, Strings({"FillRect(0,0,0,0) m0"}));
}

TEST(Graphics, TranslationTruncatesTowardZero) {
  struct Case {
    float t;
    // Truncation moves both 0.7 and -0.7 to 0, where rounding down would give -1 for the second.
    // With -1.5 the offset is -1, and the clip then takes off the column and row at -1, leaving 4
    // by 4.
    Rect expected;
  } cases[] = {{0.7f, {0, 0, 5, 5}}, {-0.7f, {0, 0, 5, 5}}, {1.5f, {1, 1, 5, 5}}, {-1.5f, {0, 0, 4, 4}}};
  for (const Case& c : cases) {
    Fixture f;
    f.g.mTransX = f.g.mTransY = c.t;
    f.g.FillRect(0, 0, 5, 5);
    ASSERT_EQ(f.dest.calls.size(), 1u);
    EXPECT_EQ(f.dest.calls[0], "FillRect" + gfxtest::R(c.expected) + " m0") << c.t;
  }
}

TEST(Graphics, DrawRectWhollyInsideIsOneCallElseFourFills) {
  Fixture f;
  f.g.SetDrawMode(1);
  f.g.DrawRect(0, 0, 10, 5);
  EXPECT_EQ(f.dest.calls, Strings({"DrawRect(0,0,10,5) m1"}));

  Fixture p;
  // The outline of a 10 by 5 rectangle covers 11 by 6 pixels, its far sides lying at x 10 and y 5.
  // A clip of 8 columns cuts the top and bottom to 8 and loses the right side, which still arrives
  // as an empty fill. The left side runs from y 1 to 4, so the corners are not filled twice.
  p.g.ClipRect(0, 0, 8, 8);
  p.g.DrawRect(0, 0, 10, 5);
  EXPECT_EQ(p.dest.calls, Strings({"FillRect(0,0,8,1) m0", "FillRect(0,5,8,1) m0",
                                   "FillRect(0,1,1,4) m0", "FillRect(0,0,0,0) m0"}));
}

TEST(Graphics, ClipRectAndClearClipRect) {
  Fixture f;
  f.g.Translate(5, 5);
  // The rectangle is translated before it is intersected, so (0,0) becomes (5,5). The second call
  // asks for 15 and up while the clip ends at 14, which leaves no width or height. ClearClipRect
  // then goes back to the whole destination, whatever the translation is.
  f.g.ClipRect(0, 0, 10, 10);
  EXPECT_EQ(f.g.mClipRect, Rect(5, 5, 10, 10));
  f.g.ClipRect(10, 10, 50, 50);  // can only shrink
  EXPECT_EQ(f.g.mClipRect, Rect(15, 15, 0, 0));
  f.g.ClearClipRect();
  EXPECT_EQ(f.g.mClipRect, Rect(0, 0, 100, 100));
}

// A pass limited to a part (translated, as a widget's context is): ClipRect still shrinks the
// clip inside it, ClearClipRect gives back the part and not the whole destination, and a copy
// or a popped state keeps the limit. A part reaching off the destination is cut to it.
TEST(Graphics, LimitClipRectBoundsClearClipRect) {
  Fixture f;
  f.g.Translate(5, 5);
  f.g.LimitClipRect(10, 20, 30, 40);  // 15..44 x 25..64
  EXPECT_EQ(f.g.mClipRect, Rect(15, 25, 30, 40));
  f.g.PushState();
  // Translated this is 5..24 x 5..34, and its overlap with the limit is 15..24 x 25..34, hence 10
  // by 10.
  f.g.ClipRect(0, 0, 20, 30);
  EXPECT_EQ(f.g.mClipRect, Rect(15, 25, 10, 10));
  f.g.ClearClipRect();
  EXPECT_EQ(f.g.mClipRect, Rect(15, 25, 30, 40));
  f.g.PopState();
  // The limit was set before PushState, so it has to survive PopState and then pass into the copy
  // along with the clip.
  Graphics copy(f.g);
  copy.ClipRect(20, 30, 1, 1);
  copy.ClearClipRect();
  EXPECT_EQ(copy.mClipRect, Rect(15, 25, 30, 40));
  copy.LimitClipRect(30, 50, 100, 100);  // 35..44 x 55..64 of the part is left
  copy.ClearClipRect();
  EXPECT_EQ(copy.mClipRect, Rect(35, 55, 10, 10));

  Fixture edge;
  // This asks for 90..109 x -10..9; the destination leaves 90..99 x 0..9.
  edge.g.LimitClipRect(90, -10, 20, 20);
  edge.g.ClearClipRect();
  EXPECT_EQ(edge.g.mClipRect, Rect(90, 0, 10, 10));
}

TEST(Graphics, LinesAreTranslatedAndClipped) {
  Fixture f;
  f.g.Translate(2, 3);
  f.g.DrawLine(0, 0, 10, 5);
  // Translate adds to the current offset, so the negated values bring it back to zero for the
  // lines that follow.
  f.g.Translate(-2, -3);
  f.g.DrawLine(-10, -10, 10, 10);
  // The line climbs half a pixel per column. It is cut at the last column, 99, which is 49 columns
  // on, so y is 50 + 24.5 = 74.5; the fraction is kept.
  f.g.DrawLine(50, 50, 150, 100);
  f.g.DrawLine(150, 0, 120, 50);  // wholly right of the clip
  EXPECT_EQ(f.dest.calls, Strings({"DrawLine(2,3,12,8)", "DrawLine(0,0,10,10)",
                                   "DrawLine(50,50,99,74.5)"}));
}

TEST(Graphics, ClipLineKeepsEndsInsideTheClip) {
  Fixture f;
  f.g.mClipRect = Rect(10, 20, 30, 40);  // x 10..39, y 20..59
  // On this diagonal the left edge alone would allow (10,10), but that is above the clip, so the
  // top edge decides and the line starts at (20,20). At the other end x reaches its limit of 39
  // first.
  double x1 = 0, y1 = 0, x2 = 100, y2 = 100;
  ASSERT_TRUE(f.g.ClipLine(x1, y1, x2, y2));
  EXPECT_DOUBLE_EQ(x1, 20);
  EXPECT_DOUBLE_EQ(y1, 20);
  EXPECT_DOUBLE_EQ(x2, 39);
  EXPECT_DOUBLE_EQ(y2, 39);
  // Ends given right to left come back swapped.
  x1 = 35, y1 = 30, x2 = 15, y2 = 30;
  ASSERT_TRUE(f.g.ClipLine(x1, y1, x2, y2));
  EXPECT_EQ(x1, 15);
  EXPECT_EQ(x2, 35);
  x1 = 0, y1 = 0, x2 = 5, y2 = 100;
  EXPECT_FALSE(f.g.ClipLine(x1, y1, x2, y2));
}

TEST(Graphics, DrawImageClipsAndTints) {
  Fixture f;
  // Three columns fall off the left, so the source starts at column 3 and is 7 wide. Setting a
  // colour does not tint by itself: the second draw is plain, and only the one after
  // SetColorizeImages(true) is tinted.
  f.g.DrawImage(&f.image, -3, 2);
  f.g.SetColor(Color(255, 0, 0, 255));
  f.g.DrawImage(&f.image, 95, 95);
  f.g.SetColorizeImages(true);
  f.g.DrawImage(&f.image, 0, 0);
  f.g.DrawImage(&f.image, 100, 0);  // nothing left after the clip
  EXPECT_EQ(f.dest.calls, Strings({"Blt@0,2 src(3,0,7,10)", "Blt@95,95 src(0,0,5,5)",
                                   "Blt@0,0 src(0,0,10,10) tinted"}));
}

TEST(Graphics, LinkedImagesDrawFromTheirTexture) {
  Fixture f;
  RecordingImage texture(64, 64);
  RecordingImage linked(0, 0);
  linked.link_to_texture(&texture, Rect(10, 20, 8, 8));
  f.g.DrawImage(&linked, 5, 5);
  // A source rectangle is relative to the linked image, so the link's corner is added: (2,2) +
  // (10,20) = (12,22).
  f.g.DrawImageSrc(&linked, 0, 0, Rect(2, 2, 4, 4));
  f.g.DrawImageStretched(&linked, 1, 1, 16, 16);
  f.g.DrawImageF(&linked, 1.5f, 2.5f);
  EXPECT_EQ(f.dest.calls, Strings({"Blt@5,5 src(10,20,8,8)", "Blt@0,0 src(12,22,4,4)",
                                   "StretchBlt(1,1,16,16) src(10,20,8,8) clip(0,0,100,100)",
                                   "BltF@1.5,2.5 src(10,20,8,8) clip(0,0,100,100)"}));
  for (Nimb::Image* s : f.dest.sources) EXPECT_EQ(s, &texture);
}

TEST(Graphics, DrawImageSrcRefusesSourcesPastTheEdge) {
  Fixture f;
  RecordingImage wide(100, 10);
  // A source that leaves the image is refused whole and not cut: 95 + 10 passes the width of 100,
  // and in the next call 5 + 10 passes the height of 10. Ending exactly at the edge, as 90 + 10
  // does, is allowed, and then the destination clip takes two columns off the left.
  f.g.DrawImageSrc(&wide, 0, 0, Rect(95, 0, 10, 10));
  f.g.DrawImageSrc(&wide, 0, 0, Rect(0, 5, 10, 10));
  EXPECT_TRUE(f.dest.calls.empty());
  f.g.DrawImageSrc(&wide, -2, 0, Rect(90, 0, 10, 10));
  EXPECT_EQ(f.dest.calls, Strings({"Blt@0,0 src(92,0,8,10)"}));
}

TEST(Graphics, ScaledDrawsStretchFromTheScaleOrigin) {
  Fixture f;
  RecordingImage image(8, 4);
  // Only x gets an origin other than zero, so y is simply doubled: 3 becomes 6, and the 3 by 3
  // source becomes 6 by 6.
  f.g.mScaleX = f.g.mScaleY = 2;
  f.g.mScaleOrigX = 10;
  f.g.DrawImage(&image, 20, 0);
  f.g.SetFastStretch(true);
  f.g.DrawImageSrc(&image, 10, 3, Rect(1, 1, 3, 3));
  // x: floor(2 (20 - 10)) + 10 = 30, size 16 x 8; second: floor(2 (10 - 10)) + 10, floor(2 * 3).
  EXPECT_EQ(f.dest.calls, Strings({"StretchBlt(30,0,16,8) src(0,0,8,4) clip(0,0,100,100)",
                                   "StretchBlt(10,6,6,6) src(1,1,3,3) clip(0,0,100,100) fast"}));
}

TEST(Graphics, MirroredDrawsTakeTheCutColumnsFromTheOtherSide) {
  Fixture f;
  RecordingImage image(4, 1);
  // Mirrored, the leftmost pixel on screen shows the last source column. Cutting it at -1
  // therefore drops column 3 and not column 0, and cutting on the right at 98 drops columns 0 and
  // 1.
  f.g.DrawImageMirror(&image, -1, 0);   // cut on the left: source columns 0..2
  f.g.DrawImageMirror(&image, 98, 0);   // cut on the right: source columns 2..3
  f.g.DrawImageMirror(&image, 7, 7, false);
  f.g.mScaleX = 3;                      // the scale does not apply to mirrored draws
  f.g.DrawImageMirror(&image, 10, 10);
  EXPECT_EQ(f.dest.calls, Strings({"BltMirror@0,0 src(0,0,3,1)", "BltMirror@98,0 src(2,0,2,1)",
                                   "Blt@7,7 src(0,0,4,1)", "BltMirror@10,10 src(0,0,4,1)"}));
}

TEST(Graphics, MirrorRectChoosesBetweenBlitAndStretch) {
  Fixture f;
  RecordingImage image(4, 2);
  // Equal source and destination sizes take the plain mirrored blit; a different size needs the
  // stretching one. Without the mirror flag the call is an ordinary stretch.
  f.g.DrawImageMirrorRect(&image, Rect(5, 5, 4, 2), Rect(0, 0, 4, 2), true);
  f.g.DrawImageMirrorRect(&image, Rect(5, 5, 8, 4), Rect(0, 0, 4, 2), true);
  f.g.DrawImageMirrorRect(&image, Rect(5, 5, 8, 4), Rect(0, 0, 4, 2), false);
  EXPECT_EQ(f.dest.calls, Strings({"BltMirror@5,5 src(0,0,4,2)", "StretchBltMirror(5,5,8,4) src(0,0,4,2)",
                                   "StretchBlt(5,5,8,4) src(0,0,4,2) clip(0,0,100,100)"}));
}

TEST(Graphics, RotatedDrawsUseTheSourceMiddle) {
  Fixture f;
  RecordingImage image(5, 3);
  f.g.Translate(1, 2);
  // The middle is found by whole division, 5 / 2 = 2 and 3 / 2 = 1. The next draw gives its own
  // centre, 7 and 8, which passes unchanged; in both, only the position is translated.
  f.g.DrawImageRotated(&image, 10, 20, 0.5);
  const Rect cel(5, 0, 5, 3);
  f.g.DrawImageRotatedAt(&image, 0, 0, 1.0, 7, 8, &cel);
  EXPECT_EQ(f.dest.calls,
            Strings({"BltRotated@11,22 a0.5 c2,1 src(0,0,5,3)", "BltRotated@1,2 a1 c7,8 src(5,0,5,3)"}));
}

TEST(Graphics, PopStateOnAnEmptyStackChangesNothing) {
  Fixture f;
  f.g.SetColor(Color(9, 8, 7, 6));
  f.g.PopState();
  EXPECT_EQ(f.g.GetColor(), Color(9, 8, 7, 6));
  // One push saves colour, translation and clip together, so a single pop has to bring back all
  // three.
  f.g.PushState();
  f.g.SetColor(Color::White);
  f.g.Translate(3, 3);
  f.g.ClipRect(0, 0, 5, 5);
  f.g.PopState();
  EXPECT_EQ(f.g.GetColor(), Color(9, 8, 7, 6));
  EXPECT_EQ(f.g.mTransX, 0);
  EXPECT_EQ(f.g.mClipRect, Rect(0, 0, 100, 100));
}

TEST(Graphics, BoxWithThreePixelSourceNarrowerThanItsCorners) {
  Fixture f;
  RecordingImage image(3, 3);
  // Corners of one pixel each already fill the 2 by 2 box, so the edges and the centre have no
  // size and no call is made for them.
  f.g.DrawImageBox(Rect(0, 0, 2, 2), &image);
  EXPECT_EQ(f.dest.calls, Strings({"Blt@0,0 src(0,0,1,1)", "Blt@1,0 src(2,0,1,1)",
                                   "Blt@0,1 src(0,2,1,1)", "Blt@1,1 src(2,2,1,1)"}));
}

TEST(Graphics, BoxTilesEdgesAndCentreCutByTheClip) {
  Fixture f;
  RecordingImage image(6, 6);
  // Corners 2 x 2, middles 2 x 2; a 7 x 6 box has two edge columns, the second cut to one pixel.
  f.g.DrawImageBoxSrc(Rect(0, 0, 6, 6), Rect(0, 0, 7, 6), &image);
  // The corners come first, then the top and bottom edges, the two sides and the centre. Between
  // the corners lie columns 2 to 4, three pixels for a tile of two, so the second tile keeps one.
  // The clip narrowed for that cut must be given back, as the last check shows.
  EXPECT_EQ(f.dest.calls, Strings({
                              "Blt@0,0 src(0,0,2,2)", "Blt@5,0 src(4,0,2,2)",
                              "Blt@0,4 src(0,4,2,2)", "Blt@5,4 src(4,4,2,2)",
                              "Blt@2,0 src(2,0,2,2)", "Blt@2,4 src(2,4,2,2)",
                              "Blt@4,0 src(2,0,1,2)", "Blt@4,4 src(2,4,1,2)",
                              "Blt@0,2 src(0,2,2,2)", "Blt@5,2 src(4,2,2,2)",
                              "Blt@2,2 src(2,2,2,2)", "Blt@4,2 src(2,2,1,2)",
                          }));
  EXPECT_EQ(f.g.mClipRect, Rect(0, 0, 100, 100));
}

// The kind of transform picks the cheapest call that can draw it. The image is centred on (20.2,
// 30.7), so its corner is at (15.2, 27.7). Blits add half a pixel and then cut to whole pixels,
// giving 15 and 28, while the F variant passes a translated 18.7 on as it is. Stretches cut
// without the half: at double size the corner (10.2, 24.7) becomes (10, 24).
TEST(Graphics, TransformDraws) {
  RecordingImage image(10, 6);
  struct Case {
    const char* name;
    void (*setup)(Nimb::Transform&);
    bool fractional;
    std::string expected;
  } cases[] = {
      {"translation", [](Nimb::Transform& t) { t.Translate(3, 0); }, false, "Blt@18,28 src(0,0,10,6)"},
      {"translation F", [](Nimb::Transform& t) { t.Translate(3, 0); }, true,
       "BltF@18.7,28.2 src(0,0,10,6) clip(0,0,100,100)"},
      {"rotation", [](Nimb::Transform& t) { t.RotateRad(0.5f); }, false,
       "BltRotated@15,28 a0.5 c5,3 src(0,0,10,6)"},
      {"mirror", [](Nimb::Transform& t) { t.Scale(-1, 1); }, true, "BltMirror@15,28 src(0,0,10,6)"},
      {"scale", [](Nimb::Transform& t) { t.Scale(2, 2); }, false,
       "StretchBlt(10,24,20,12) src(0,0,10,6) clip(0,0,100,100)"},
      // A horizontal flip with a vertical scale: the destination is turned round to a proper
      // rectangle and drawn mirrored.
      {"mirror scaled", [](Nimb::Transform& t) { t.Scale(-1, 2); }, false,
       "StretchBltMirror(15,24,10,12) src(0,0,10,6)"},
      {"mirror doubled",
       [](Nimb::Transform& t) {
         // The factors multiply to -2 across: the sign selects the mirrored call and the size
         // doubles from 10 to 20.
         t.Scale(-1, 1);
         t.Scale(2, 1);
       },
       false, "StretchBltMirror(10,27,20,6) src(0,0,10,6)"},
      {"complex",
       [](Nimb::Transform& t) {
         // A shift alone would be a plain blit, but MakeComplex forces the matrix path. There the
         // position stays unrounded and the shift of 4 travels in the matrix.
         t.Translate(4, 0);
         t.MakeComplex();
       },
       false, "BltMatrix@20.2,30.7 m(1,0,4;0,1,0) src(0,0,10,6)"},
  };
  for (const Case& c : cases) {
    Fixture f;
    Nimb::Transform t;
    c.setup(t);
    if (c.fractional)
      f.g.DrawImageTransformF(&image, t, 20.2f, 30.7f);
    else
      f.g.DrawImageTransform(&image, t, 20.2f, 30.7f);
    EXPECT_EQ(f.dest.calls, Strings({c.expected})) << c.name;
  }
}

TEST(Graphics, TrianglesCarryTranslationClipAndBlend) {
  Fixture f;
  Nimb::TriVertex tri[1][3];
  f.g.Translate(3, 4);
  // The clip is stored in destination coordinates, so it is recorded as (3,4,10,10), while the
  // translation goes along separately for the triangles.
  f.g.ClipRect(0, 0, 10, 10);
  f.g.SetLinearBlend(false);
  f.g.DrawTrianglesTex(&f.image, tri, 1);
  EXPECT_EQ(f.dest.calls, Strings({"Triangles n1 t3,4 near clip(3,4,10,10)"}));
}

TEST(Graphics, BatchBracketsAndStrings) {
  struct RecordingFont : Nimb::Font {
    std::string seen;
    void DrawString(Graphics*, int x, int y, const std::wstring& text, const Color&,
                    const Rect& clip) override {
      seen = std::to_string(x) + "," + std::to_string(y) + " " + std::to_string(text.size()) + " " +
             gfxtest::R(clip);
    }
  } font;
  Fixture f;
  f.g.DrawString(L"abc", 1, 2);  // no font: nothing
  f.g.SetFont(&font);
  f.g.Translate(5, 5);
  // The font gets the position as the caller gave it, with the translation of (5,5) not added, and
  // the clip in destination coordinates. A font that draws has to take the translation from the
  // Graphics it is handed.
  f.g.DrawString(L"abc", 1, 2);
  EXPECT_EQ(font.seen, "1,2 3 (0,0,100,100)");
  f.g.begin_draw();
  f.g.end_draw();
  EXPECT_EQ(f.dest.calls, Strings({"begin_draw", "end_draw"}));
}
