// A rectangle of one render target copied into the current one: its pixels land as they stand,
// alpha and all, whatever the blend, cut where a draw there would be cut, after the triangles
// drawn before it and under those drawn after.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "tests/platform/gl/Device3DFixture.h"

namespace device_copy_rect_test {

using namespace platform;
using namespace device3d_test;

constexpr uint32_t kBlue = 0xFF0000FF, kRed = 0xFFFF0000, kGreen = 0xFF00FF00;
constexpr uint32_t kSourceW = 16, kSourceH = 12;

// Each texel its own, most of them translucent: a blend would change them.
uint32_t SourceTexel(int x, int y) {
  return uint32_t((x * 16 + y) & 0xFF) << 24 | uint32_t(x) << 16 | uint32_t(y) << 8 | 0x5A;
}

class CopyRect : public DeviceTest {
 protected:
  void SetUp() override {
    DeviceTest::SetUp();
    if (IsSkipped()) return;
    ASSERT_EQ(device->GetRenderTarget(0, &backBuffer), kOk3D);
    ASSERT_EQ(device->CreateTexture(kSourceW, kSourceH, 1, kUsageRenderTarget, Format3D::A8R8G8B8, Pool3D::Default,
                                    &sourceTexture),
              kOk3D);
    sourceTexture->GetSurfaceLevel(0, &source);
    std::vector<uint32_t> texels(size_t(kSourceW) * kSourceH);
    for (uint32_t y = 0; y < kSourceH; ++y)
      for (uint32_t x = 0; x < kSourceW; ++x) texels[y * kSourceW + x] = SourceTexel(int(x), int(y));
    const auto texture = Texture(kSourceW, kSourceH, texels);
    ASSERT_EQ(device->SetRenderTarget(0, source), kOk3D);
    DrawTexelsAlone(texture.get(), kSourceW, kSourceH);  // no blend: the texels as they are
    ASSERT_EQ(device->SetRenderTarget(0, backBuffer), kOk3D);
    // The draws around the copies blend, as the engine's do.
    device->SetTexture(0, nullptr);
    device->SetTextureStageState(0, kTssColorOp, kTopSelectArg2);
    device->SetTextureStageState(0, kTssColorArg2, kTaDiffuse);
    device->SetTextureStageState(0, kTssAlphaOp, kTopSelectArg2);
    device->SetTextureStageState(0, kTssAlphaArg2, kTaDiffuse);
    device->SetRenderState(kRsAlphaBlendEnable, 1);
    device->SetRenderState(kRsSrcBlend, kBlendSrcAlpha);
    device->SetRenderState(kRsDestBlend, kBlendInvSrcAlpha);
    device->Clear(kClearTarget, kBlue, 1, 0);
  }

  // The back buffer holds blue, with the source's rectangle at (x, y) where `inside` says.
  template <typename Inside>
  void ExpectCopied(const Rect3D& from, int x, int y, Inside inside) {
    const auto p = ReadTarget();
    for (int py = 0; py < 48; ++py)
      for (int px = 0; px < 64; ++px) {
        const int sx = px - x + from.left, sy = py - y + from.top;
        const bool copied = sx >= from.left && sx < from.right && sy >= from.top && sy < from.bottom && inside(px, py);
        ASSERT_EQ(At(p, px, py), copied ? SourceTexel(sx, sy) : kBlue) << px << "," << py;
      }
  }

