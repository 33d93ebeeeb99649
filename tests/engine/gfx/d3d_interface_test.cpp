// The 3-D interface on a recording device: what the device's capabilities decide, the states
// set before drawing, the vertices of each draw, scenes and frames, and the error record.
#include <gtest/gtest.h>

#include "FakeDevice3D.h"
#include "GfxTestUtil.h"
#include "engine/gfx/D3DCheck.h"
#include "engine/gfx/D3DInterface.h"
#include "engine/gfx/Graphics.h"
#include "engine/gfx/MemoryImage.h"
#include "engine/gfx/TextureData.h"
#include "engine/gfx/TextureSizes.h"

namespace {

using namespace Nimb;
using gfxtest::FakeDevice3D;
using gfxtest::FakeDirect3D;
namespace p = platform;

// Runs a D3DInterface against a fake device that records what reaches it, so tests compare states
// and vertices instead of pixels. SetUp has already made a working interface when a test body
// starts, which means the creation clear and the first viewport are on record before the test does
// anything.
class D3D : public ::testing::Test {
 protected:
  // A test may call this again with other capabilities; the new interface then replaces the one
  // from SetUp, and host and device must follow it. The ASSERT leaves only this function, so a
  // failed Init in a second call does not by itself stop the calling test.
  void Start(p::Caps3D caps = {4096, 4096, 0}) {
    auto factory = std::make_unique<FakeDirect3D>(&device);
    factory->caps = caps;
    d3d = std::make_unique<D3DInterface>(std::move(factory));
    host.d3d = d3d.get();
    ASSERT_TRUE(d3d->Init(7, 800, 600, true));
  }
  void SetUp() override { Start(); }
  // Images go first, while the interface that made their textures still exists. The texture limits
  // and the error text are reached through free functions and outlive the interface, so they are
  // reset here to keep one test from changing the next.
  void TearDown() override {
    images.clear();
    d3d.reset();
    ResetTextureLimits();
    ClearD3DErrorText();
  }
  // The fixture owns the image and the returned pointer stays good until TearDown: growing the
  // vector moves the unique_ptrs, not the images they hold.
  MemoryImage* Image(int w, int h, uint32_t word) {
    images.push_back(gfxtest::Filled(w, h, word));
    return images.back().get();
  }

