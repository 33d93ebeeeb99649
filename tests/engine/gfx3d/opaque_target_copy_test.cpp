// A render-target picture said to be opaque, drawn untinted at whole pixels, is copied into the
// frame by the device instead of drawn: its pixels land exactly, within the clip and the parts
// a drawing pass is cut to. Drawn any other way, or not said to be opaque, it is drawn.
#include "GLScene.h"

#include "engine/gfx/RTImage.h"
#include "tests/engine/gfx3d/CountingGLScene.h"

namespace gl3d {
namespace opaque_target_copy_test {

constexpr int kPictureW = 90, kPictureH = 50;  // not powers of two, as the window's size is not
const Color kBackdrop(20, 40, 60);

class OpaqueTarget : public CountingGLScene {
 protected:
  void SetUp() override {
    GLScene::SetUp();
    if (IsSkipped()) return;
    // Opaque black under a photo and a translucent fill: every pixel opaque, as the window's
    // picture is.
    picture = std::make_unique<RTImage>(nullptr, d3d.get());
    picture->Create(kPictureW, kPictureH);
    Graphics g(picture.get());
    g.begin_draw();
    g.SetColor(Color(0, 0, 0, 255));
    g.FillRect(0, 0, kPictureW, kPictureH);
    g.DrawImage(Picture(70, 40, false, 91), 10, 5);
    g.SetColor(Color(200, 100, 0, 90));
    g.FillRect(30, 20, 50, 25);
    g.end_draw();
    const uint32_t* bits = picture->GetBits();
    pixels.assign(bits, bits + size_t(kPictureW) * kPictureH);
    for (uint32_t p : pixels) ASSERT_EQ(p >> 24, 0xFFu);
  }
  void TearDown() override {
    picture.reset();  // before the device it draws through
    GLScene::TearDown();
  }
  void PaintBackdrop() {
    Graphics g(screen.get());
    g.SetColor(kBackdrop);
    g.FillRect(0, 0, kW, kH);
  }
  // The screen: the picture's pixels at (x, y) where `inside` says, the backdrop elsewhere.
  template <typename Inside>
  void ExpectPicture(int x, int y, Inside inside) {
    const auto p = ReadScreen();
    const uint32_t backdrop = 0xFF000000u | uint32_t(kBackdrop.ToInt() & 0xFFFFFF);
    for (int py = 0; py < kH; ++py)
      for (int px = 0; px < kW; ++px) {
        const bool on = px >= x && px < x + kPictureW && py >= y && py < y + kPictureH && inside(px, py);
        const uint32_t want = on ? pixels[size_t(py - y) * kPictureW + size_t(px - x)] : backdrop;
        ASSERT_EQ(p[size_t(py) * kW + px] & 0xFFFFFF, want & 0xFFFFFF) << px << "," << py;
      }
  }

  std::unique_ptr<RTImage> picture;
  std::vector<uint32_t> pixels;
};

TEST_F(OpaqueTarget, SaidOpaqueAndDrawnUntintedItIsCopiedPixelForPixel) {
  picture->SetImageMode(false, false);
  PaintBackdrop();
  log->Clear();
  Graphics g(screen.get());
  g.SetLinearBlend(true);
  g.DrawImage(picture.get(), 37, 21);
  EXPECT_EQ(log->copies, 1);
  EXPECT_EQ(log->Draws(), 0);
  ExpectPicture(37, 21, [](int, int) { return true; });
  // Reaching past the screen's edge and cut to the clip.
  PaintBackdrop();
  log->Clear();
  g.ClipRect(0, 0, kW - 10, kH);
  g.DrawImage(picture.get(), kW - 60, kH - 30);
  EXPECT_EQ(log->copies, 1);
  ExpectPicture(kW - 60, kH - 30, [](int px, int) { return px < kW - 10; });
}

TEST_F(OpaqueTarget, UnderADrawingPassItReachesOnlyTheChangedParts) {
  picture->SetImageMode(false, false);
  PaintBackdrop();
  const Rect parts[2] = {Rect(0, 0, 50, 40), Rect(70, 50, 90, 70)};
  ASSERT_TRUE(d3d->CutDrawing(parts, 2));
  Graphics g(screen.get());
  g.DrawImage(picture.get(), 30, 25);
  d3d->CutDrawing(nullptr, 0);
  auto in = [](const Rect& r, int px, int py) {
    return px >= r.x && px < r.x + r.width && py >= r.y && py < r.y + r.height;
  };
  ExpectPicture(30, 25, [&](int px, int py) { return in(parts[0], px, py) || in(parts[1], px, py); });
}

// Any other way of drawing it needs the shader: tinted, translucent, added, with fog, between
// pixels, or a picture not said to be opaque.
TEST_F(OpaqueTarget, DrawnAnyOtherWayItIsDrawnNotCopied) {
  const struct {
    const char* name;
    bool opaque;
    void (*set)(Graphics&);
    float x;
  } cases[] = {
      {"not said opaque", false, [](Graphics&) {}, 10},
      {"tinted", true, [](Graphics& g) { g.SetColorizeImages(true), g.SetColor(Color(255, 200, 255, 255)); }, 10},
      {"translucent", true, [](Graphics& g) { g.SetColorizeImages(true), g.SetColor(Color(255, 255, 255, 254)); }, 10},
      {"added", true, [](Graphics& g) { g.SetDrawMode(1); }, 10},
      {"with fog", true, [](Graphics& g) { g.SetFogEnabled(true); }, 10},
      {"between pixels", true, [](Graphics&) {}, 10.5f},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    picture->SetImageMode(!c.opaque, !c.opaque);
    PaintBackdrop();
    log->Clear();
    Graphics g(screen.get());
    c.set(g);
    d3d->Blt(picture.get(), c.x, 10, Rect(0, 0, kPictureW, kPictureH),
             g.GetColorizeImages() ? g.GetColor() : Color::White, g.GetDrawMode(), &g, false);
    EXPECT_EQ(log->copies, 0);
    EXPECT_GT(log->Draws(), 0);
  }
}

}  // namespace opaque_target_copy_test
}  // namespace gl3d
