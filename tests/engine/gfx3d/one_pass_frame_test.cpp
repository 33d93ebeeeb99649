// A frame of the screen through the 3-D device with several changed parts: the widget manager
// draws its widgets once, the device cut to all the parts at once, so each picture goes to the
// device at most once a frame however many parts it reaches (a pass for each part sent it once
// a part), and the frame's pixels are those a pass for each part puts: the parts drawn anew,
// everything outside them as the frame before left it.
#include <algorithm>
#include <memory>
#include <vector>

#include "GLScene.h"
#include "engine/gfx/RTImage.h"
#include "engine/widget/Widget.h"
#include "engine/widget/WidgetManager.h"
#include "tests/engine/gfx3d/CountingGLScene.h"
#include "tests/engine/gfx3d/CutScreenHost.h"

namespace gl3d {
namespace one_pass_frame_test {

// Draws its picture at its place, or without one fills its rectangle opaque: one draw of the
// device.
struct Sprite : Widget {
  MemoryImage* picture = nullptr;
  int draws = 0;
  void Draw(Graphics* g) override {
    ++draws;
    if (picture) {
      g->DrawImage(picture, 0, 0);
      return;
    }
    g->SetColor(Color(90, 120, 60, 255));
    g->FillRect(0, 0, width, height);
  }
};

class OnePassFrame : public CountingGLScene {
 protected:
  void SetUp() override {
    GLScene::SetUp();
    if (IsSkipped()) return;
    screenHost.d3d = d3d.get();
    manager = std::make_unique<WidgetManager>(&screenHost);
    manager->image = screen.get();
    manager->Resize(Rect(0, 0, kW, kH), Rect(0, 0, kW, kH));
    ground.Resize(0, 0, kW, kH);
    manager->AddWidget(&ground);
    // A grid of 4 x 3 translucent sprites 24 pixels square, 16 apart, and a bar over the first
    // row (pictures of at most 128 pixels a side: one texture each).
    for (int i = 0; i < 12; ++i) {
      auto s = std::make_unique<Sprite>();
      s->picture = Picture(24, 24, true, 10 + i);
      s->Resize(8 + 40 * (i % 4), 8 + 40 * (i / 4), 24, 24);
      manager->AddWidget(s.get());
      sprites.push_back(std::move(s));
    }
    bar.picture = Picture(120, 6, true, 40);
    bar.Resize(20, 20, 120, 6);
    manager->AddWidget(&bar);
  }
  void TearDown() override {
    if (manager) manager->RemoveAllWidgets(false);
    manager.reset();
    sprites.clear();
    GLScene::TearDown();
  }

  // Draws the whole screen with the first pictures, then, each sprite in `marked` given a new
  // picture and marked and the bar given a new one unmarked, the changed parts: the draws the
  // widgets asked and the device was sent in that frame, and its pixels.
  struct Frame {
    int widgetDraws = 0, deviceDraws = 0, parts = 0;
    int mostByOne = 0;  // the most draws one widget made
    std::vector<uint32_t> pixels;
  };
  Frame Draw(const std::vector<int>& marked, bool cutsAtOnce) {
    for (size_t i = 0; i < sprites.size(); ++i) sprites[i]->picture = Picture(24, 24, true, 10 + int(i));
    bar.picture = Picture(120, 6, true, 40);
    screenHost.cutsAtOnce = cutsAtOnce;
    manager->AddChangedArea(Rect(0, 0, kW, kH));
    manager->DrawScreen();
    Graphics(screen.get()).end_draw();
    for (int i : marked) {
      sprites[size_t(i)]->picture = Picture(24, 24, true, 50 + i);
      sprites[size_t(i)]->MarkDirty();
    }
    bar.picture = Picture(120, 6, true, 41);
    Frame frame;
    frame.parts = manager->changedParts.Count();
    log->Clear();
    ground.draws = bar.draws = 0;
    for (auto& s : sprites) s->draws = 0;
    manager->DrawScreen();
    Graphics(screen.get()).end_draw();
    frame.deviceDraws = log->Draws();
    frame.widgetDraws = ground.draws + bar.draws;
    frame.mostByOne = std::max(ground.draws, bar.draws);
    for (auto& s : sprites) {
      frame.widgetDraws += s->draws;
      frame.mostByOne = std::max(frame.mostByOne, s->draws);
    }
    frame.pixels = ReadScreen();
    return frame;
  }