  gfxtest::D3DTestHost host;
  // Filled in through the factory, which gets this pointer's address; the tests only look through
  // it and do not delete it.
  FakeDevice3D* device = nullptr;
  std::unique_ptr<D3DInterface> d3d;
  std::vector<std::unique_ptr<MemoryImage>> images;
};

// The default capabilities report 4096 each way, yet the limit comes out as 2048: larger sizes are
// cut down.
TEST_F(D3D, LimitsFromALargeDevice) {
  const TextureLimits& l = GetTextureLimits();
  EXPECT_EQ(l.maxWidth, 2048);
  EXPECT_EQ(l.maxHeight, 2048);
  EXPECT_EQ(l.minWidth, 2);
  EXPECT_EQ(l.minHeight, 2);
  EXPECT_EQ(l.maxAspectRatio, 65536);
  EXPECT_EQ(l.supportedFormats, 7);
  // The device was made for the window, with two back buffers and the first frame cleared black.
  EXPECT_EQ(d3d->GetPresentParameters().window, 7u);
  EXPECT_EQ(d3d->GetPresentParameters().backBufferCount, 2u);
  // Counts the coming presents that are still to be followed by a clear, one for each of the two
  // back buffers.
  EXPECT_EQ(d3d->GetClearFrames(), 2);
  ASSERT_FALSE(device->clears.empty());
  EXPECT_EQ(device->clears[0].argb, 0xFF000000u);
  EXPECT_EQ(device->viewport.width, 800u);
}

// With no size reported, minimum and maximum meet at 64, so 64 x 64 is the one size allowed. The
// third capability is 0 here as in the default set, so the ratio of 1 comes from the missing
// sizes.
TEST_F(D3D, LimitsFromADeviceReportingNoTextureSize) {
  Start({0, 0, 0});
  const TextureLimits& l = GetTextureLimits();
  EXPECT_EQ(l.maxWidth, 64);
  EXPECT_EQ(l.minWidth, 64);
  EXPECT_EQ(l.maxHeight, 64);
  EXPECT_EQ(l.minHeight, 64);
  EXPECT_EQ(l.maxAspectRatio, 1);
}

TEST_F(D3D, CheckErrorRecordsContextAndNameAndKeepsItInTheRegistry) {
  // The return value is true for a failure, and a success leaves no text behind.
  EXPECT_FALSE(D3DCheckError(p::kOk3D, "CreateDevice"));
  EXPECT_TRUE(GetD3DErrorText().empty());
  EXPECT_TRUE(D3DCheckError(p::kErrInvalidCall3D, "CreateDevice"));
  EXPECT_EQ(GetD3DErrorText(), "CreateDevice: D3DERR_INVALIDCALL");
  EXPECT_EQ(host.registry["Test3D\\RuntimeError"], "CreateDevice: D3DERR_INVALIDCALL");
}

TEST_F(D3D, NoDeviceWhenNoContextCanBeMade) {
  auto factory = std::make_unique<FakeDirect3D>();
  factory->fail = true;
  D3DInterface none(std::move(factory));
  EXPECT_FALSE(none.Init(0, 800, 600, true));
  EXPECT_FALSE(none.HasDevice());
  EXPECT_EQ(GetD3DErrorText(), "CreateDevice: D3DERR_NOTAVAILABLE");
  // A null factory has to make Init return false, not be dereferenced.
  D3DInterface noObject(nullptr);
  EXPECT_FALSE(noObject.Init(0, 800, 600, true));
}

// These are the defaults a null context must give. Compare the next test, where a context replaces
// the colour operation, culling and fog, and its second image switches stage 1 on.
TEST_F(D3D, StatesWithoutADrawingContext) {
  ASSERT_TRUE(d3d->Setup3DState(nullptr));
  EXPECT_EQ(device->stageStates[0][p::kTssColorOp], p::kTopAddSigned);
  EXPECT_EQ(device->RS(p::kRsCullMode), p::kCullNone);
  EXPECT_EQ(device->RS(p::kRsFogEnable), 0u);
  EXPECT_EQ(device->stageStates[1][p::kTssColorOp], p::kTopDisable);
  EXPECT_EQ(device->stageStates[1][p::kTssAlphaOp], p::kTopDisable);
  EXPECT_EQ(device->RS(p::kRsSrcBlend), p::kBlendSrcAlpha);
  EXPECT_EQ(device->RS(p::kRsDestBlend), p::kBlendInvSrcAlpha);
}

TEST_F(D3D, StatesFollowTheContext) {
  Graphics g;
  g.mTextureColorOp = 4;
  g.mNoCulling = false;
  g.SetFogEnabled(true);
  g.SetFogColor(Color(1, 2, 3, 4));
  g.SetFogDensity(0.5f);
  MemoryImage* mask = Image(4, 4, 0x80FFFFFF);
  g.SetTexture1Image(mask);
  ASSERT_TRUE(d3d->Setup3DState(&g));
  EXPECT_EQ(device->stageStates[0][p::kTssColorOp], p::kTopModulate);
  EXPECT_EQ(device->RS(p::kRsCullMode), p::kCullCCW);
  EXPECT_EQ(device->RS(p::kRsFogEnable), 1u);
  // The fog colour is packed with alpha on top: (1, 2, 3, 4) becomes 0x04010203.
  EXPECT_EQ(device->RS(p::kRsFogColor), 0x04010203u);
  EXPECT_EQ(device->RS(p::kRsFogTableMode), p::kFogExp);
  // The second image's alpha masks: colour passes, alpha multiplies.
  ASSERT_NE(mask->mTextureData, nullptr);
  EXPECT_EQ(device->textures[1], mask->mTextureData->mTextures[0].mTexture.get());
  EXPECT_EQ(device->stageStates[1][p::kTssColorOp], p::kTopSelectArg2);
  EXPECT_EQ(device->stageStates[1][p::kTssAlphaOp], p::kTopModulate);
  // Stage 1 reads the second coordinate set, so each vertex must carry one for the mask.
  EXPECT_EQ(device->stageStates[1][p::kTssTexCoordIndex], 1u);
}

// The draw has to give up before it opens a scene, which is why the scene flag is checked as well
// as the draw list.
TEST_F(D3D, NothingIsDrawnWhileTheWindowIsMinimised) {
  host.minimized = true;
  d3d->FillRect(Rect(0, 0, 10, 10), Color::White, 0, nullptr);
  EXPECT_TRUE(device->draws.empty());
  EXPECT_FALSE(d3d->IsInScene());
}

// The first draw opens the scene and sets the fixed states; the second finds the scene open and
// sets nothing again. Flush closes the scene, so the third draw sets them a second time and the
// count goes from 1 to 2.
TEST_F(D3D, FixedStatesOncePerScene) {
  d3d->FillRect(Rect(0, 0, 1, 1), Color::White, 0, nullptr);
  d3d->FillRect(Rect(0, 0, 1, 1), Color::White, 0, nullptr);
  EXPECT_EQ(device->renderStateSets[p::kRsAlphaTestEnable], 1);
  EXPECT_EQ(device->RS(p::kRsAlphaFunc), p::kCmpGreater);
  EXPECT_EQ(device->RS(p::kRsAlphaRef), 0u);
  EXPECT_EQ(device->RS(p::kRsAlphaBlendEnable), 1u);
  EXPECT_EQ(device->beginScenes, 1);
  ASSERT_TRUE(d3d->Flush());
  d3d->FillRect(Rect(0, 0, 1, 1), Color::White, 0, nullptr);
  EXPECT_EQ(device->renderStateSets[p::kRsAlphaTestEnable], 2);
}

// Direct3D with fixed-function states puts pixel centres on whole coordinates, so a filled area
// moves by -0.5 for its edges to fall between pixels: x 10 to 15 becomes 9.5 to 14.5. A line is
// meant to run through the centres and keeps its whole coordinates.
TEST_F(D3D, RectangleIsShiftedHalfAPixelAndALineIsNot) {
  d3d->FillRect(Rect(10, 20, 5, 5), Color(255, 0, 0, 128), 0, nullptr);
  ASSERT_EQ(device->draws.size(), 1u);
  const auto& r = device->draws[0];
  EXPECT_EQ(r.type, p::Primitive3D::TriangleStrip);
  EXPECT_EQ(r.texture, nullptr);
  EXPECT_FLOAT_EQ(r.tl[0].x, 9.5f);
  EXPECT_FLOAT_EQ(r.tl[0].y, 19.5f);
  EXPECT_FLOAT_EQ(r.tl[3].x, 14.5f);
  EXPECT_FLOAT_EQ(r.tl[3].y, 24.5f);
  EXPECT_EQ(r.tl[0].diffuse, 0x80FF0000u);
  d3d->DrawLine(10, 20, 15, 20, Color::White, 0, nullptr);
  const auto& l = device->draws[1];
  EXPECT_EQ(l.type, p::Primitive3D::LineStrip);
  EXPECT_FLOAT_EQ(l.tl[0].x, 10.0f);
  EXPECT_FLOAT_EQ(l.tl[1].x, 15.0f);
  EXPECT_FLOAT_EQ(l.tl[1].y, 20.0f);
}

TEST_F(D3D, PolygonsDrawAsOneFan) {
  Point two[2] = {Point(0, 0), Point(1, 1)};
  // Two points enclose no area, so the call returns before it opens a scene.
  d3d->FillPoly(two, 2, nullptr, Color::White, 0, 0, 0, nullptr);
  EXPECT_TRUE(device->draws.empty());
  EXPECT_FALSE(d3d->IsInScene());
  std::vector<Point> many;
  for (int i = 0; i < 150; ++i) many.push_back(Point(i, i % 7));
  d3d->FillPoly(many.data(), 150, nullptr, Color::White, 0, 5, 6, nullptr);
  ASSERT_EQ(device->draws.size(), 1u);
  EXPECT_EQ(device->draws[0].type, p::Primitive3D::TriangleFan);
  // A fan of n points has n - 2 triangles, and all 150 points must go in a single draw. Point 1 is
  // (1, 1), and the offset (5, 6) puts it at (6, 7) with no half-pixel shift.
  EXPECT_EQ(device->draws[0].primitives, 148u);
  EXPECT_FLOAT_EQ(device->draws[0].tl[1].x, 6.0f);
  EXPECT_FLOAT_EQ(device->draws[0].tl[1].y, 7.0f);
}

// Scenes are counted: the first BeginScene and the matching last EndScene reach the device, those
// between only change the depth. The extra EndScene must not take the depth below zero, or the
// following BeginScene would not open the device's scene.
TEST_F(D3D, NestedScenesOpenAndCloseTheDeviceOnce) {
  d3d->BeginScene();
  d3d->BeginScene();
  d3d->BeginScene();
  d3d->EndScene();
  d3d->EndScene();
  d3d->EndScene();
  EXPECT_EQ(device->beginScenes, 1);
  EXPECT_EQ(device->endScenes, 1);
  d3d->EndScene();  // unbalanced: ignored
  d3d->BeginScene();
  EXPECT_EQ(device->beginScenes, 2);
}

TEST_F(D3D, FlushPresentsThenClearsTheFirstTwoFrames) {
  d3d->FillRect(Rect(0, 0, 1, 1), Color::White, 0, nullptr);
  // Recorded while the scene opened by FillRect is still open, so that Flush has a failure to
  // forget.
  D3DCheckError(p::kErrInvalidCall3D, "x");
  ASSERT_TRUE(d3d->Flush());
  // Closing the frame's scene forgets a failure recorded during it.
  EXPECT_TRUE(GetD3DErrorText().empty());
  EXPECT_EQ(device->endScenes, 1);
  EXPECT_FALSE(d3d->IsInScene());
  EXPECT_TRUE(d3d->Flush());
  EXPECT_TRUE(d3d->Flush());
  EXPECT_EQ(device->presents, 3);
  EXPECT_EQ(device->clears.size(), 3u);  // creation, then after the first two presents
  EXPECT_EQ(device->clears[1].argb, 0xFF000000u);
}

// Walks through a loss in order. While the device is lost, Flush fails and does nothing. Once it
// can be reset, textures are released first and stay released even if the reset fails. A reset
// that works makes Flush return true, but that call presents nothing.
TEST_F(D3D, FlushOnALostDeviceAndOnOneReadyToReset) {
  MemoryImage* image = Image(8, 8, 0xFF00FF00);
  // Drawing gives the image a texture, so there is a device object for the reset to release.
  d3d->Blt(image, 0, 0, Rect(0, 0, 8, 8), Color::White, 0, nullptr, false);
  ASSERT_NE(image->mTextureData, nullptr);
  device->cooperative = p::kErrDeviceLost3D;
  EXPECT_FALSE(d3d->Flush());
  EXPECT_EQ(device->presents, 0);
  device->cooperative = p::kErrDeviceNotReset3D;
  device->resetResult = p::kErrInvalidCall3D;
  EXPECT_FALSE(d3d->Flush());
  EXPECT_EQ(image->mTextureData, nullptr);  // device objects went before the reset
  device->resetResult = p::kOk3D;
  EXPECT_TRUE(d3d->Flush());
  EXPECT_EQ(device->resets, 2);
  EXPECT_EQ(device->presents, 0);
  // The reset starts the count of frames to clear again, so of the three flushes below only the
  // first two add a clear.
  EXPECT_EQ(d3d->GetClearFrames(), 2);
  device->cooperative = p::kOk3D;
  const size_t clearsBefore = device->clears.size();
  d3d->Flush();
  d3d->Flush();
  d3d->Flush();
  EXPECT_EQ(device->clears.size(), clearsBefore + 2);
}

// The back buffer keeps its frame between presents except where something wipes it: a new
// device, a present followed by a clear, a reset. Each is told once.
TEST_F(D3D, EveryWipeOfTheKeptFrameIsToldOnce) {
  // Asking also takes the mark away, so the second call answers false until something wipes the
  // frame again.
  EXPECT_TRUE(d3d->TakeLostFrame());  // the device was just made
  EXPECT_FALSE(d3d->TakeLostFrame());
  const bool lostAfterFlush[] = {true, true, false, false};  // the first two presents are cleared after
  for (bool lost : lostAfterFlush) {
    ASSERT_TRUE(d3d->Flush());
    EXPECT_EQ(d3d->TakeLostFrame(), lost) << device->presents;
    EXPECT_FALSE(d3d->TakeLostFrame());
  }
  device->cooperative = p::kErrDeviceLost3D;
  EXPECT_FALSE(d3d->Flush());
  EXPECT_FALSE(d3d->TakeLostFrame());  // nothing reset, nothing presented
  device->cooperative = p::kErrDeviceNotReset3D;
  // True here does not mean the old picture is still there: the reset wiped it, and the caller
  // learns that from TakeLostFrame alone.
  EXPECT_TRUE(d3d->Flush());
  EXPECT_TRUE(d3d->TakeLostFrame());
  EXPECT_FALSE(d3d->TakeLostFrame());
}

// Mode 0 takes the context's factors, 2 and 6 here, or 5 and 6 without a context. Modes 1 and 2
// set fixed pairs of their own even though the context is passed.
TEST_F(D3D, DrawModesPickTheirBlendFactors) {
  Graphics g;
  g.mSrcBlend = 2;
  g.mDestBlend = 6;
  const struct {
    int mode;
    Graphics* g;
    uint32_t src, dest;
  } cases[] = {{0, &g, 2, 6}, {0, nullptr, 5, 6}, {1, &g, 5, 2}, {2, &g, 1, 3}};
  for (const auto& c : cases) {
    d3d->FillRect(Rect(0, 0, 1, 1), Color::White, c.mode, c.g);
    EXPECT_EQ(device->draws.back().srcBlend, c.src) << c.mode;
    EXPECT_EQ(device->draws.back().destBlend, c.dest) << c.mode;
  }
  // Any other mode keeps what the context set a moment before.
  d3d->FillRect(Rect(0, 0, 1, 1), Color::White, 7, &g);
  EXPECT_EQ(device->draws.back().srcBlend, 2u);
  EXPECT_EQ(device->draws.back().destBlend, 6u);
}

// The 100 x 40 source crosses a piece border at x 64, so it takes two draws: 64 pixels from the
// first piece and 36 from the second. The second starts where the first ends, with no gap, and its
// coordinates start again within its own texture, reaching 36/64.
TEST_F(D3D, BlitWalksThePiecesOfTheSource) {
  MemoryImage* image = Image(200, 100, 0xFF336699);
  image->mTextureFlags = 2;  // 64 x 64 pieces
  d3d->Blt(image, 10, 20, Rect(0, 0, 100, 40), Color::White, 0, nullptr, false);
  ASSERT_EQ(device->draws.size(), 2u);
  const auto& a = device->draws[0];
  const auto& b = device->draws[1];
  EXPECT_NE(a.texture, b.texture);
  EXPECT_FLOAT_EQ(a.tl[0].x, 9.5f);
  EXPECT_FLOAT_EQ(a.tl[0].y, 19.5f);
  EXPECT_FLOAT_EQ(a.tl[3].x, 9.5f + 64);
  EXPECT_FLOAT_EQ(a.tl[3].y, 19.5f + 40);
  EXPECT_FLOAT_EQ(a.tl[3].tu1, 1.0f);
  EXPECT_FLOAT_EQ(a.tl[3].tv1, 40.0f / 64);
  EXPECT_FLOAT_EQ(b.tl[0].x, 9.5f + 64);
  EXPECT_FLOAT_EQ(b.tl[3].x, 9.5f + 100);
  EXPECT_FLOAT_EQ(b.tl[3].tu1, 36.0f / 64);
  // The second coordinate set copies the first, which lets a mask on stage 1 line up with the
  // picture.
  EXPECT_FLOAT_EQ(a.tl[0].tu2, a.tl[0].tu1);
}

TEST_F(D3D, TransformedBlitShiftsOnlyWithoutCentring) {
  MemoryImage* image = Image(4, 4, 0xFFFFFFFF);
  Matrix3 identity;
  d3d->BltTransformed(image, nullptr, Color::White, 0, Rect(0, 0, 4, 4), identity, false, nullptr, 10, 10, false);
  EXPECT_FLOAT_EQ(device->draws.back().tl[0].x, 9.5f);
  d3d->BltTransformed(image, nullptr, Color::White, 0, Rect(0, 0, 4, 4), identity, false, nullptr, 10, 10, true);
  EXPECT_FLOAT_EQ(device->draws.back().tl[0].x, 8.0f);  // centred: -2, no shift
  // Clamping stops a filtered sample at the border from wrapping round to the opposite edge.
  EXPECT_EQ(device->samplerStates[0][p::kSampAddressU], p::kAddressClamp);
}

TEST_F(D3D, TransformedPieceTouchingTheClipsFarEdgeGoesThroughTheClipper) {
  MemoryImage* image = Image(4, 4, 0xFFFFFFFF);
  Matrix3 identity;
  // Corners at 0..4 exactly: the right edge 4 of a clip (0, 0, 4, 10) counts as outside.
  const Rect clip(0, 0, 4, 10);
  d3d->BltTransformed(image, &clip, Color::White, 0, Rect(0, 0, 4, 4), identity, false, nullptr, 2, 2, true);
  // The draw type tells the two paths apart: an untouched piece goes out as a four-corner strip, a
  // clipped one as a fan, since clipping can change the number of corners.
  EXPECT_EQ(device->draws.back().type, p::Primitive3D::TriangleFan);
  const Rect clip2(0, 0, 10, 10);
  d3d->BltTransformed(image, &clip2, Color::White, 0, Rect(0, 0, 4, 4), identity, false, nullptr, 2, 2, true);
  EXPECT_EQ(device->draws.back().type, p::Primitive3D::TriangleStrip);  // left and top edge on 0: inside
}

// Premultiplied colours already contain their alpha, so blending them with source alpha would
// apply it twice and darken them. The factor goes back to source alpha after the draw, or the next
// ordinary image would blend wrongly.
TEST_F(D3D, PremultipliedSourcesBlendWithOneAndTheFactorComesBack) {
  MemoryImage* image = Image(4, 4, 0x80FFFFFF);
  image->SetPremultipliedAlpha(true);
  Graphics g;
  d3d->Blt(image, 0, 0, Rect(0, 0, 4, 4), Color::White, 0, &g, false);
  EXPECT_EQ(device->draws.back().srcBlend, p::kBlendOne);
  EXPECT_EQ(device->draws.back().destBlend, p::kBlendInvSrcAlpha);
  EXPECT_EQ(device->RS(p::kRsSrcBlend), p::kBlendSrcAlpha);
}

TEST_F(D3D, TextureFilterIsSetOnlyWhenItChanges) {
  MemoryImage* image = Image(4, 4, 0xFFFFFFFF);
  d3d->Blt(image, 0, 0, Rect(0, 0, 4, 4), Color::White, 0, nullptr, false);  // opens the scene
  // Counted from after the first draw, because opening the scene may set sampler states too.
  const int base = device->samplerStateSets;
  d3d->Blt(image, 0, 0, Rect(0, 0, 4, 4), Color::White, 0, nullptr, true);
  d3d->Blt(image, 0, 0, Rect(0, 0, 4, 4), Color::White, 0, nullptr, true);
  EXPECT_EQ(device->samplerStateSets - base, 3);
  d3d->Blt(image, 0, 0, Rect(0, 0, 4, 4), Color::White, 0, nullptr, false);
  d3d->Blt(image, 0, 0, Rect(0, 0, 4, 4), Color::White, 0, nullptr, true);
  // Each change of filter costs three sampler states. On is 3, the repeat adds none, then off and
  // on again add 3 each, which makes 9.
  EXPECT_EQ(device->samplerStateSets - base, 9);
  EXPECT_EQ(device->samplerStates[0][p::kSampMagFilter], p::kFilterLinear);
}

TEST_F(D3D, MirrorStretchAndRotateMatrices) {
  MemoryImage* image = Image(10, 4, 0xFFFFFFFF);
  d3d->BltMirror(image, 20, 30, Rect(0, 0, 10, 4), Color::White, 0, nullptr, false);
  // The first corner (local 0,0) lands on the right: x + width, shifted.
  EXPECT_FLOAT_EQ(device->draws.back().tl[0].x, 29.5f);
  // Corners run (0, 0), (0, h), (w, 0), (w, h), so index 2 is the source's right edge, which the
  // mirror puts on the left at 20 - 0.5.
  EXPECT_FLOAT_EQ(device->draws.back().tl[2].x, 19.5f);
  d3d->StretchBlt(image, Rect(0, 0, 20, 12), Rect(0, 0, 10, 4), nullptr, Color::White, 0, false, nullptr, false);
  EXPECT_FLOAT_EQ(device->draws.back().tl[3].x, 19.5f);
  EXPECT_FLOAT_EQ(device->draws.back().tl[3].y, 11.5f);
  // Stretching filters unless the fast flag is set, as the second call shows. The cached filter is
  // read through the class, not through d3d, so interfaces share it.
  EXPECT_EQ(D3DInterface::GetTextureFilterCache(), 1);
  d3d->StretchBlt(image, Rect(0, 0, 20, 12), Rect(0, 0, 10, 4), nullptr, Color::White, 0, true, nullptr, false);
  EXPECT_EQ(D3DInterface::GetTextureFilterCache(), 0);
  d3d->BltRotated(image, 0, 0, Rect(0, 0, 10, 4), Color::White, 0, 3.14159265358979 / 2, 0, 0, nullptr, nullptr);
  // A quarter turn about the origin with the matrix [cos, sin; -sin, cos]: local (10, 0) goes to
  // (0, -10), then the half-pixel shift.
  const auto& r = device->draws.back();
  EXPECT_NEAR(r.tl[2].x, -0.5f, 1e-4);
  EXPECT_NEAR(r.tl[2].y, -10.5f, 1e-4);
}

}  // namespace
