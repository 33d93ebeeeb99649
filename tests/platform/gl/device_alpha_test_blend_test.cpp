// The engine's alpha test (pass above 0) with the blends it draws with. Normal and additive
// blending put nothing of a fragment whose alpha rounds to 0 into the target, so there the
// test only spares work; with other blends, or another reference, it decides pixels. Each case
// is one texel times a vertex colour over grey 0x40, the pixel worked out from the blend.
#include <gtest/gtest.h>

#include <vector>

#include "platform/Device3D.h"
#include "tests/platform/gl/Device3DFixture.h"

namespace {

using namespace platform;
using namespace device3d_test;

struct Case {
  const char* what;
  uint32_t src, dst, alphaRef, texel, diffuse, expected;
};

constexpr uint32_t kNormalSrc = kBlendSrcAlpha, kNormalDst = kBlendInvSrcAlpha;
constexpr uint32_t kAdditiveSrc = kBlendSrcAlpha, kAdditiveDst = kBlendOne;

// Channels of grey 64 under alpha a (of 255): normal keeps 64 (255 - a) / 255 and adds the
// source's a / 255; additive adds the source's a / 255 to 64. The target's alpha (255) blends
// the same way with the source's alpha as its colour.
const Case kCases[] = {
    {"normal, texel alpha 0", kNormalSrc, kNormalDst, 0, 0x00FFFFFF, 0xFFFFFFFF, 0xFF404040},
    // 64 * 254/255 + 255 * 1/255 = 64.75 -> 65; alpha 255 * 254/255 + 1 * 1/255 = 254.004 -> 254
    {"normal, texel alpha 1", kNormalSrc, kNormalDst, 0, 0x01FFFFFF, 0xFFFFFFFF, 0xFE414141},
    // alpha 1/255 * 127/255 is 0.498 of a step: rounds to 0, and the target stays
    {"normal, alpha under half a step", kNormalSrc, kNormalDst, 0, 0x01FFFFFF, 0x7FFFFFFF, 0xFF404040},
    // red 31.875 + 128 = 159.875, green 31.875 + 64.25 = 96.125, blue 31.875, alpha 127 + 64.25
    {"normal, texel alpha 128", kNormalSrc, kNormalDst, 0, 0x80FF8000, 0xFFFFFFFF, 0xBFA06020},
    {"normal, opaque texel", kNormalSrc, kNormalDst, 0, 0xFF20A0FF, 0xFFFFFFFF, 0xFF20A0FF},
    {"additive, texel alpha 0", kAdditiveSrc, kAdditiveDst, 0, 0x00FFFFFF, 0xFFFFFFFF, 0xFF404040},
    {"additive, texel alpha 1", kAdditiveSrc, kAdditiveDst, 0, 0x01FFFFFF, 0xFFFFFFFF, 0xFF414141},
    {"additive, alpha under half a step", kAdditiveSrc, kAdditiveDst, 0, 0x01FFFFFF, 0x7FFFFFFF, 0xFF404040},
    // red 64 + 128, green 64 + 64.25, blue 64 + 0
    {"additive, texel alpha 128", kAdditiveSrc, kAdditiveDst, 0, 0x80FF8000, 0xFFFFFFFF, 0xFFC08040},
    // red 64 + 32, green 64 + 160, blue 64 + 255 held at 255
    {"additive, opaque texel", kAdditiveSrc, kAdditiveDst, 0, 0xFF20A0FF, 0xFFFFFFFF, 0xFF60E0FF},
    // Where the test decides: the colour added whatever its alpha (white would fill the pixel),
    {"one and one, texel alpha 0", kBlendOne, kBlendOne, 0, 0x00FFFFFF, 0xFFFFFFFF, 0xFF404040},
    // a premultiplied source (red would be added),
    {"premultiplied, texel alpha 0", kBlendOne, kBlendInvSrcAlpha, 0, 0x00FF0000, 0xFFFFFFFF, 0xFF404040},
    // and a reference above 0: alpha 128 is not above 128, so normal blending leaves the grey.
    {"normal, reference 128", kNormalSrc, kNormalDst, 128, 0x80FF8000, 0xFFFFFFFF, 0xFF404040},
    {"additive, reference 128", kAdditiveSrc, kAdditiveDst, 128, 0x80FF8000, 0xFFFFFFFF, 0xFF404040},
};

TEST_F(DeviceTest, AlphaTestWithTheEngineBlendsGivesTheBlendedPixels) {
  device->Clear(kClearTarget, 0xFF404040, 1.0f, 0);
  device->SetTextureStageState(0, kTssColorOp, kTopModulate);
  device->SetTextureStageState(0, kTssColorArg1, kTaTexture);
  device->SetTextureStageState(0, kTssColorArg2, kTaDiffuse);
  device->SetTextureStageState(0, kTssAlphaOp, kTopModulate);
  device->SetTextureStageState(0, kTssAlphaArg1, kTaTexture);
  device->SetTextureStageState(0, kTssAlphaArg2, kTaDiffuse);
  device->SetRenderState(kRsAlphaBlendEnable, 1);
  device->SetRenderState(kRsAlphaTestEnable, 1);
  device->SetRenderState(kRsAlphaFunc, kCmpGreater);
  std::vector<std::shared_ptr<Texture3D>> textures;
  int i = 0;
  for (const Case& c : kCases) {
    textures.push_back(Texture(1, 1, {c.texel}));
    device->SetTexture(0, textures.back().get());
    device->SetRenderState(kRsSrcBlend, c.src);
    device->SetRenderState(kRsDestBlend, c.dst);
    device->SetRenderState(kRsAlphaRef, c.alphaRef);
    Quad(float(2 * i), 2, 1, 1, c.diffuse);
    ++i;
  }
  auto p = ReadTarget();
  i = 0;
  for (const Case& c : kCases) {
    EXPECT_EQ(At(p, 2 * i, 2), c.expected) << c.what << ": 0x" << std::hex << At(p, 2 * i, 2);
    EXPECT_EQ(At(p, 2 * i + 1, 2), 0xFF404040u) << c.what;  // nothing beside the pixel
    ++i;
  }
}

// A particle's see-through texels drawn 200 times over the same pixels, in each of the two
// blends: alpha 0, and alpha 1 under a vertex alpha of 127 (0.498 of a step). Any drift of a
// blend that let such fragments through would add up here; the grey must stay exactly.
TEST_F(DeviceTest, SeeThroughTexelsDrawnManyTimesLeaveTheBackgroundExactly) {
  device->Clear(kClearTarget, 0xFF404040, 1.0f, 0);
  auto sprite = Texture(2, 1, {0x00FFFFFF, 0x01FFFFFF});
  device->SetTexture(0, sprite.get());
  device->SetTextureStageState(0, kTssColorOp, kTopModulate);
  device->SetTextureStageState(0, kTssColorArg2, kTaDiffuse);
  device->SetTextureStageState(0, kTssAlphaOp, kTopModulate);
  device->SetTextureStageState(0, kTssAlphaArg2, kTaDiffuse);
  device->SetRenderState(kRsAlphaBlendEnable, 1);
  device->SetRenderState(kRsAlphaTestEnable, 1);
  device->SetRenderState(kRsAlphaFunc, kCmpGreater);
  device->SetRenderState(kRsAlphaRef, 0);
  device->SetRenderState(kRsSrcBlend, kBlendSrcAlpha);
  const uint32_t dsts[] = {kBlendInvSrcAlpha, kBlendOne};
  for (int b = 0; b < 2; ++b) {
    device->SetRenderState(kRsDestBlend, dsts[b]);
    for (int n = 0; n < 200; ++n) Quad(float(10 * b), 10, 2, 1, 0x7FFFFFFF);
  }
  auto p = ReadTarget();
  for (int x : {0, 1, 10, 11}) EXPECT_EQ(At(p, x, 10), 0xFF404040u) << x;
}

}  // namespace
