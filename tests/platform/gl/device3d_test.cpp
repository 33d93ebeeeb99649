// The OpenGL 3-D device on a surfaceless EGL context (no window, no display server). Each case
// draws with the device's own conventions and reads the target back.
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "platform/Device3D.h"
#include "tests/platform/gl/Device3DFixture.h"

namespace {

using namespace platform;
using namespace device3d_test;

TEST_F(DeviceTest, ClearFillsTheWholeTargetAndReadsBackExactly) {
  ASSERT_EQ(device->Clear(kClearTarget, 0xFF336699, 1.0f, 0), kOk3D);
  auto p = ReadTarget();
  EXPECT_EQ(At(p, 0, 0), 0xFF336699u);
  EXPECT_EQ(At(p, 63, 47), 0xFF336699u);
}

TEST_F(DeviceTest, HalfPixelShiftedRectangleCoversExactlyItsPixels) {
  device->Clear(kClearTarget, 0xFF000000, 1, 0);
  device->SetTexture(0, nullptr);
  Quad(10, 20, 5, 5, 0xFFFF0000);
  auto p = ReadTarget();
  for (int y = 18; y < 27; ++y)
    for (int x = 8; x < 17; ++x) {
      const bool inside = x >= 10 && x < 15 && y >= 20 && y < 25;
      EXPECT_EQ(At(p, x, y), inside ? 0xFFFF0000u : 0xFF000000u) << x << "," << y;
    }
}

TEST_F(DeviceTest, PointSampledTextureMapsTexelsToPixelsOneToOne) {
  device->Clear(kClearTarget, 0xFF000000, 1, 0);
  auto t = Texture(2, 2, {0xFFFF0000, 0xFF00FF00, 0xFF0000FF, 0xFFFFFFFF});
  device->SetTexture(0, t.get());
  device->SetTextureStageState(0, kTssColorOp, kTopModulate);
  device->SetTextureStageState(0, kTssColorArg2, kTaDiffuse);
  device->SetTextureStageState(0, kTssAlphaOp, kTopModulate);
  device->SetTextureStageState(0, kTssAlphaArg2, kTaDiffuse);
  Quad(4, 6, 2, 2, 0xFFFFFFFF);
  auto p = ReadTarget();
  // Texel row 0 is the top row of the picture.
  EXPECT_EQ(At(p, 4, 6), 0xFFFF0000u);
  EXPECT_EQ(At(p, 5, 6), 0xFF00FF00u);
  EXPECT_EQ(At(p, 4, 7), 0xFF0000FFu);
  EXPECT_EQ(At(p, 5, 7), 0xFFFFFFFFu);
}

TEST_F(DeviceTest, AlphaTestGreaterThanZeroLeavesTransparentPixelsAlone) {
  device->Clear(kClearTarget, 0xFF101010, 1, 0);
  device->SetRenderState(kRsAlphaTestEnable, 1);
  device->SetRenderState(kRsAlphaFunc, kCmpGreater);
  device->SetRenderState(kRsAlphaRef, 0);
  // Blending off: without the test the transparent quad would overwrite the target.
  Quad(0, 0, 4, 4, 0x00FFFFFF);
  Quad(8, 0, 4, 4, 0x01FFFFFF);
  auto p = ReadTarget();
  EXPECT_EQ(At(p, 1, 1), 0xFF101010u);
  EXPECT_EQ(At(p, 9, 1), 0x01FFFFFFu);
}

TEST_F(DeviceTest, StageAndAlphaTestStatesChangedBetweenDrawsEachTakeEffect) {
  device->Clear(kClearTarget, 0xFF000000, 1, 0);
  auto grey = Texture(1, 1, {0xFF808080});
  device->SetTexture(0, grey.get());
  device->SetTextureStageState(0, kTssColorArg2, kTaDiffuse);
  const uint32_t green = 0xFF00FF00;
  struct Step {
    uint32_t colorOp, alphaTest, alphaRef;
  };
  // Modulate, stage off, texture alone, modulate again, then the alpha test passing and failing
  // on the reference alone.
  const Step steps[] = {{kTopModulate, 0, 0},        {kTopDisable, 0, 0},         {kTopSelectArg1, 0, 0},
                        {kTopModulate, 0, 0},        {kTopModulate, 1, 0x10},     {kTopModulate, 1, 0xFF}};
  for (int i = 0; i < 6; ++i) {
    device->SetTextureStageState(0, kTssColorOp, steps[i].colorOp);
    device->SetRenderState(kRsAlphaTestEnable, steps[i].alphaTest);
    device->SetRenderState(kRsAlphaFunc, kCmpGreater);
    device->SetRenderState(kRsAlphaRef, steps[i].alphaRef);
    Quad(float(i * 4), 0, 2, 2, green);
  }
  auto p = ReadTarget();
  // Texture 128 times diffuse: 128 / 255 * 1 = 128 / 255 in green, nothing in red or blue.
  EXPECT_EQ(At(p, 0, 0), 0xFF008000u);
  EXPECT_EQ(At(p, 4, 0), green);
  EXPECT_EQ(At(p, 8, 0), 0xFF808080u);
  EXPECT_EQ(At(p, 12, 0), 0xFF008000u);
  EXPECT_EQ(At(p, 16, 0), 0xFF008000u);  // alpha 255 > 16
  EXPECT_EQ(At(p, 20, 0), 0xFF000000u);  // alpha 255 is not > 255: left alone
}

TEST_F(DeviceTest, BlendModesOfTheEngine) {
  struct Case {
    uint32_t src, dst, colour, expected;
  } cases[] = {
      // normal: half-transparent red over grey 0x80
      {kBlendSrcAlpha, kBlendInvSrcAlpha, 0x80FF0000, 0xFFBF4040},
      // additive: source times its alpha plus the destination
      {kBlendSrcAlpha, kBlendOne, 0x80FF0000, 0xFFFF8080},
      // multiply: the destination times the source colour
      {kBlendZero, kBlendSrcColor, 0xFF808080, 0xFF404040},
  };
  for (const Case& c : cases) {
    device->Clear(kClearTarget, 0xFF808080, 1, 0);
    device->SetRenderState(kRsAlphaBlendEnable, 1);
    device->SetRenderState(kRsSrcBlend, c.src);
    device->SetRenderState(kRsDestBlend, c.dst);
    Quad(0, 0, 2, 2, c.colour);
    auto p = ReadTarget();
    const uint32_t got = At(p, 0, 0);
    for (int shift = 0; shift < 24; shift += 8)
      EXPECT_NEAR(int((got >> shift) & 0xFF), int((c.expected >> shift) & 0xFF), 1) << std::hex << got;
  }
}

TEST_F(DeviceTest, SeparateAlphaMaxKeepsTheLargerAlphaInARenderTarget) {
  std::shared_ptr<Texture3D> rt;
  ASSERT_EQ(device->CreateTexture(16, 16, 1, kUsageRenderTarget, Format3D::A8R8G8B8, Pool3D::Default, &rt), kOk3D);
  std::shared_ptr<Surface3D> surface;
  rt->GetSurfaceLevel(0, &surface);
  ASSERT_EQ(device->SetRenderTarget(0, surface), kOk3D);
  device->Clear(kClearTarget, 0, 1, 0);
  device->SetRenderState(kRsAlphaBlendEnable, 1);
  device->SetRenderState(kRsSrcBlend, kBlendSrcAlpha);
  device->SetRenderState(kRsDestBlend, kBlendInvSrcAlpha);
  device->SetRenderState(kRsSeparateAlphaBlendEnable, 1);
  device->SetRenderState(kRsBlendOpAlpha, kBlendOpMax);
  Quad(0, 0, 4, 4, 0xC0FFFFFF);
  Quad(0, 0, 4, 4, 0x40000000);
  auto p = ReadTarget();
  EXPECT_EQ(At(p, 1, 1) >> 24, 0xC0u);
  // Rows come back top first: the drawn square is at the top left, the rest is still clear.
  EXPECT_EQ(At(p, 1, 14), 0u);
}

TEST_F(DeviceTest, CullingCounterClockwiseDropsTrianglesTurningLeftOnTheScreen) {
  device->Clear(kClearTarget, 0xFF000000, 1, 0);
  device->SetRenderState(kRsCullMode, kCullCCW);
  device->SetFVF(kTL);
  // On a screen whose y runs down, (0,0) (10,0) (0,10) turns clockwise: front facing, drawn.
  TLVertex cw[3] = {V(0, 0, 0xFFFF0000), V(10, 0, 0xFFFF0000), V(0, 10, 0xFFFF0000)};
  TLVertex ccw[3] = {V(20, 0, 0xFF00FF00), V(20, 10, 0xFF00FF00), V(30, 0, 0xFF00FF00)};
  device->DrawPrimitiveUP(Primitive3D::TriangleList, 1, cw, sizeof(TLVertex));
  device->DrawPrimitiveUP(Primitive3D::TriangleList, 1, ccw, sizeof(TLVertex));
  auto p = ReadTarget();
  EXPECT_EQ(At(p, 2, 2), 0xFFFF0000u);
  EXPECT_EQ(At(p, 22, 2), 0xFF000000u);
}

TEST_F(DeviceTest, TransformedVerticesUseRowVectorsAndAViewportWithYDown) {
  device->Clear(kClearTarget, 0xFF000000, 1, 0);
  // Projection that maps x 0..64 and y 0..48 (y up) onto the viewport, as row vectors do: the
  // translation sits in the fourth row.
  Matrix3D proj;
  proj.m[0][0] = 2.0f / 64;
  proj.m[1][1] = 2.0f / 48;
  proj.m[3][0] = -1;
  proj.m[3][1] = -1;
  device->SetTransform(kTsProjection, proj);
  Matrix3D world;
  world.m[3][0] = 8;  // moves x by 8
  device->SetTransform(kTsWorld, world);
  device->SetFVF(kUntransformed);
  // A square from model (0,0) to (4,4): with y up it lands at the bottom-left of the picture.
  Vertex3 q[4] = {{0, 0, 0.5f, 0xFFFFFF00, 0, 0, 0, 0, 0}, {4, 0, 0.5f, 0xFFFFFF00, 0, 0, 0, 0, 0},
                  {0, 4, 0.5f, 0xFFFFFF00, 0, 0, 0, 0, 0}, {4, 4, 0.5f, 0xFFFFFF00, 0, 0, 0, 0, 0}};
  ASSERT_EQ(device->DrawPrimitiveUP(Primitive3D::TriangleStrip, 2, q, sizeof(Vertex3)), kOk3D);
  auto p = ReadTarget();
  // Model x 8..12 covers pixel centres 8..11; model y 0..4 is the bottom rows 44..47.
  EXPECT_EQ(At(p, 8, 47), 0xFFFFFF00u);
  EXPECT_EQ(At(p, 11, 44), 0xFFFFFF00u);
  EXPECT_EQ(At(p, 12, 44), 0xFF000000u);
  EXPECT_EQ(At(p, 8, 43), 0xFF000000u);
  EXPECT_EQ(At(p, 8, 0), 0xFF000000u);
}

TEST_F(DeviceTest, TextureMatrixMovesTwoCoordinatesByItsThirdRow) {
  device->Clear(kClearTarget, 0xFF000000, 1, 0);
  auto t = Texture(4, 1, {0xFFFF0000, 0xFF00FF00, 0xFF0000FF, 0xFFFFFFFF});
  device->SetTexture(0, t.get());
  device->SetTextureStageState(0, kTssColorOp, kTopSelectArg1);
  device->SetTextureStageState(0, kTssAlphaOp, kTopSelectArg1);
  device->SetSamplerState(0, kSampAddressU, kAddressWrap);
  Matrix3D m;
  m.m[2][0] = 0.25f;  // u + one texel
  m.m[3][0] = 0.5f;   // the fourth row does not move two coordinates
  device->SetTransform(kTsTexture0, m);
  device->SetTextureStageState(0, kTssTextureTransformFlags, kTtffCount3);
  Matrix3D proj;
  proj.m[0][0] = 2.0f / 64;
  proj.m[1][1] = -2.0f / 48;
  proj.m[3][0] = -1;
  proj.m[3][1] = 1;  // y down, to compare with pixel rows directly
  device->SetTransform(kTsProjection, proj);
  device->SetFVF(kUntransformed);
  // From -0.5 to 3.5: pixel centre i meets the middle of texel i.
  Vertex3 q[4] = {{-0.5f, -0.5f, 0.5f, 0xFFFFFFFF, 0, 0, 0, 0, 0}, {3.5f, -0.5f, 0.5f, 0xFFFFFFFF, 0, 1, 0, 0, 0},
                  {-0.5f, 0.5f, 0.5f, 0xFFFFFFFF, 0, 0, 1, 0, 0}, {3.5f, 0.5f, 0.5f, 0xFFFFFFFF, 0, 1, 1, 0, 0}};
  ASSERT_EQ(device->DrawPrimitiveUP(Primitive3D::TriangleStrip, 2, q, sizeof(Vertex3)), kOk3D);
  auto p = ReadTarget();
  EXPECT_EQ(At(p, 0, 0), 0xFF00FF00u);
  EXPECT_EQ(At(p, 1, 0), 0xFF0000FFu);
  EXPECT_EQ(At(p, 2, 0), 0xFFFFFFFFu);
  EXPECT_EQ(At(p, 3, 0), 0xFFFF0000u);  // wrapped round
}

TEST_F(DeviceTest, SixteenBitTexturesSampleAsTheirChannelFractions) {
  std::shared_ptr<Texture3D> t;
  ASSERT_EQ(device->CreateTexture(1, 1, 1, 0, Format3D::R5G6B5, Pool3D::Managed, &t), kOk3D);
  LockedRect3D locked;
  ASSERT_EQ(t->LockRect(0, &locked, nullptr, 0), kOk3D);
  *static_cast<uint16_t*>(locked.bits) = 0xF800 | (32 << 5) | 0;  // red 31, green 32, blue 0
  t->UnlockRect(0);
  DrawTexelsAlone(t.get(), 1, 1);
  auto p = ReadTarget();
  EXPECT_EQ(At(p, 0, 0), 0xFFFF8200u);  // 32 / 63 of 255 rounds to 0x82
}

// Every channel value of the opaque 16-bit form, one texel a pixel along the top row, reaches an
// eight-bit target widened the usual way: the value's top bits repeated below it (5 bits:
// n << 3 | n >> 2, 6 bits: n << 2 | n >> 4), as 3 -> 0x18, 12 -> 0x30, 31 -> 0xFF, 63 -> 0xFF.
// Red and blue run 0..31 (blue downwards), green 0..63, two texels a red value.
TEST_F(DeviceTest, EveryOpaqueSixteenBitChannelValueSamplesWidenedToEightBits) {
  std::shared_ptr<Texture3D> t;
  ASSERT_EQ(device->CreateTexture(64, 1, 1, 0, Format3D::R5G6B5, Pool3D::Managed, &t), kOk3D);
  LockedRect3D locked;
  ASSERT_EQ(t->LockRect(0, &locked, nullptr, 0), kOk3D);
  for (uint32_t i = 0; i < 64; ++i)
    static_cast<uint16_t*>(locked.bits)[i] = uint16_t((i / 2) << 11 | i << 5 | (31 - i / 2));
  ASSERT_EQ(t->UnlockRect(0), kOk3D);
  DrawTexelsAlone(t.get(), 64, 1);
  auto p = ReadTarget();
  auto of5 = [](uint32_t n) { return n << 3 | n >> 2; };
  auto of6 = [](uint32_t n) { return n << 2 | n >> 4; };
  for (uint32_t i = 0; i < 64; ++i) {
    const uint32_t want = 0xFF000000u | of5(i / 2) << 16 | of6(i) << 8 | of5(31 - i / 2);
    EXPECT_EQ(At(p, int(i), 0), want) << "texel " << i;
  }
}

TEST_F(DeviceTest, LocksReadBackWhatWasUploadedInEveryFormatAndAPartLockKeepsTheRest) {
  struct Case {
    Format3D format;
    uint32_t bytes;
    uint32_t first, second;  // two texel values of the format
  };
  // Every channel value of the 16-bit forms must come back as it went up.
  const Case cases[] = {{Format3D::A8R8G8B8, 4, 0x80FF7F01u, 0x00010203u},
                        {Format3D::A4R4G4B4, 2, 0xF71Au, 0x0E95u},
                        {Format3D::R5G6B5, 2, 0xF81Fu, 0x07E1u}};
  for (const Case& c : cases) {
    std::shared_ptr<Texture3D> t;
    ASSERT_EQ(device->CreateTexture(3, 2, 1, 0, c.format, Pool3D::Managed, &t), kOk3D);
    auto put = [&](LockedRect3D& l, uint32_t x, uint32_t y, uint32_t v) {
      std::memcpy(static_cast<uint8_t*>(l.bits) + y * uint32_t(l.pitch) + x * c.bytes, &v, c.bytes);
    };
    auto get = [&](const LockedRect3D& l, uint32_t x, uint32_t y) {
      uint32_t v = 0;
      std::memcpy(&v, static_cast<const uint8_t*>(l.bits) + y * uint32_t(l.pitch) + x * c.bytes, c.bytes);
      return v;
    };
    LockedRect3D locked;
    // A new texture reads as zero.
    ASSERT_EQ(t->LockRect(0, &locked, nullptr, 0), kOk3D);
    EXPECT_EQ(get(locked, 2, 1), 0u);
    for (uint32_t y = 0; y < 2; ++y)
      for (uint32_t x = 0; x < 3; ++x) put(locked, x, y, c.first);
    ASSERT_EQ(t->UnlockRect(0), kOk3D);
    // Only the middle texel of the bottom row is locked and changed.
    const Rect3D middle{1, 1, 2, 2};
    ASSERT_EQ(t->LockRect(0, &locked, &middle, 0), kOk3D);
    EXPECT_EQ(get(locked, 0, 0), c.first);
    put(locked, 0, 0, c.second);
    ASSERT_EQ(t->UnlockRect(0), kOk3D);
    ASSERT_EQ(t->LockRect(0, &locked, nullptr, kLockReadOnly), kOk3D);
    for (uint32_t y = 0; y < 2; ++y)
      for (uint32_t x = 0; x < 3; ++x)
        EXPECT_EQ(get(locked, x, y), (x == 1 && y == 1) ? c.second : c.first) << int(c.format) << " " << x << "," << y;
    ASSERT_EQ(t->UnlockRect(0), kOk3D);
  }
}

// The lock copies of textures reuse memory: no texture may see another's texels, before or
// beside it, nor a texture made after them show any but its own zeros.
TEST_F(DeviceTest, NoTextureSeesTheTexelsOfAnotherLockedBeforeOrBesideIt) {
  const uint32_t w = 64, h = 64;
  auto filled = Texture(w, h, std::vector<uint32_t>(w * h, 0xABABABABu));
  LockedRect3D a, b;
  ASSERT_EQ(filled->LockRect(0, &a, nullptr, 0), kOk3D);
  std::shared_ptr<Texture3D> fresh;
  ASSERT_EQ(device->CreateTexture(w, h, 1, 0, Format3D::A8R8G8B8, Pool3D::Managed, &fresh), kOk3D);
  ASSERT_EQ(fresh->LockRect(0, &b, nullptr, 0), kOk3D);
  ASSERT_NE(a.bits, b.bits);
  auto texel = [](const LockedRect3D& l, uint32_t x, uint32_t y) {
    uint32_t v = 0;
    std::memcpy(&v, static_cast<const uint8_t*>(l.bits) + y * uint32_t(l.pitch) + x * 4, 4);
    return v;
  };
  EXPECT_EQ(texel(b, 0, 0), 0u);
  EXPECT_EQ(texel(b, w - 1, h - 1), 0u);
  std::memset(b.bits, 0xCD, size_t(b.pitch) * h);
  EXPECT_EQ(texel(a, w - 1, h - 1), 0xABABABABu);
  ASSERT_EQ(fresh->UnlockRect(0), kOk3D);
  ASSERT_EQ(filled->UnlockRect(0), kOk3D);

  // Made, locked with discard and locked again, after both copies went back: zeros each time.
  std::shared_ptr<Texture3D> later;
  ASSERT_EQ(device->CreateTexture(w, h, 1, 0, Format3D::A8R8G8B8, Pool3D::Managed, &later), kOk3D);
  DrawTexelsAlone(later.get(), w, h);
  auto p = ReadTarget();
  // Zero texels draw black, whatever the target keeps of their alpha.
  EXPECT_EQ(At(p, 0, 0) & 0xFFFFFFu, 0u);
  EXPECT_EQ(At(p, int(w) - 1, 47) & 0xFFFFFFu, 0u);  // the target's bottom right
  for (uint32_t flags : {uint32_t(kLockDiscard), 0u}) {
    LockedRect3D c;
    ASSERT_EQ(later->LockRect(0, &c, nullptr, flags), kOk3D);
    EXPECT_EQ(texel(c, 0, 0), 0u) << flags;
    EXPECT_EQ(texel(c, w - 1, h - 1), 0u) << flags;
    ASSERT_EQ(later->UnlockRect(0), kOk3D);
  }
  ASSERT_EQ(filled->LockRect(0, &a, nullptr, kLockReadOnly), kOk3D);
  EXPECT_EQ(texel(a, 0, 0), 0xABABABABu);
  ASSERT_EQ(filled->UnlockRect(0), kOk3D);
}

TEST_F(DeviceTest, VertexBufferDrawsFromItsStreamAndRefusesWhileLocked) {
  std::shared_ptr<VertexBuffer3D> vb;
  ASSERT_EQ(device->CreateVertexBuffer(4000, kUsageDynamic | kUsageWriteOnly, 0, Pool3D::Default, &vb), kOk3D);
  void* data = nullptr;
  ASSERT_EQ(vb->Lock(400, 3 * sizeof(TLVertex), &data, kLockNoOverwrite), kOk3D);
  TLVertex tri[3] = {V(0, 0, 0xFF00FF00), V(8, 0, 0xFF00FF00), V(0, 8, 0xFF00FF00)};
  std::memcpy(data, tri, sizeof tri);
  device->Clear(kClearTarget, 0xFF000000, 1, 0);
  device->SetFVF(kTL);
  device->SetStreamSource(0, vb.get(), 0, sizeof(TLVertex));
  EXPECT_EQ(device->DrawPrimitive(Primitive3D::TriangleList, 10, 1), kErrInvalidCall3D);
  vb->Unlock();
  EXPECT_EQ(device->DrawPrimitive(Primitive3D::TriangleList, 10, 1), kOk3D);
  EXPECT_EQ(device->DrawPrimitive(Primitive3D::TriangleList, 99, 1), kErrInvalidCall3D);
  auto p = ReadTarget();
  EXPECT_EQ(At(p, 1, 1), 0xFF00FF00u);
}

TEST_F(DeviceTest, RenderTargetsCannotBeLockedAndBadSizesAreRefused) {
  std::shared_ptr<Texture3D> t;
  ASSERT_EQ(device->CreateTexture(8, 8, 1, kUsageRenderTarget, Format3D::A8R8G8B8, Pool3D::Default, &t), kOk3D);
  LockedRect3D locked;
  EXPECT_EQ(t->LockRect(0, &locked, nullptr, 0), kErrInvalidCall3D);
  Caps3D caps;
  ASSERT_EQ(device->GetDeviceCaps(&caps), kOk3D);
  EXPECT_GE(caps.maxTextureWidth, 2048u);
  std::shared_ptr<Texture3D> big;
  EXPECT_TRUE(Failed3D(device->CreateTexture(caps.maxTextureWidth + 1, 4, 1, 0, Format3D::A8R8G8B8, Pool3D::Managed, &big)));
  EXPECT_FALSE(big);
}

}  // namespace