  CutScreenHost screenHost;
  std::unique_ptr<WidgetManager> manager;
  Sprite ground, bar;
  std::vector<std::unique_ptr<Sprite>> sprites;
};

// One part, two far apart, the most parts a frame keeps, and one sprite past it (the parts then
// become the box around them all). The bar crosses the first row's parts.
TEST_F(OnePassFrame, EachSpriteGoesToTheDeviceAtMostOnceAFrameWithThePixelsOfAPassAPart) {
  const struct {
    std::vector<int> marked;
    int parts;
  } cases[] = {{{5}, 1}, {{0, 3}, 2}, {{0, 1, 2, 3, 4, 6, 9, 11}, 8}, {{0, 1, 2, 3, 4, 6, 9, 11, 5}, 1}};
  const int widgets = int(sprites.size()) + 2;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.marked.size());
    const Frame once = Draw(c.marked, true);
    const Frame byPart = Draw(c.marked, false);
    ASSERT_EQ(once.parts, c.parts);
    EXPECT_LE(once.widgetDraws, widgets);
    EXPECT_EQ(once.deviceDraws, once.widgetDraws);
    EXPECT_EQ(once.mostByOne, 1);
    // A pass a part sent the ground (and the bar) once for each part it reaches.
    if (c.parts > 1) {
      EXPECT_GT(byPart.deviceDraws, once.deviceDraws);
    }
    EXPECT_TRUE(once.pixels == byPart.pixels);
  }
}

// Outside the parts the frame keeps what the frame before drew: the bar's new picture shows
// only where it crosses a part.
TEST_F(OnePassFrame, OutsideThePartsTheFrameBeforeStays) {
  const std::vector<uint32_t> before = [&] {
    Draw({}, true);
    return ReadScreen();
  }();
  const Frame once = Draw({0, 3}, true);
  auto inPart = [](int x, int y) { return y >= 8 && y < 32 && ((x >= 8 && x < 32) || (x >= 128 && x < 152)); };
  int changedInside = 0;
  for (int y = 0; y < kH; ++y)
    for (int x = 0; x < kW; ++x) {
      const size_t at = size_t(y) * kW + x;
      if (inPart(x, y)) {
        changedInside += once.pixels[at] != before[at];
        continue;
      }
      ASSERT_EQ(once.pixels[at], before[at]) << x << "," << y;
    }
  EXPECT_GT(changedInside, 0);
}

// Over the whole screen, it draws one thing of its own at a place of its own, as a field draws
// its sprites: the widget reaches every changed part, what it draws need not.
struct Probe : Widget {
  enum Kind { kFill, kPicture, kStretched, kRotated, kWide, kWideMirrored } kind = kFill;
  int atX = 0, atY = 0;
  MemoryImage* picture = nullptr;  // 8 x 8
  MemoryImage* wide = nullptr;     // 128 x 8, of two texture pieces side by side
  bool drawsNothing = false;
  void Draw(Graphics* g) override {
    if (drawsNothing) return;
    switch (kind) {
      case kFill:
        g->SetColor(Color(200, 30, 40, 255));
        g->FillRect(atX, atY, 8, 8);
        break;
      case kPicture: g->DrawImage(picture, atX, atY); break;
      case kStretched: g->DrawImageStretched(picture, atX, atY, 16, 8); break;
      case kRotated: g->DrawImageRotated(picture, atX, atY, 3.14159265358979 / 4); break;
      case kWide: g->DrawImage(wide, atX, atY); break;
      case kWideMirrored: g->DrawImageMirror(wide, atX, atY); break;
    }
  }
};

