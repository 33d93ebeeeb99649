// The same scenes drawn through the 3-D path on OpenGL (surfaceless EGL, no window) and in
// software into a memory image. Where both define a draw the same way the pictures match pixel
// for pixel; where they blend or filter differently the tolerance is stated with the case.
#include "GLScene.h"

#include "engine/gfx/RTImage.h"
#include "engine/gfx/SysFont.h"
#include "engine/gfx/TextureData.h"
#include "tests/engine/gfx/FontTestSupport.h"

namespace gl3d {
namespace {

// Draws the same thing into both contexts.
template <typename F>
void Both(Graphics& a, Graphics& b, F draw) {
  draw(a);
  draw(b);
}

TEST_F(GLScene, FillsClipsAndOpaqueBlitsMatchExactly) {
  Graphics g3(screen.get()), gs(soft.get());
  MemoryImage* photo = Picture(50, 40, false, 11);
  MemoryImage* wide = Picture(300, 90, false, 12);         // two pieces: 256 + 64
  MemoryImage* tiled = Picture(100, 70, false, 13, 2 | 8);  // 64 x 64 pieces, 32-bit texels
  Both(g3, gs, [&](Graphics& g) {
    g.SetColor(Color(32, 64, 96));
    g.FillRect(0, 0, kW, kH);
    g.SetColor(Color(200, 10, 30));
    g.FillRect(5, 5, 20, 7);
    g.DrawImage(photo, 30, 4);
    g.DrawImage(photo, -20, 90);    // cut by the left and bottom edges
    g.DrawImageSrc(wide, 2, 50, Rect(220, 10, 70, 30));  // across the piece seam at 256
    g.DrawImage(tiled, 90, 60);
    g.DrawImageMirror(photo, 100, 2);
    g.PushState();
    g.ClipRect(40, 70, 30, 20);
    g.DrawImage(photo, 35, 65);
    g.PopState();
  });
  const auto d = Compare(ReadScreen(), Soft(), 0);
  EXPECT_EQ(d.over, 0) << "largest channel difference " << d.largest;
}

TEST_F(GLScene, OpaqueImagesWithoutTheThirtyTwoBitFlagKeepFiveAndSixBits) {
  Graphics g3(screen.get()), gs(soft.get());
  MemoryImage* photo = Picture(50, 40, false, 14, 0);
  Both(g3, gs, [&](Graphics& g) { g.DrawImage(photo, 10, 10); });
  ASSERT_EQ(photo->mTextureData->mPixelFormat, kTextureFormatR5G6B5);
  const auto gl = ReadScreen(), sw = Soft();
  // Red and blue lose their three low bits, green its two.
  for (int y = 10; y < 50; ++y)
    for (int x = 10; x < 60; ++x) {
      const uint32_t p = gl[size_t(y) * kW + x], q = sw[size_t(y) * kW + x];
      ASSERT_EQ(p & 0xF8FCF8, q & 0xF8FCF8) << x << "," << y;
    }
}

TEST_F(GLScene, AlphaAdditiveTintAndTranslucentFillsMatchWithinThree) {
  // Software mixes with weights out of 256 and truncates each term; the device works in
  // fractions of 255 and rounds. The two stay within three steps a channel.
  Graphics g3(screen.get()), gs(soft.get());
  MemoryImage* ghost = Picture(40, 30, true, 21);
  Both(g3, gs, [&](Graphics& g) {
    g.SetColor(Color(90, 120, 60));
    g.FillRect(0, 0, kW, kH);
    g.DrawImage(ghost, 5, 5);
    g.SetDrawMode(1);
    g.DrawImage(ghost, 60, 5);
    g.SetDrawMode(0);
    g.SetColorizeImages(true);
    g.SetColor(Color(255, 128, 64, 255));
    g.DrawImage(ghost, 110, 5);
    g.SetColorizeImages(false);
    g.SetColor(Color(250, 250, 0, 100));
    g.FillRect(10, 60, 100, 40);
  });
  const auto d = Compare(ReadScreen(), Soft(), 3);
  EXPECT_EQ(d.over, 0) << "largest channel difference " << d.largest;
}

TEST_F(GLScene, FastStretchByTwoPicksTheSameTexels) {
  Graphics g3(screen.get()), gs(soft.get());
  MemoryImage* photo = Picture(30, 20, false, 31);
  Both(g3, gs, [&](Graphics& g) {
    g.SetColor(Color::Black);
    g.FillRect(0, 0, kW, kH);
    g.SetFastStretch(true);
    g.DrawImageStretched(photo, 10, 10, 60, 40);
  });
  // Software leaves a 1/256 share of the background in an opaque stretched pixel.
  const auto d = Compare(ReadScreen(), Soft(), 1);
  EXPECT_EQ(d.over, 0) << "largest channel difference " << d.largest;
}

TEST_F(GLScene, SmoothStretchAndRotationStayCloseToSoftware) {
  // Bilinear filtering differs in where the samples fall at the picture's edges and in its
  // fixed-point steps: on a smooth picture the mean difference stays small and almost every
  // pixel stays within 24.
  Graphics g3(screen.get()), gs(soft.get());
  std::vector<uint32_t> px(64 * 48);
  for (int y = 0; y < 48; ++y)
    for (int x = 0; x < 64; ++x) px[size_t(y) * 64 + x] = 0xFF000000u | uint32_t(x * 4) << 16 | uint32_t(y * 5) << 8 | 0x40;
  auto image = std::make_unique<MemoryImage>();
  image->SetBits(px.data(), 64, 48, true);
  Both(g3, gs, [&](Graphics& g) {
    g.SetColor(Color::Black);
    g.FillRect(0, 0, kW, kH);
    g.DrawImageStretched(image.get(), 4, 4, 96, 72);
    g.DrawImageRotated(image.get(), 100, 60, 0.3);
  });
  const auto d = Compare(ReadScreen(), Soft(), 24);
  EXPECT_LT(d.mean, 3.0);
  EXPECT_LT(d.over, kW * kH / 50) << "largest channel difference " << d.largest;
}

TEST_F(GLScene, StraightLinesCoverTheSamePixelsBetweenTheirEnds) {
  // The device leaves a line's last pixel out where software fills both ends.
  Graphics g3(screen.get()), gs(soft.get());
  Both(g3, gs, [&](Graphics& g) {
    g.SetColor(Color::Black);
    g.FillRect(0, 0, kW, kH);
    g.SetColor(Color(255, 255, 0));
    g.DrawLine(10, 20, 90, 20);
    g.DrawLine(30, 30, 30, 100);
  });
  const auto gl = ReadScreen(), sw = Soft();
  EXPECT_EQ(Compare(gl, sw, 0, Rect(0, 0, 90, 100)).over, 0);
  EXPECT_EQ(gl[size_t(20) * kW + 90] & 0xFFFFFF, 0u);  // the last pixel of each line is left out
  EXPECT_EQ(gl[size_t(100) * kW + 30] & 0xFFFFFF, 0u);
  EXPECT_EQ(gl[size_t(20) * kW + 10], 0xFFFFFF00u);
  EXPECT_EQ(gl[size_t(99) * kW + 30] & 0xFFFFFF, 0xFFFF00u);
}

TEST_F(GLScene, MultiplyDarkensByTheSourceColour) {
  Graphics g(screen.get());
  g.SetColor(Color(200, 100, 50));
  g.FillRect(0, 0, kW, kH);
  auto half = std::make_unique<MemoryImage>();
  const std::vector<uint32_t> grey(16, 0xFF808080);
  half->SetBits(grey.data(), 4, 4, true);
  g.SetDrawMode(2);
  g.DrawImage(half.get(), 10, 10);
  const auto p = ReadScreen()[size_t(11) * kW + 11];
  EXPECT_NEAR(int((p >> 16) & 0xFF), 100, 1);
  EXPECT_NEAR(int((p >> 8) & 0xFF), 50, 1);
  EXPECT_NEAR(int(p & 0xFF), 25, 1);
}

// System-font text drawn from the glyphs' ink gives the very pixels of text drawn from whole
// cells, in every mode: transparent texels change nothing, not even in multiply mode, where the
// white of a whole cell's empty texels would otherwise multiply the backdrop by the text colour.
TEST_F(GLScene, TextFromTheInkMatchesTextFromWholeCells) {
  SysFont font("DejaVu Sans", 12);
  fonttest::WholeCellFont whole(font);
  MemoryImage* backdrop = Picture(kW, kH, false, 31);
  const Color colour(200, 120, 60, 180);
  for (int mode : {0, 1, 2}) {
    std::vector<uint32_t> pictures[2];
    for (int which = 0; which < 2; ++which) {
      Graphics g(screen.get());
      g.DrawImage(backdrop, 0, 0);
      g.SetDrawMode(mode);
      Font* f = which == 0 ? static_cast<Font*>(&font) : whole.font.get();
      f->DrawString(&g, 20, 30, L"Hig j_W \x416y,", colour, Rect());
      pictures[which] = ReadScreen();
    }
    const auto d = Compare(pictures[0], pictures[1], 0);
    EXPECT_EQ(d.over, 0) << "mode " << mode << ", largest channel difference " << d.largest;
    const std::vector<uint32_t> before(backdrop->GetBits(), backdrop->GetBits() + size_t(kW) * kH);
    EXPECT_GT(Compare(pictures[0], before, 0).over, 100) << "mode " << mode;  // the text shows
    if (mode != 2) continue;
    // The top left pixel of the 'H' cell, left of the letter and above it.
    const SysFont::GlyphSheet sheet = font.RenderGlyphSheet();
    const int x = 20 - sheet.x0, y = 30 - font.GetAscent() - sheet.y0;
    const uint32_t under = backdrop->GetBits()[size_t(y) * kW + x], got = pictures[0][size_t(y) * kW + x];
    EXPECT_EQ(got & 0xFFFFFF, under & 0xFFFFFF);
  }
}

TEST_F(GLScene, ImagesLargerThanTheTextureLimitDrawInPieces) {
  TextureLimits& limits = GetTextureLimits();
  limits.maxWidth = limits.maxHeight = 64;
  Graphics g3(screen.get()), gs(soft.get());
  MemoryImage* big = Picture(150, 110, false, 41);
  Both(g3, gs, [&](Graphics& g) {
    g.SetColor(Color::Black);
    g.FillRect(0, 0, kW, kH);
    g.DrawImage(big, 5, 5);
  });
  ASSERT_NE(big->mTextureData, nullptr);
  EXPECT_EQ(big->mTextureData->mTexVecWidth, 3);
  EXPECT_EQ(big->mTextureData->mTexVecHeight, 2);
  EXPECT_EQ(Compare(ReadScreen(), Soft(), 0).over, 0);
}

// Two triangles covering the picture one texel a pixel: the same as the plain blit.
void QuadTriangles(TriVertex (&t)[2][3], float x, float y, float w, float h) {
  auto v = [](float px, float py, float u, float vv) {
    TriVertex r;
    r.x = px, r.y = py, r.tu = u, r.tv = vv;
    return r;
  };
  t[0][0] = v(x, y, 0, 0), t[0][1] = v(x + w, y, 1, 0), t[0][2] = v(x, y + h, 0, 1);
  t[1][0] = v(x + w, y, 1, 0), t[1][1] = v(x + w, y + h, 1, 1), t[1][2] = v(x, y + h, 0, 1);
}

TEST_F(GLScene, TexturedTrianglesOnOneAndOnManyPiecesMatchTheBlit) {
  MemoryImage* small = Picture(40, 30, false, 51);
  TextureLimits& limits = GetTextureLimits();
  limits.maxWidth = limits.maxHeight = 64;
  MemoryImage* big = Picture(130, 70, false, 52);
  Graphics g3(screen.get()), gs(soft.get());
  g3.SetColor(Color::Black);
  g3.FillRect(0, 0, kW, kH);
  gs.SetColor(Color::Black);
  gs.FillRect(0, 0, kW, kH);
  g3.SetLinearBlend(false);
  TriVertex tris[2][3];
  // Pixel centres lie on whole coordinates: the corners go half a pixel up and left.
  QuadTriangles(tris, 5 - 0.5f, 5 - 0.5f, 40, 30);
  g3.DrawTrianglesTex(small, tris, 2);
  QuadTriangles(tris, 20 - 0.5f, 45 - 0.5f, 130, 70);
  g3.DrawTrianglesTex(big, tris, 2);
  gs.DrawImage(small, 5, 5);
  gs.DrawImage(big, 20, 45);
  ASSERT_GT(big->mTextureData->mTextures.size(), 1u);
  const auto d = Compare(ReadScreen(), Soft(), 0);
  EXPECT_EQ(d.over, 0) << "largest channel difference " << d.largest;
}

Matrix4x4 Identity() {
  Matrix4x4 m;
  m.m[0] = m.m[5] = m.m[10] = m.m[15] = 1;
  return m;
}

TEST_F(GLScene, ModelSpaceTrianglesThroughAnOrthographicProjectionMatchTheBlit) {
  MemoryImage* photo = Picture(32, 24, false, 61);
  Graphics g3(screen.get()), gs(soft.get());
  g3.SetColor(Color::Black);
  g3.FillRect(0, 0, kW, kH);
  gs.SetColor(Color::Black);
  gs.FillRect(0, 0, kW, kH);
  // Row vectors: x' = 2x / W - 1 and y' = 1 - 2y / H, the translation in the fourth row.
  Matrix4x4 proj = Identity();
  proj.m[0] = 2.0f / kW;
  proj.m[5] = -2.0f / kH;
  proj.m[12] = -1;
  proj.m[13] = 1;
  Matrix4x4 world = Identity();
  world.m[12] = 8;  // moved right by 8 in the world
  g3.SetProjectionMatrix(proj);
  g3.SetWorldMatrix(world);
  g3.SetViewMatrix(Identity());
  g3.SetTexture0Matrix(Identity());
  g3.SetTexture1Matrix(Identity());
  g3.SetLinearBlend(false);
  TriVertex tris[2][3];
  QuadTriangles(tris, 2 - 0.5f, 10 - 0.5f, 32, 24);
  for (auto& t : tris)
    for (auto& v : t) v.z = 0.5f;
  g3.DrawTrianglesTex3D(photo, tris, 2);
  gs.DrawImage(photo, 10, 10);
  EXPECT_EQ(Compare(ReadScreen(), Soft(), 0).over, 0);
}

TEST_F(GLScene, RenderTargetReadsBackTopRowFirstWithTheLargerAlpha) {
  RTImage rt(nullptr, d3d.get());
  rt.Create(64, 32);
  ASSERT_TRUE(rt.HasRenderTarget());
  MemoryImage* photo = Picture(20, 10, false, 71);
  Graphics g(&rt);
  g.begin_draw();
  g.SetColor(Color(255, 0, 0, 255));
  g.FillRect(0, 0, 64, 2);  // the top two rows
  g.DrawImage(photo, 40, 20);
  g.SetColor(Color(0, 0, 255, 96));
  g.FillRect(0, 16, 8, 4);  // translucent over the transparent clear
  g.SetColor(Color(0, 255, 0, 40));
  g.FillRect(0, 0, 8, 2);   // fainter over opaque: the alpha stays opaque
  g.end_draw();
  const uint32_t* bits = rt.GetBits();
  EXPECT_EQ(bits[0] >> 24, 0xFFu);
  EXPECT_EQ(bits[10] & 0xFFFFFF, 0xFF0000u);
  EXPECT_EQ(bits[64 * 31], 0u);             // bottom-left still clear
  EXPECT_EQ(bits[64 * 17] >> 24, 96u);      // max(96, 0)
  for (int y = 0; y < 10; ++y)
    for (int x = 0; x < 20; ++x)
      ASSERT_EQ(bits[size_t(20 + y) * 64 + 40 + x], photo->GetBits()[size_t(y) * 20 + x]) << x << "," << y;
}

TEST_F(GLScene, RenderTargetDrawnOnTheScreenLooksLikeItsContent) {
  // A 64 x 64 target is drawn straight from its texture, premultiplied: an opaque picture rendered
  // into it and then onto the screen lands exactly as if drawn there directly.
  RTImage rt(nullptr, d3d.get());
  rt.Create(64, 64);
  MemoryImage* photo = Picture(30, 30, false, 81);
  Graphics gr(&rt);
  gr.begin_draw();
  gr.DrawImage(photo, 10, 10);
  gr.end_draw();
  Graphics g3(screen.get()), gs(soft.get());
  Both(g3, gs, [&](Graphics& g) {
    g.SetColor(Color(20, 40, 60));
    g.FillRect(0, 0, kW, kH);
  });
  g3.DrawImage(&rt, 50, 20);
  gs.DrawImage(photo, 60, 30);
  ASSERT_NE(rt.mTextureData, nullptr);
  EXPECT_EQ(d3d->GetImageSet().count(&rt), 0u);
  EXPECT_EQ(Compare(ReadScreen(), Soft(), 0).over, 0);
}

TEST_F(GLScene, TrianglesWithoutATextureDrawTheirVertexColours) {
  Graphics g(screen.get());
  g.SetColor(Color::Black);
  g.FillRect(0, 0, kW, kH);
  TriVertex tris[2][3];
  QuadTriangles(tris, 10 - 0.5f, 10 - 0.5f, 8, 8);
  for (auto& t : tris)
    for (auto& v : t) v.color = 0xFF00C000;
  g.DrawTrianglesTex(nullptr, tris, 2);
  const auto p = ReadScreen();
  EXPECT_EQ(p[size_t(12) * kW + 12] & 0xFFFFFF, 0x00C000u);
  EXPECT_EQ(p[size_t(12) * kW + 18] & 0xFFFFFF, 0u);
}

}  // namespace
}  // namespace gl3d

namespace gl3d {
namespace {

TEST(GLFallback, NoContextMeansNoDeviceAndTheReasonIsKept) {
  // A window path with no window to put a context on: nothing can be made, and the interface
  // says so, so the display runs in software.
  gfxtest::D3DTestHost host;
  D3DInterface d3d(platform::CreateDirect3D(platform::GLPath::SdlWindow));
  host.d3d = &d3d;
  EXPECT_FALSE(d3d.Init(0, 64, 64, true));
  EXPECT_FALSE(d3d.HasDevice());
  EXPECT_EQ(GetD3DErrorText(), "CreateDevice: D3DERR_NOTAVAILABLE");
  EXPECT_EQ(host.registry["Test3D\\RuntimeError"], GetD3DErrorText());
  ClearD3DErrorText();
}

}  // namespace
}  // namespace gl3d