  std::shared_ptr<Surface3D> backBuffer, source;
  std::shared_ptr<Texture3D> sourceTexture;
};

TEST_F(CopyRect, ThePixelsLandAsTheyStandWhateverTheBlend) {
  const Rect3D from{2, 3, 12, 9};
  ASSERT_EQ(device->CopyRect(source.get(), from, 20, 30), kOk3D);
  ExpectCopied(from, 20, 30, [](int, int) { return true; });
  // The whole source, to the target's corner.
  device->Clear(kClearTarget, kBlue, 1, 0);
  const Rect3D all{0, 0, int32_t(kSourceW), int32_t(kSourceH)};
  ASSERT_EQ(device->CopyRect(source.get(), all, 64 - 16, 48 - 12), kOk3D);
  ExpectCopied(all, 48, 36, [](int, int) { return true; });
}

// Cut as a draw at the same place would be: by the viewport, the scissor rectangle, the parts
// of a scissor of several, and the target's edges.
TEST_F(CopyRect, ItIsCutWhereADrawWouldBe) {
  const Rect3D all{0, 0, int32_t(kSourceW), int32_t(kSourceH)};
  const Rect3D parts[2] = {{0, 0, 24, 16}, {26, 20, 64, 48}};
  const struct {
    const char* name;
    int x, y;
    bool scissor;
    uint32_t partCount;  // 0: the rectangle alone
    Viewport3D viewport;
  } cases[] = {
      {"past the left and top edges", -5, -4, false, 0, {0, 0, 64, 48, 0, 1}},
      {"past the right and bottom edges", 56, 40, false, 0, {0, 0, 64, 48, 0, 1}},
      {"by the scissor rectangle", 10, 6, true, 0, {0, 0, 64, 48, 0, 1}},
      {"by a scissor of two parts", 16, 10, true, 2, {0, 0, 64, 48, 0, 1}},
      {"by the viewport", 10, 6, false, 0, {14, 9, 30, 30, 0, 1}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    device->SetRenderState(kRsScissorTestEnable, 0);
    device->SetViewport(Viewport3D{0, 0, 64, 48, 0, 1});
    device->Clear(kClearTarget, kBlue, 1, 0);
    device->SetViewport(c.viewport);
    if (c.partCount > 0)
      ASSERT_EQ(device->SetScissorParts(parts, c.partCount), kOk3D);
    else
      device->SetScissorRect(Rect3D{12, 8, 20, 14});
    device->SetRenderState(kRsScissorTestEnable, c.scissor ? 1 : 0);
    ASSERT_EQ(device->CopyRect(source.get(), all, c.x, c.y), kOk3D);
    const Viewport3D v = c.viewport;
    ExpectCopied(all, c.x, c.y, [&](int px, int py) {
      const bool inView = px >= int(v.x) && px < int(v.x + v.width) && py >= int(v.y) && py < int(v.y + v.height);
      auto in = [&](const Rect3D& r) { return px >= r.left && px < r.right && py >= r.top && py < r.bottom; };
      if (!c.scissor) return inView;
      return inView && (c.partCount > 0 ? in(parts[0]) || in(parts[1]) : in(Rect3D{12, 8, 20, 14}));
    });
  }
}

TEST_F(CopyRect, TrianglesDrawnBeforeLieUnderItAndThoseAfterOver) {
  Quad(0, 10, 64, 2, kRed);  // held by the device when the copy comes
  const Rect3D all{0, 0, int32_t(kSourceW), int32_t(kSourceH)};
  ASSERT_EQ(device->CopyRect(source.get(), all, 10, 4), kOk3D);
  Quad(0, 12, 64, 1, kGreen);
  const auto p = ReadTarget();
  EXPECT_EQ(At(p, 9, 10), kRed);
  EXPECT_EQ(At(p, 10, 10), SourceTexel(0, 6));
  EXPECT_EQ(At(p, 25, 11), SourceTexel(15, 7));
  EXPECT_EQ(At(p, 26, 11), kRed);
  EXPECT_EQ(At(p, 12, 12), kGreen);
  EXPECT_EQ(At(p, 12, 13), SourceTexel(2, 9));
}

// The source must be another render target of the target's format, the rectangle within it.
TEST_F(CopyRect, SourcesAndRectanglesItCannotCopyAreRefused) {
  std::shared_ptr<Texture3D> plain;
  ASSERT_EQ(device->CreateTexture(kSourceW, kSourceH, 1, 0, Format3D::A8R8G8B8, Pool3D::Managed, &plain), kOk3D);
  std::shared_ptr<Surface3D> plainSurface;
  plain->GetSurfaceLevel(0, &plainSurface);
  const int32_t w = int32_t(kSourceW), h = int32_t(kSourceH);
  const struct {
    const char* name;
    Surface3D* from;
    Rect3D r;
    Result3D want;
  } cases[] = {
      {"the whole source", source.get(), {0, 0, w, h}, kOk3D},
      {"its last pixel", source.get(), {w - 1, h - 1, w, h}, kOk3D},
      {"an empty rectangle", source.get(), {4, 4, 4, 4}, kOk3D},
      {"a column past the right", source.get(), {0, 0, w + 1, h}, kErrInvalidCall3D},
      {"a row past the bottom", source.get(), {0, 0, w, h + 1}, kErrInvalidCall3D},
      {"a column before the left", source.get(), {-1, 0, 4, 4}, kErrInvalidCall3D},
      {"a row above the top", source.get(), {0, -1, 4, 4}, kErrInvalidCall3D},
      {"right before left", source.get(), {5, 0, 4, 4}, kErrInvalidCall3D},
      {"bottom above top", source.get(), {0, 5, 4, 4}, kErrInvalidCall3D},
      {"no source", nullptr, {0, 0, 4, 4}, kErrInvalidCall3D},
      {"not a render target", plainSurface.get(), {0, 0, 4, 4}, kErrInvalidCall3D},
      {"the target itself", backBuffer.get(), {0, 0, 4, 4}, kErrInvalidCall3D},
  };
  for (const auto& c : cases) {
    device->Clear(kClearTarget, kBlue, 1, 0);
    EXPECT_EQ(device->CopyRect(c.from, c.r, 3, 2), c.want) << c.name;
    if (c.want != kOk3D) ExpectCopied(Rect3D{}, 0, 0, [](int, int) { return false; });
  }
}

}  // namespace device_copy_rect_test