// One changed part, clear of the sprites and the bar: the device is sent what reaches it, to
// the pixel, and nothing that lies wholly outside it, however near. The pixels an 8 x 8 thing
// at (x, y) covers are x..x+7 (stretched to 16 wide x..x+15; turned by 45 degrees about its
// centre, whose corners then lie 4 * sqrt(2) from it, x-2..x+9), and the part's are 72..87
// each way. Of a picture over two texture pieces, 64 pixels each, only a piece that reaches
// the part is sent.
TEST_F(OnePassFrame, ADrawWhollyOutsideTheChangedPartsIsNotSent) {
  const Rect part(72, 72, 16, 16);
  Probe probe;
  probe.picture = Picture(8, 8, true, 77);
  probe.wide = Picture(128, 8, true, 78, kTextureFlagSmallPieces | kTextureFlagNoR5G6B5);
  probe.Resize(0, 0, kW, kH);
  manager->AddWidget(&probe);
  auto frameDraws = [&] {
    manager->AddChangedArea(Rect(0, 0, kW, kH));
    manager->DrawScreen();
    Graphics(screen.get()).end_draw();
    manager->AddChangedArea(part);
    log->Clear();
    manager->DrawScreen();
    Graphics(screen.get()).end_draw();
    return log->Draws();
  };
  probe.drawsNothing = true;
  const int others = frameDraws();  // the ground's
  probe.drawsNothing = false;
  const struct {
    Probe::Kind kind;
    int x, y;
    int sent;  // draws
  } cases[] = {
      // Past the part's right edge: overlapping its last column, just beside it, a pixel off.
      {Probe::kFill, 87, 76, 1},
      {Probe::kFill, 88, 76, 0},
      {Probe::kFill, 89, 76, 0},
      // Before its left edge, above it, below it.
      {Probe::kFill, 65, 76, 1},
      {Probe::kFill, 64, 76, 0},
      {Probe::kFill, 63, 76, 0},
      {Probe::kFill, 76, 65, 1},
      {Probe::kFill, 76, 64, 0},
      {Probe::kFill, 76, 87, 1},
      {Probe::kFill, 76, 88, 0},
      {Probe::kPicture, 87, 76, 1},
      {Probe::kPicture, 88, 76, 0},
      {Probe::kPicture, 76, 65, 1},
      {Probe::kPicture, 76, 64, 0},
      {Probe::kStretched, 57, 76, 1},
      {Probe::kStretched, 56, 76, 0},
      {Probe::kStretched, 55, 76, 0},
      {Probe::kRotated, 63, 76, 1},
      {Probe::kRotated, 62, 76, 0},
      {Probe::kRotated, 61, 76, 0},
      {Probe::kRotated, 89, 76, 1},
      {Probe::kRotated, 90, 76, 0},
      {Probe::kRotated, 76, 89, 1},
      {Probe::kRotated, 76, 90, 0},
      // The first piece beside the part, overlapping it, a pixel off.
      {Probe::kWide, 8, 76, 1},
      {Probe::kWide, 9, 76, 2},
      {Probe::kWide, 7, 76, 1},
      {Probe::kWideMirrored, 8, 76, 1},
      {Probe::kWideMirrored, 9, 76, 2},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.kind << " at " << c.x << "," << c.y);
    probe.kind = c.kind;
    probe.atX = c.x;
    probe.atY = c.y;
    EXPECT_EQ(frameDraws(), others + c.sent);
    if (c.kind != Probe::kFill || !c.sent) continue;
    // What is sent lands: the one pixel of the fill within the part shows its colour.
    const std::vector<uint32_t> pixels = ReadScreen();
    const int x = std::clamp(c.x, part.x, part.x + part.width - 1),
              y = std::clamp(c.y, part.y, part.y + part.height - 1);
    EXPECT_EQ(pixels[size_t(y) * kW + x] & 0xFFFFFF, 0xC81E28u);
  }
  manager->RemoveWidget(&probe);
}

// The cut is the back buffer's: a picture drawn into while the screen is cut (a render target)
// gets every draw wherever it lies, and once drawing goes back to the screen a draw outside the
// parts is passed over again.
TEST_F(OnePassFrame, DrawsIntoAPictureAreSentWhileTheScreenIsCut) {
  const Rect part(72, 72, 16, 16);
  ASSERT_TRUE(d3d->CutDrawing(&part));
  RTImage picture(nullptr, d3d.get());
  picture.Create(32, 32);
  log->Clear();
  {
    Graphics g(&picture);
    g.begin_draw();
    g.SetColor(Color(200, 30, 40, 255));
    g.FillRect(2, 3, 4, 4);
    g.end_draw();
  }
  EXPECT_EQ(log->Draws(), 1);
  EXPECT_EQ(picture.GetBits()[3 * 32 + 2] & 0xFFFFFF, 0xC81E28u);
  log->Clear();
  Graphics screenGraphics(screen.get());
  screenGraphics.SetColor(Color(200, 30, 40, 255));
  screenGraphics.FillRect(2, 3, 4, 4);
  screenGraphics.FillRect(80, 80, 4, 4);
  EXPECT_EQ(log->Draws(), 1);
  d3d->CutDrawing(nullptr, 0);
}

}  // namespace one_pass_frame_test
}  // namespace gl3d