namespace {

// Draws that share every state may go out together; they must still land in the order they were
// asked for, each triangle turning the way it was given (strips turn every other one round),
// and a texture written between two draws must not reach the first of them.
TEST_F(DeviceTest, DrawsOfOneStateKeepTheirOrderWindingAndTexels) {
  device->Clear(kClearTarget, 0xFF000000, 1, 0);
  device->SetRenderState(kRsCullMode, kCullCCW);
  device->SetRenderState(kRsAlphaBlendEnable, 1);
  device->SetRenderState(kRsSrcBlend, kBlendSrcAlpha);
  device->SetRenderState(kRsDestBlend, kBlendInvSrcAlpha);
  device->SetTexture(0, nullptr);
  // Half-transparent red, then half-transparent blue over it as a fan, both covering 0..3.
  Quad(0, 0, 4, 4, 0x80FF0000);
  const TLVertex fan[4] = {V(-0.5f, -0.5f, 0x800000FF), V(3.5f, -0.5f, 0x800000FF), V(3.5f, 3.5f, 0x800000FF),
                           V(-0.5f, 3.5f, 0x800000FF)};
  ASSERT_EQ(device->DrawPrimitiveUP(Primitive3D::TriangleFan, 2, fan, sizeof(TLVertex)), kOk3D);

  // A white texel drawn, then overwritten with black and drawn again beside it.
  device->SetRenderState(kRsAlphaBlendEnable, 0);
  auto t = Texture(1, 1, {0xFFFFFFFF});
  device->SetTexture(0, t.get());
  device->SetTextureStageState(0, kTssColorOp, kTopSelectArg1);
  device->SetTextureStageState(0, kTssAlphaOp, kTopSelectArg1);
  Quad(8, 0, 2, 2, 0xFFFFFFFF);
  LockedRect3D locked;
  ASSERT_EQ(t->LockRect(0, &locked, nullptr, kLockDiscard), kOk3D);
  const uint32_t black = 0xFF000000;
  std::memcpy(locked.bits, &black, 4);
  ASSERT_EQ(t->UnlockRect(0), kOk3D);
  Quad(12, 0, 2, 2, 0xFFFFFFFF);

  auto p = ReadTarget();
  // Red: 255 x 128/255 = 128, then times 127/255 under blue = 64; blue 128. Every corner of
  // both quads (each made of two triangles) is covered.
  for (int x : {0, 3})
    for (int y : {0, 3}) {
      const uint32_t got = At(p, x, y);
      EXPECT_NEAR(int((got >> 16) & 0xFF), 0x40, 1) << std::hex << got << " at " << x << "," << y;
      EXPECT_NEAR(int(got & 0xFF), 0x80, 1) << std::hex << got << " at " << x << "," << y;
      EXPECT_EQ((got >> 8) & 0xFF, 0u);
    }
  EXPECT_EQ(At(p, 8, 0), 0xFFFFFFFFu);
  EXPECT_EQ(At(p, 9, 1), 0xFFFFFFFFu);
  EXPECT_EQ(At(p, 12, 0), 0xFF000000u);
  EXPECT_EQ(At(p, 13, 1), 0xFF000000u);
}

}  // namespace
