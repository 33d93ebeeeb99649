// The device: creation, what its capabilities decide, and the states set before drawing.
#include "engine/gfx/D3DInterface.h"

#include <cstring>

#include "engine/gfx/D3DCheck.h"
#include "engine/gfx/D3DHost.h"
#include "engine/gfx/Graphics.h"
#include "engine/gfx/MemoryImage.h"
#include "engine/gfx/TextureData.h"
#include "engine/gfx/TextureSizes.h"

namespace Nimb {

namespace {

// Render states are passed as 32-bit integers, so a float travels as its bit pattern, not its
// value: 1.0f becomes 0x3F800000. Copying the bytes avoids the undefined behaviour of reading a
// float through an integer pointer.
uint32_t FloatBits(float f) {
  uint32_t bits;
  std::memcpy(&bits, &f, sizeof bits);
  return bits;
}

// A failure to create Direct3D becomes null instead of leaving the constructor as an exception;
// CreateDevice then answers false.
std::unique_ptr<platform::Direct3D> MakeDirect3D() {
  try {
    return platform::CreateDirect3D();
  } catch (...) {
    return nullptr;
  }
}

}  // namespace

D3DInterface::D3DInterface() : D3DInterface(MakeDirect3D()) {}

D3DInterface::D3DInterface(std::unique_ptr<platform::Direct3D> d3d) : mD3D(std::move(d3d)) { ResetTextureLimits(); }

D3DInterface::~D3DInterface() {
  // Cleanup runs while the Direct3D object still exists; that object is let go last.
  Cleanup();
  mD3D.reset();
}

bool D3DInterface::Init(uint32_t window, int width, int height, bool windowed) {
  // Old text is cleared first, so an error found after Init comes from this attempt.
  ClearD3DErrorText();
  mWindow = window;
  mWidth = width;
  mHeight = height;
  mIsWindowed = windowed;
  return CreateDevice();
}

// Builds the device from the size, window and mode that Init stored. It answers false with no
// device kept if any query or the creation fails; on success the texture limits, viewport and
// first clear are done as well.
bool D3DInterface::CreateDevice() {
  if (!mD3D) return false;
  mPresentParams = platform::PresentParameters3D();
  // A negative size would turn into a huge unsigned one, so it becomes 0.
  mPresentParams.backBufferWidth = uint32_t(mWidth > 0 ? mWidth : 0);
  mPresentParams.backBufferHeight = uint32_t(mHeight > 0 ? mHeight : 0);
  mPresentParams.backBufferCount = 2;
  mClearFrames = 2;
  mPresentParams.enableAutoDepthStencil = false;

  platform::DisplayMode3D mode;
  // The back buffer takes the desktop's format. An unknown format also ends the attempt, though
  // without recording an error, since the call itself succeeded.
  if (D3DCheckError(mD3D->GetAdapterDisplayMode(&mode)) || mode.format == platform::Format3D::Unknown) return false;
  mPresentParams.backBufferFormat = mode.format;
  mPresentParams.windowed = mIsWindowed;
  mPresentParams.window = mWindow;
  if (!mIsWindowed) mPresentParams.fullScreenRefreshRate = 0;
  mPresentParams.waitForVSync = GetD3DHost()->WaitForVSync();

  if (D3DCheckError(mD3D->CreateDevice(mPresentParams, &mD3DDevice), "CreateDevice")) {
    mD3DDevice.reset();
    return false;
  }
  platform::Caps3D caps;
  if (D3DCheckError(mD3DDevice->GetDeviceCaps(&caps))) {
    mD3DDevice.reset();
    return false;
  }

  TextureLimits& lim = GetTextureLimits();
  lim.minWidth = lim.minHeight = 2;
  lim.maxWidth = int(caps.maxTextureWidth);
  lim.maxHeight = int(caps.maxTextureHeight);
  lim.maxAspectRatio = int(caps.maxTextureAspectRatio);
  // A new device starts with its own filter states, so what was remembered of the previous one no
  // longer holds.
  ResetTextureFilterCache();
  if (lim.maxWidth == 0) {
    const int formats = lim.supportedFormats;
    ResetTextureLimits();
    lim.supportedFormats = formats;
  }
  // Larger devices are held to 2048 a side: a reported 4096 becomes 2048, while 1024 stays.
  if (lim.maxWidth > 2048) lim.maxWidth = 2048;
  if (lim.maxHeight > 2048) lim.maxHeight = 2048;
  // A ratio of 0 would rule out every shape if compared as a limit; 65536 is more than sides of up
  // to 2048 can reach.
  if (lim.maxAspectRatio == 0) lim.maxAspectRatio = 65536;
  lim.supportedFormats = kTextureFormatA8R8G8B8 | kTextureFormatA4R4G4B4 | kTextureFormatR5G6B5;

  // Has to follow the filling of mPresentParams, from which the viewport takes its size.
  SetupViewport();
  mD3DDevice->Clear(platform::kClearTarget, 0xFF000000, 1.0f, 0);
  mLostFrame = true;
  return true;
}

platform::Result3D D3DInterface::SetupViewport() {
  if (!mD3DDevice) return platform::kErrInvalidCall3D;
  // The viewport covers the back buffer, which the device shows in the window's client area.
  mD3DViewport = platform::Viewport3D{0, 0, mPresentParams.backBufferWidth, mPresentParams.backBufferHeight, 0.0f,
                                      1.0f};
  return mD3DDevice->SetViewport(mD3DViewport);
}

// Sets the states that depend on the drawing context, and so runs before each draw. A null context
// gets defaults: no culling, no fog, no second image and ordinary alpha blending. False means the
// draw must be skipped.
bool D3DInterface::Setup3DState(Graphics* g) {
  if (GetD3DHost()->IsMinimized() || !mD3DDevice) return false;
  platform::Device3D* d = mD3DDevice.get();
  d->SetTextureStageState(0, platform::kTssColorOp, g ? uint32_t(g->GetTextureColorOp()) : platform::kTopAddSigned);
  d->SetRenderState(platform::kRsCullMode, (!g || g->GetNoCulling()) ? platform::kCullNone : platform::kCullCCW);
  d->SetRenderState(platform::kRsClipping, 1);
  if (g && g->GetFogEnabled()) {
    d->SetRenderState(platform::kRsFogEnable, 1);
    d->SetRenderState(platform::kRsFogVertexMode, platform::kFogExp);
    d->SetRenderState(platform::kRsFogTableMode, platform::kFogExp);
    d->SetRenderState(platform::kRsFogColor, uint32_t(g->GetFogColor().ToInt()));
    d->SetRenderState(platform::kRsFogDensity, FloatBits(g->GetFogDensity()));
    d->SetRenderState(platform::kRsRangeFogEnable, 1);
  } else {
    d->SetRenderState(platform::kRsFogEnable, 0);
  }
  Image* second = g ? g->GetTexture1Image() : nullptr;
  if (second) {
    MemoryImage* image = dynamic_cast<MemoryImage*>(second);
    // Only a memory image can be given a texture, so a second image of another kind fails the
    // whole draw.
    if (!image || !CreateImageTexture(image)) return false;
    TextureData* td = image->mTextureData;
    // Just the first texture of the second image is bound, or none if it has no textures.
    d->SetTexture(1, td && !td->mTextures.empty() ? td->mTextures[0].mTexture.get() : nullptr);
    d->SetTextureStageState(1, platform::kTssTexCoordIndex, 1);
    d->SetTextureStageState(1, platform::kTssColorArg1, platform::kTaTexture);
    d->SetTextureStageState(1, platform::kTssColorArg2, platform::kTaCurrent);
    // The colour passes through from stage 0 unchanged, and only the alphas are multiplied: 0.5
    // from the first stage and 0.5 from the second image give 0.25.
    d->SetTextureStageState(1, platform::kTssColorOp, platform::kTopSelectArg2);
    d->SetTextureStageState(1, platform::kTssAlphaArg1, platform::kTaCurrent);
    d->SetTextureStageState(1, platform::kTssAlphaArg2, platform::kTaTexture);
    d->SetTextureStageState(1, platform::kTssAlphaOp, platform::kTopModulate);
  } else {
    // Without this the second image of an earlier draw would go on affecting this one.
    d->SetTextureStageState(1, platform::kTssAlphaOp, platform::kTopDisable);
    d->SetTextureStageState(1, platform::kTssColorOp, platform::kTopDisable);
    d->SetTexture(1, nullptr);
  }
  d->SetRenderState(platform::kRsSrcBlend, g ? uint32_t(g->GetSrcBlend()) : platform::kBlendSrcAlpha);
  d->SetRenderState(platform::kRsDestBlend, g ? uint32_t(g->GetDestBlend()) : platform::kBlendInvSrcAlpha);
  return true;
}

// Call before each draw and draw only on true. Context states are set every time, the fixed ones
// once per scene. The two groups have no state in common, so setting the fixed ones second undoes
// nothing.
bool D3DInterface::PreDraw(Graphics* g) {
  if (!Setup3DState(g)) return false;
  if (!mSceneBegun) {
    BeginScene();
    platform::Device3D* d = mD3DDevice.get();
    d->SetRenderState(platform::kRsAlphaBlendEnable, 1);
    d->SetRenderState(platform::kRsLighting, 0);
    d->SetSamplerState(0, platform::kSampMinFilter, platform::kFilterPoint);
    d->SetSamplerState(0, platform::kSampMagFilter, platform::kFilterPoint);
    d->SetSamplerState(0, platform::kSampMipFilter, platform::kFilterPoint);
    d->SetTextureStageState(0, platform::kTssColorArg2, platform::kTaDiffuse);
    d->SetTextureStageState(0, platform::kTssAlphaArg2, platform::kTaDiffuse);
    d->SetTextureStageState(0, platform::kTssColorArg1, platform::kTaTexture);
    d->SetTextureStageState(0, platform::kTssAlphaArg1, platform::kTaTexture);
    d->SetTextureStageState(0, platform::kTssAlphaOp, platform::kTopModulate);
    // Clamping keeps coordinates at the border from wrapping round to the opposite edge.
    d->SetSamplerState(0, platform::kSampAddressU, platform::kAddressClamp);
    d->SetSamplerState(0, platform::kSampAddressV, platform::kAddressClamp);
    d->SetRenderState(platform::kRsDitherEnable, 1);
    d->SetRenderState(platform::kRsSpecularEnable, 0);
    d->SetRenderState(platform::kRsZWriteEnable, 0);
    d->SetRenderState(platform::kRsZEnable, 0);
    d->SetRenderState(platform::kRsFillMode, platform::kFillSolid);
    // With reference 0 and "greater", pixels whose alpha comes out as 0 are dropped before
    // blending.
    d->SetRenderState(platform::kRsAlphaTestEnable, 1);
    d->SetRenderState(platform::kRsAlphaRef, 0);
    d->SetRenderState(platform::kRsAlphaFunc, platform::kCmpGreater);
    mSceneBegun = true;
    // The filters were just set directly on the device, so the cached idea of them must be
    // forgotten too.
    ResetTextureFilterCache();
  }
  return true;
}

}  // namespace Nimb
