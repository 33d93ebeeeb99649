// The device sends OpenGL only the states that changed since the last draw. These cases change
// one kind of state between draws, with no clear or other object change in between (which
// would send everything again), and check that each draw still has exactly its own states.
#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "tests/platform/gl/Device3DFixture.h"

namespace {

using namespace platform;
using namespace device3d_test;

// The alpha test's reference is a value of the program in use. A program left and taken up
// again must get the reference set while another program was in use.
TEST_F(DeviceTest, AProgramTakenUpAgainGetsTheValuesSetWhileAnotherWasInUse) {
  device->Clear(kClearTarget, 0xFF000000, 1, 0);
  auto grey = Texture(1, 1, {0xFF808080});
  device->SetTexture(0, grey.get());
  device->SetTextureStageState(0, kTssColorArg2, kTaDiffuse);
  device->SetRenderState(kRsAlphaTestEnable, 1);
  device->SetRenderState(kRsAlphaFunc, kCmpGreater);
  const uint32_t green = 0xFF00FF00;
  // Modulate with reference 16: drawn (alpha 255 > 16).
  device->SetTextureStageState(0, kTssColorOp, kTopModulate);
  device->SetRenderState(kRsAlphaRef, 0x10);
  Quad(0, 0, 2, 2, green);
  // The texture alone (another program) with reference 255: left alone.
  device->SetTextureStageState(0, kTssColorOp, kTopSelectArg1);
  device->SetRenderState(kRsAlphaRef, 0xFF);
  Quad(4, 0, 2, 2, green);
  // Modulate again, reference still 255: left alone too.
  device->SetTextureStageState(0, kTssColorOp, kTopModulate);
  Quad(8, 0, 2, 2, green);
  // And back to 16 on the same program: drawn.
  device->SetRenderState(kRsAlphaRef, 0x10);
  Quad(12, 0, 2, 2, green);
  auto p = ReadTarget();
  EXPECT_EQ(At(p, 0, 0), 0xFF008000u);  // 128 / 255 of green
  EXPECT_EQ(At(p, 4, 0), 0xFF000000u);
  EXPECT_EQ(At(p, 8, 0), 0xFF000000u);
  EXPECT_EQ(At(p, 12, 0), 0xFF008000u);
}

// The states the pixel shader is built for, each changed alone between draws (and one set again
// to the value it has): every draw has its own shader. A translucent grey texel (alpha 0x40)
// over a green vertex colour, blending off, onto black.
TEST_F(DeviceTest, EachShaderStateChangedAloneTakesEffect) {
  device->Clear(kClearTarget, 0xFF000000, 1, 0);
  auto grey = Texture(1, 1, {0x40808080});
  device->SetTexture(0, grey.get());
  device->SetTextureStageState(0, kTssColorArg2, kTaDiffuse);
  device->SetTextureStageState(0, kTssAlphaArg2, kTaDiffuse);
  device->SetRenderState(kRsAlphaTestEnable, 1);
  device->SetRenderState(kRsAlphaFunc, kCmpGreater);
  device->SetRenderState(kRsAlphaRef, 0x20);
  const std::function<void()> changes[] = {
      [] {},                                                    // texel times colour, alpha 0x40 > 0x20: drawn
      [&] { device->SetTexture(0, nullptr); },                  // no texture: the colour alone, alpha 0xFF
      [&] { device->SetTexture(0, grey.get()); },               // the texture again
      [&] { device->SetRenderState(kRsAlphaFunc, kCmpLess); },  // 0x40 < 0x20 fails
      [&] { device->SetRenderState(kRsAlphaFunc, kCmpLess); },  // set again as it is
      [&] { device->SetRenderState(kRsAlphaTestEnable, 0); },   // no test: drawn
      [&] { device->SetTextureStageState(0, kTssColorOp, kTopSelectArg2); },  // the colour alone
      [&] { device->SetTextureStageState(0, kTssColorOp, kTopModulate); },
      [&] { device->SetRenderState(kRsAlphaTestEnable, 1); },  // the test again, still "less"
  };
  const uint32_t expected[] = {0x40008000, 0xFF00FF00, 0x40008000, 0xFF000000, 0xFF000000,
                               0x40008000, 0x4000FF00, 0x40008000, 0xFF000000};
  int i = 0;
  for (const auto& change : changes) {
    change();
    Quad(float(i++ * 3), 0, 2, 2, 0xFF00FF00);
  }
  auto p = ReadTarget();
  for (int k = 0; k < i; ++k) EXPECT_EQ(At(p, k * 3, 0), expected[k]) << k;
}

// A 2 x 1 texture (black, white) stretched over four pixels. Point sampling: two black, two
// white. Linear with clamped edges: pixel centres at u = 1/8, 3/8, 5/8, 7/8 fall on texel
// positions -0.25, 0.25, 0.75, 1.25, so 0, 0.25, 0.75 and 1 of white: 0, 64, 191, 255.
TEST_F(DeviceTest, OnlyTheFilterChangedTakesEffectAndChangesBack) {
  device->Clear(kClearTarget, 0xFF000000, 1, 0);
  auto t = Texture(2, 1, {0xFF000000, 0xFFFFFFFF});
  device->SetTexture(0, t.get());
  device->SetTextureStageState(0, kTssColorOp, kTopSelectArg1);
  device->SetTextureStageState(0, kTssAlphaOp, kTopSelectArg1);
  device->SetSamplerState(0, kSampAddressU, kAddressClamp);
  device->SetSamplerState(0, kSampAddressV, kAddressClamp);
  auto filter = [&](uint32_t f) {
    device->SetSamplerState(0, kSampMinFilter, f);
    device->SetSamplerState(0, kSampMagFilter, f);
  };
  filter(kFilterPoint);
  Quad(0, 0, 4, 1, 0xFFFFFFFF);
  filter(kFilterLinear);
  Quad(0, 2, 4, 1, 0xFFFFFFFF);
  filter(kFilterPoint);
  Quad(0, 4, 4, 1, 0xFFFFFFFF);
  auto p = ReadTarget();
  const int point[4] = {0, 0, 255, 255}, linear[4] = {0, 64, 191, 255};
  for (int x = 0; x < 4; ++x) {
    EXPECT_EQ(int(At(p, x, 0) & 0xFF), point[x]) << x;
    EXPECT_NEAR(int(At(p, x, 2) & 0xFF), linear[x], 1) << x;
    EXPECT_EQ(int(At(p, x, 4) & 0xFF), point[x]) << x;
  }
}

// Blending changed alone between draws onto a grey target: each quad keeps its own mode.
TEST_F(DeviceTest, OnlyTheBlendingChangedTakesEffect) {
  device->Clear(kClearTarget, 0xFF808080, 1, 0);
  device->SetTexture(0, nullptr);
  device->SetRenderState(kRsAlphaBlendEnable, 1);
  struct Step {
    uint32_t src, dst, colour, expected;
  } steps[] = {
      {kBlendSrcAlpha, kBlendInvSrcAlpha, 0x80FF0000, 0xFFBF4040},  // normal
      {kBlendSrcAlpha, kBlendOne, 0x80FF0000, 0xFFFF8080},          // additive
      {kBlendZero, kBlendSrcColor, 0xFF808080, 0xFF404040},         // multiply
      {kBlendSrcAlpha, kBlendInvSrcAlpha, 0x80FF0000, 0xFFBF4040},  // normal again
  };
  for (int i = 0; i < 4; ++i) {
    device->SetRenderState(kRsSrcBlend, steps[i].src);
    device->SetRenderState(kRsDestBlend, steps[i].dst);
    Quad(float(i * 4), 0, 2, 2, steps[i].colour);
  }
  // Blending off: the colour as it is.
  device->SetRenderState(kRsAlphaBlendEnable, 0);
  Quad(16, 0, 2, 2, 0x80FF0000);
  auto p = ReadTarget();
  for (int i = 0; i < 4; ++i) {
    const uint32_t got = At(p, i * 4, 0);
    for (int shift = 0; shift < 24; shift += 8)
      EXPECT_NEAR(int((got >> shift) & 0xFF), int((steps[i].expected >> shift) & 0xFF), 1) << i << std::hex << got;
  }
  EXPECT_EQ(At(p, 16, 0), 0x80FF0000u);
}

// The viewport cuts pixel-position draws; changed alone, the next draw is cut by the new one.
TEST_F(DeviceTest, OnlyTheViewportChangedCutsTheNextDraw) {
  device->Clear(kClearTarget, 0xFF000000, 1, 0);
  device->SetTexture(0, nullptr);
  device->SetViewport(Viewport3D{0, 0, 2, 48, 0, 1});
  Quad(0, 0, 8, 1, 0xFFFF0000);
  device->SetViewport(Viewport3D{0, 0, 6, 48, 0, 1});
  Quad(0, 2, 8, 1, 0xFF00FF00);
  auto p = ReadTarget();
  for (int x = 0; x < 8; ++x) {
    EXPECT_EQ(At(p, x, 0), x < 2 ? 0xFFFF0000u : 0xFF000000u) << x;
    EXPECT_EQ(At(p, x, 2), x < 6 ? 0xFF00FF00u : 0xFF000000u) << x;
  }
}

}  // namespace
