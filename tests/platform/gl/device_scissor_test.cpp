// The scissor rectangle cuts draws and clears of the render target to its pixels while the
// scissor test is on, so that a frame kept in the back buffer can be drawn again in one part.
#include <gtest/gtest.h>

#include <vector>

#include "tests/platform/gl/Device3DFixture.h"

namespace {

using namespace platform;
using namespace device3d_test;

constexpr uint32_t kBlack = 0xFF000000, kRed = 0xFFFF0000, kGreen = 0xFF00FF00, kBlue = 0xFF0000FF;

// Inside columns 10..19 and rows 5..14 only.
bool InBox(int x, int y) { return x >= 10 && x < 20 && y >= 5 && y < 15; }

TEST_F(DeviceTest, TheScissorCutsClearsAndDrawsToItsPixelsWhileOn) {
  device->Clear(kClearTarget, kBlack, 1, 0);
  device->SetTexture(0, nullptr);
  ASSERT_EQ(device->SetScissorRect(Rect3D{10, 5, 20, 15}), kOk3D);
  device->Clear(kClearTarget, kBlue, 1, 0);  // off: the whole target
  device->SetRenderState(kRsScissorTestEnable, 1);
  device->Clear(kClearTarget, kRed, 1, 0);
  auto p = ReadTarget();
  for (int y = 0; y < 48; ++y)
    for (int x = 0; x < 64; ++x) ASSERT_EQ(At(p, x, y), InBox(x, y) ? kRed : kBlue) << x << "," << y;

  Quad(0, 0, 64, 48, kGreen);
  device->SetRenderState(kRsScissorTestEnable, 0);
  Quad(0, 20, 4, 1, kBlack);  // off again: drawn where the rectangle does not reach
  p = ReadTarget();
  for (int y = 0; y < 48; ++y)
    for (int x = 0; x < 64; ++x) {
      const uint32_t want = InBox(x, y) ? kGreen : (y == 20 && x < 4) ? kBlack : kBlue;
      ASSERT_EQ(At(p, x, y), want) << x << "," << y;
    }
}

// Quads whose one row or column of pixels is the first inside the rectangle, from each side:
// that row or column is drawn (none is dropped as lying outside), nothing past the rectangle.
TEST_F(DeviceTest, QuadsReachingOnePixelIntoTheScissorFromEachSideDrawThatPixel) {
  const struct {
    float x, y, w, h;
    int px, py;  // the pixel inside
  } cases[] = {
      {4, 8, 7, 1, 10, 8},    // from the left: columns 4..10
      {19, 8, 7, 1, 19, 8},   // from the right: columns 19..25
      {12, 0, 1, 6, 12, 5},   // from above: rows 0..5
      {12, 14, 1, 7, 12, 14}, // from below: rows 14..20
  };
  for (const auto& c : cases) {
    device->SetRenderState(kRsScissorTestEnable, 0);
    device->Clear(kClearTarget, kBlack, 1, 0);
    device->SetTexture(0, nullptr);
    device->SetScissorRect(Rect3D{10, 5, 20, 15});
    device->SetRenderState(kRsScissorTestEnable, 1);
    Quad(c.x, c.y, c.w, c.h, kGreen);
    Quad(30, 30, 4, 4, kRed);  // wholly outside
    const auto p = ReadTarget();
    for (int y = 0; y < 48; ++y)
      for (int x = 0; x < 64; ++x)
        ASSERT_EQ(At(p, x, y), (x == c.px && y == c.py) ? kGreen : kBlack) << c.px << "," << c.py << " at " << x << "," << y;
  }
}

// Changed alone between two draws of the same states, the rectangle cuts the second one by the new one.
TEST_F(DeviceTest, OnlyTheScissorChangedCutsTheNextDraw) {
  device->Clear(kClearTarget, kBlack, 1, 0);
  device->SetTexture(0, nullptr);
  device->SetRenderState(kRsScissorTestEnable, 1);
  device->SetScissorRect(Rect3D{0, 0, 2, 48});
  Quad(0, 0, 8, 1, kRed);
  device->SetScissorRect(Rect3D{0, 0, 6, 48});
  Quad(0, 2, 8, 1, kGreen);
  device->SetRenderState(kRsScissorTestEnable, 0);
  Quad(0, 4, 8, 1, kBlue);
  const auto p = ReadTarget();
  for (int x = 0; x < 10; ++x) {
    EXPECT_EQ(At(p, x, 0), x < 2 ? kRed : kBlack) << x;
    EXPECT_EQ(At(p, x, 2), x < 6 ? kGreen : kBlack) << x;
    EXPECT_EQ(At(p, x, 4), x < 8 ? kBlue : kBlack) << x;
  }
}

// The rectangle must lie within the target: at its edges, one past each, an empty one.
TEST_F(DeviceTest, ScissorRectanglesOutsideTheTargetAreRefused) {
  const struct {
    Rect3D r;
    Result3D want;
  } cases[] = {
      {{0, 0, 64, 48}, kOk3D},           {{0, 0, 65, 48}, kErrInvalidCall3D}, {{0, 0, 64, 49}, kErrInvalidCall3D},
      {{-1, 0, 10, 10}, kErrInvalidCall3D}, {{0, -1, 10, 10}, kErrInvalidCall3D}, {{5, 5, 4, 10}, kErrInvalidCall3D},
      {{5, 5, 10, 4}, kErrInvalidCall3D},  {{5, 5, 5, 5}, kOk3D},               {{63, 47, 64, 48}, kOk3D},
  };
  for (const auto& c : cases) {
    device->SetScissorRect(Rect3D{1, 2, 3, 4});
    EXPECT_EQ(device->SetScissorRect(c.r), c.want) << c.r.left << "," << c.r.top << "," << c.r.right << "," << c.r.bottom;
    Rect3D now;
    ASSERT_EQ(device->GetScissorRect(&now), kOk3D);
    const Rect3D kept = c.want == kOk3D ? c.r : Rect3D{1, 2, 3, 4};
    EXPECT_EQ(now.left, kept.left);
    EXPECT_EQ(now.right, kept.right);
    EXPECT_EQ(now.top, kept.top);
    EXPECT_EQ(now.bottom, kept.bottom);
  }
  // An empty rectangle cuts everything.
  device->Clear(kClearTarget, kBlack, 1, 0);
  device->SetRenderState(kRsScissorTestEnable, 1);
  device->Clear(kClearTarget, kRed, 1, 0);
  device->SetRenderState(kRsScissorTestEnable, 0);
  const auto p = ReadTarget();
  EXPECT_EQ(At(p, 5, 5), kBlack);
}

// A new render target brings a rectangle over all of it (as with its viewport); the caller
// sets its own again when it goes back.
TEST_F(DeviceTest, ANewRenderTargetBringsAScissorOverAllOfIt) {
  std::shared_ptr<Surface3D> backBuffer;
  device->GetRenderTarget(0, &backBuffer);
  std::shared_ptr<Texture3D> rt;
  ASSERT_EQ(device->CreateTexture(16, 8, 1, kUsageRenderTarget, Format3D::A8R8G8B8, Pool3D::Default, &rt), kOk3D);
  std::shared_ptr<Surface3D> rtSurface;
  rt->GetSurfaceLevel(0, &rtSurface);
  device->SetScissorRect(Rect3D{1, 1, 2, 2});
  device->SetRenderState(kRsScissorTestEnable, 1);
  ASSERT_EQ(device->SetRenderTarget(0, rtSurface), kOk3D);
  Rect3D r;
  device->GetScissorRect(&r);
  EXPECT_EQ(r.right, 16);
  EXPECT_EQ(r.bottom, 8);
  device->Clear(kClearTarget, kRed, 1, 0);
  auto p = ReadTarget();
  EXPECT_EQ(At(p, 0, 0), kRed);
  EXPECT_EQ(At(p, 15, 7), kRed);
  ASSERT_EQ(device->SetRenderTarget(0, backBuffer), kOk3D);
  device->GetScissorRect(&r);
  EXPECT_EQ(r.right, 64);
  EXPECT_EQ(r.bottom, 48);
}

// A scissor of several parts: clears and draws reach the pixels of each part, each pixel once
// (an added colour shows a second draw), and nothing between them; the parts come back as set,
// and the rectangle asked for is the box around them.
TEST_F(DeviceTest, AScissorOfSeveralPartsCutsToEachOfThemAndDrawsEachPixelOnce) {
  const Rect3D parts[] = {{2, 2, 6, 5}, {6, 2, 9, 5}, {30, 20, 40, 30}, {0, 40, 64, 48}};
  auto inPart = [&](int x, int y) {
    for (const Rect3D& r : parts)
      if (x >= r.left && x < r.right && y >= r.top && y < r.bottom) return true;
    return false;
  };
  device->Clear(kClearTarget, kBlack, 1, 0);
  device->SetTexture(0, nullptr);
  ASSERT_EQ(device->SetScissorParts(parts, 4), kOk3D);
  device->SetRenderState(kRsScissorTestEnable, 1);
  device->Clear(kClearTarget, kBlue, 1, 0);
  // Added: 0x40 of red over the blue once is 0x400000FF; a second draw would make it 0x80.
  device->SetRenderState(kRsAlphaBlendEnable, 1);
  device->SetRenderState(kRsSrcBlend, kBlendOne);
  device->SetRenderState(kRsDestBlend, kBlendOne);
  Quad(0, 0, 64, 48, 0x00400000);
  device->SetRenderState(kRsAlphaBlendEnable, 0);
  device->SetRenderState(kRsScissorTestEnable, 0);
  const auto p = ReadTarget();
  for (int y = 0; y < 48; ++y)
    for (int x = 0; x < 64; ++x) ASSERT_EQ(At(p, x, y), inPart(x, y) ? 0xFF4000FFu : kBlack) << x << "," << y;

  Rect3D back[kMaxScissorParts3D];
  ASSERT_EQ(device->GetScissorParts(back), 4u);
  for (int i = 0; i < 4; ++i) {
    EXPECT_EQ(back[i].left, parts[i].left);
    EXPECT_EQ(back[i].bottom, parts[i].bottom);
  }
  Rect3D box;
  device->GetScissorRect(&box);
  EXPECT_EQ(box.left, 0);
  EXPECT_EQ(box.top, 2);
  EXPECT_EQ(box.right, 64);
  EXPECT_EQ(box.bottom, 48);
  // A single rectangle set again is the scissor alone.
  device->SetScissorRect(Rect3D{1, 1, 3, 3});
  EXPECT_EQ(device->GetScissorParts(back), 1u);
  EXPECT_EQ(back[0].right, 3);
}

// Parts must lie in the target and not overlap, and there are at most kMaxScissorParts3D of
// them: at the limit, one past it, touching and overlapping by one pixel. A refused set keeps
// the scissor as it was.
TEST_F(DeviceTest, ScissorPartsThatOverlapLieOutsideOrAreTooManyAreRefused) {
  std::vector<Rect3D> eight;
  for (int i = 0; i < int(kMaxScissorParts3D); ++i) eight.push_back(Rect3D{i * 8, 0, i * 8 + 8, 8});
  std::vector<Rect3D> nine = eight;
  nine.push_back(Rect3D{0, 10, 8, 20});
  const struct {
    std::vector<Rect3D> parts;
    Result3D want;
  } cases[] = {
      {eight, kOk3D},
      {nine, kErrInvalidCall3D},
      {{{0, 0, 10, 10}, {10, 0, 20, 10}}, kOk3D},            // touching
      {{{0, 0, 10, 10}, {9, 9, 20, 20}}, kErrInvalidCall3D},  // one pixel shared
      {{{0, 0, 10, 10}, {60, 40, 65, 48}}, kErrInvalidCall3D},
      {{{0, 0, 10, 10}, {60, 40, 64, 48}}, kOk3D},
      {{{0, 0, 10, 10}, {5, 20, 4, 30}}, kErrInvalidCall3D},  // turned over
  };
  for (const auto& c : cases) {
    device->SetScissorRect(Rect3D{1, 2, 3, 4});
    EXPECT_EQ(device->SetScissorParts(c.parts.data(), uint32_t(c.parts.size())), c.want) << c.parts.size();
    Rect3D back[kMaxScissorParts3D];
    EXPECT_EQ(device->GetScissorParts(back), c.want == kOk3D ? uint32_t(c.parts.size()) : 1u);
    if (c.want != kOk3D) {
      EXPECT_EQ(back[0].right, 3);
    }
  }
}

// A new render target brings a rectangle over all of it, whatever parts were set before.
TEST_F(DeviceTest, ANewRenderTargetDropsTheScissorParts) {
  std::shared_ptr<Texture3D> rt;
  ASSERT_EQ(device->CreateTexture(16, 8, 1, kUsageRenderTarget, Format3D::A8R8G8B8, Pool3D::Default, &rt), kOk3D);
  std::shared_ptr<Surface3D> rtSurface;
  rt->GetSurfaceLevel(0, &rtSurface);
  const Rect3D parts[] = {{0, 0, 2, 2}, {4, 4, 6, 6}};
  ASSERT_EQ(device->SetScissorParts(parts, 2), kOk3D);
  device->SetRenderState(kRsScissorTestEnable, 1);
  ASSERT_EQ(device->SetRenderTarget(0, rtSurface), kOk3D);
  Rect3D back[kMaxScissorParts3D];
  ASSERT_EQ(device->GetScissorParts(back), 1u);
  EXPECT_EQ(back[0].right, 16);
  device->Clear(kClearTarget, kRed, 1, 0);
  const auto p = ReadTarget();
  EXPECT_EQ(At(p, 10, 1), kRed);
}

}  // namespace
