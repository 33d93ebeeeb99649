/*
 * Renders into a texture and copies the result back to system memory on request. begin_draw points
 * the device at the texture and saves the state that end_draw puts back, so the two calls belong
 * in pairs. do_lock and GetBits both read through MakeReadBack, which prepares the surfaces for
 * copying the target to memory that can be locked. mReadBackLocked is set from a successful
 * do_lock until its unlock, and meanwhile neither path starts another read-back.
 */
#include "engine/gfx/RTImage.h"

#include <algorithm>
#include <cstring>

#include "engine/base/ProfileScope.h"
#include "engine/gfx/D3DCheck.h"
#include "engine/gfx/D3DHost.h"
#include "engine/gfx/D3DInterface.h"
#include "engine/gfx/ImageHost.h"
#include "engine/gfx/TextureData.h"

namespace Nimb {

RTImage::RTImage() : RTImage(GetImageHost(), GetD3DHost()->CurrentD3DInterface()) {}

RTImage::RTImage(ImageHost* app, D3DInterface* d3d) : D3DImage(app, d3d) {
  // What is rendered into the target comes out with its colour already weighted by its alpha.
  SetPremultipliedAlpha(true);
}

// A surface still locked is unlocked before its reference goes. Without an interface the texture
// record is deleted here, and the pointer is cleared because the base destructors still run
// afterwards.
RTImage::~RTImage() {
  if (mReadBackLocked && mReadBackSurface) D3DCheckError(mReadBackSurface->UnlockRect());
  mReadBackLocked = false;
  ReleaseSurfaces();
  if (mD3D) {
    mD3D->RemoveRTImage(this);
    mD3D->ForgetImage(this);
  } else {
    delete mTextureData;
    mTextureData = nullptr;
  }
  mRenderTexture.reset();
}

platform::Device3D* RTImage::Device() const { return mD3D ? mD3D->GetDevice() : nullptr; }

// Leaves mRenderTexture alone; callers drop that themselves, and unlock mReadBackSurface before
// coming here.
void RTImage::ReleaseSurfaces() {
  mTargetSurface.reset();
  mSavedRenderTarget.reset();
  mSavedDepthStencil.reset();
  mReadBackSurface.reset();
  mReadBackTexture.reset();
}

// Without a device nothing changes, not even the size. With a size of zero or less, or a failed
// CreateTexture, the memory image is still made but the target is not registered, and begin_draw
// will try again.
void RTImage::Create(int width, int height) {
  ProfileScope scope("RTImage:Create");
  platform::Device3D* device = Device();
  if (!device) return;
  // A second Create gives up the old target (and the texture record made from it) first.
  if (mRenderTexture) {
    mD3D->RemoveRTImage(this);
    mD3D->ForgetImage(this);
    mRenderTexture.reset();
  }
  mWidth = width;
  mHeight = height;
  std::shared_ptr<platform::Texture3D> texture;
  if (width > 0 && height > 0 &&
      !platform::Failed3D(device->CreateTexture(uint32_t(width), uint32_t(height), 1, platform::kUsageRenderTarget,
                                                platform::Format3D::A8R8G8B8, platform::Pool3D::Default, &texture)))
    mRenderTexture = texture;
  // Clamped before the cast, since -1 would turn into 4294967295.
  mViewport = platform::Viewport3D{0, 0, uint32_t(std::max(width, 0)), uint32_t(std::max(height, 0)), 0.0f, 1.0f};
  MemoryImage::Create(width, height);
  if (mRenderTexture) mD3D->AddRTImage(this);
  MemoryImage::GetBits();
}

bool RTImage::HasRenderTarget() { return mRenderTexture != nullptr; }

void* RTImage::GetRenderTexture() { return mRenderTexture.get(); }

// The values are kept, so each later begin_draw applies them again until Create resets the
// viewport to the whole image. Without a target they are dropped.
void RTImage::SetViewport(int x, int y, int width, int height, float minZ, float maxZ) {
  platform::Device3D* device = Device();
  if (!device || !mRenderTexture) return;
  mViewport = platform::Viewport3D{uint32_t(std::max(x, 0)), uint32_t(std::max(y, 0)), uint32_t(std::max(width, 0)),
                                   uint32_t(std::max(height, 0)), minZ, maxZ};
  device->SetViewport(mViewport);
}

void RTImage::begin_draw() {
  ProfileScope scope("RTImage:begin_draw");
  if (!Device()) return;
  // After cleanup or a failed Create the texture is made here from the remembered size.
  if (!mRenderTexture) Create(mWidth, mHeight);
  platform::Device3D* device = Device();
  if (!mRenderTexture || !device) return;
  mRenderTexture->GetSurfaceLevel(0, &mTargetSurface);
  // Viewport, scissor and target are read while the previous target is still bound; binding the
  // new one would lose them.
  device->GetViewport(&mSavedViewport);
  mSavedScissorParts = device->GetScissorParts(mSavedScissor);
  device->GetRenderTarget(0, &mSavedRenderTarget);
  device->GetDepthStencilSurface(&mSavedDepthStencil);
  device->SetRenderTarget(0, mTargetSurface);
  device->SetViewport(mViewport);
  mD3D->Setup3DState(GetDrawGraphics());
  mD3D->BeginScene();
  // Colour 0 is transparent black, so pixels that nothing is drawn on keep alpha 0.
  device->Clear(platform::kClearTarget, 0, 1.0f, 0);
  // Read after Setup3DState, so end_draw returns to the values in force at this point.
  device->GetRenderState(platform::kRsSeparateAlphaBlendEnable, &mSavedSeparateAlphaBlend);
  device->GetRenderState(platform::kRsBlendOpAlpha, &mSavedBlendOpAlpha);
  // Colour blends as usual; the target keeps the larger alpha, so it stays as opaque as the
  // most opaque thing drawn on each pixel.
  device->SetRenderState(platform::kRsSeparateAlphaBlendEnable, 1);
  // For example, alpha 64 drawn over a stored 200 leaves 200, and 255 over it gives 255.
  device->SetRenderState(platform::kRsBlendOpAlpha, platform::kBlendOpMax);
}

void RTImage::end_draw() {
  ProfileScope scope("RTImage:end_draw");
  platform::Device3D* device = Device();
  if (!device) return;
  device->SetRenderState(platform::kRsSeparateAlphaBlendEnable, mSavedSeparateAlphaBlend);
  device->SetRenderState(platform::kRsBlendOpAlpha, mSavedBlendOpAlpha);
  mD3D->EndScene();
  // The target goes back before the viewport, because in Direct3D binding a target resets the
  // viewport to its full size.
  if (mSavedRenderTarget) device->SetRenderTarget(0, mSavedRenderTarget);
  device->SetViewport(mSavedViewport);
  // The target given back brings a scissor rectangle over all of it: the cut a draw pass
  // set there (only its changed parts) holds again.
  if (mSavedScissorParts > 0) device->SetScissorParts(mSavedScissor, mSavedScissorParts);
  mTargetSurface.reset();
  mSavedRenderTarget.reset();
  mSavedDepthStencil.reset();
  BitsChanged();
}

// Callers must have checked the device and mRenderTexture. The copy has the target's size and
// format and lies in system memory, as GetRenderTargetData demands. Even on false mTargetSurface
// may be set, so callers release it on both paths.
bool RTImage::MakeReadBack() {
  platform::Device3D* device = Device();
  if (!mReadBackTexture &&
      platform::Failed3D(device->CreateTexture(uint32_t(mWidth), uint32_t(mHeight), 1, 0, platform::Format3D::A8R8G8B8,
                                               platform::Pool3D::SystemMem, &mReadBackTexture)))
    mReadBackTexture.reset();
  if (!mReadBackTexture) return false;
  mRenderTexture->GetSurfaceLevel(0, &mTargetSurface);
  mReadBackTexture->GetSurfaceLevel(0, &mReadBackSurface);
  return mTargetSurface && mReadBackSurface;
}

// A refused or failed lock returns without touching the Lock object.
void RTImage::do_lock(Lock& lock, const Rect& rect, int /*mode*/) {
  ProfileScope scope("RTImage:do_lock");
  platform::Device3D* device = Device();
  if (!device || !mRenderTexture || mReadBackLocked) return;
  if (rect.x < 0 || rect.y < 0 || rect.width < 0 || rect.height < 0 || int64_t(rect.x) + rect.width > mWidth ||
      int64_t(rect.y) + rect.height > mHeight)
    return;
  if (!MakeReadBack()) {
    mTargetSurface.reset();
    return;
  }
  {
    ProfileScope copy("RTImage:do_lock:CopyRects");
    device->GetRenderTargetData(mTargetSurface.get(), mReadBackSurface.get());
  }
  platform::LockedRect3D locked;
  platform::Result3D r;
  {
    ProfileScope lockScope("RTImage:do_lock:LockRect");
    // Rect3D takes edges, not sizes: x 10 with width 30 becomes 10 to 40.
    const platform::Rect3D area{rect.x, rect.y, rect.x + rect.width, rect.y + rect.height};
    r = mReadBackSurface->LockRect(&locked, &area, platform::kLockReadOnly);
  }
  mTargetSurface.reset();
  // From here mReadBackSurface alone is kept for the lock, until do_unlock.
  mReadBackTexture.reset();
  if (platform::Failed3D(r)) {
    mReadBackSurface.reset();
    return;
  }
  mReadBackLocked = true;
  lock.Set(rect, static_cast<uint32_t*>(locked.bits), locked.pitch);
}

// Nothing is copied back, so writes made through the lock do not reach the render texture.
void RTImage::do_unlock(Lock&) {
  if (!mReadBackSurface) return;
  if (mReadBackLocked) mReadBackSurface->UnlockRect();
  mReadBackLocked = false;
  mReadBackSurface.reset();
}

Color RTImage::do_get_pixel(int x, int y) { return Image::do_get_pixel(x, y); }

// Nothing is cached: each call that can read back copies the whole target into the memory image's
// buffer. If a step fails, that buffer is returned as it stood.
uint32_t* RTImage::GetBits() {
  ProfileScope scope("RTImage:GetBits");
  platform::Device3D* device = Device();
  if (!device || !mRenderTexture || mReadBackLocked) return MemoryImage::GetBits();
  uint32_t* bits = MemoryImage::GetBits();
  if (!bits || !MakeReadBack()) {
    mTargetSurface.reset();
    return bits;
  }
  platform::LockedRect3D locked;
  const bool copied = !D3DCheckError(device->GetRenderTargetData(mTargetSurface.get(), mReadBackSurface.get()));
  const platform::Rect3D all{0, 0, mWidth, mHeight};
  if (copied && !D3DCheckError(mReadBackSurface->LockRect(&locked, &all, platform::kLockReadOnly))) {
    // Copied by rows because the pitch may exceed the packed row: 100 pixels take 400 bytes, but
    // the pitch could be 512.
    for (int y = 0; y < mHeight; ++y)
      std::memcpy(bits + size_t(y) * size_t(mWidth), static_cast<const uint8_t*>(locked.bits) + size_t(y) * size_t(locked.pitch),
                  size_t(mWidth) * 4);
    D3DCheckError(mReadBackSurface->UnlockRect());
  }
  mTargetSurface.reset();
  mReadBackSurface.reset();
  mReadBackTexture.reset();
  return MemoryImage::GetBits();
}

// Direct3D cannot reset a device while default-pool textures are alive. The size stays, so the
// next begin_draw can rebuild the target.
void RTImage::cleanup() {
  ProfileScope scope("RTImage:cleanup");
  if (mReadBackLocked && mReadBackSurface) D3DCheckError(mReadBackSurface->UnlockRect());
  mReadBackLocked = false;
  ReleaseSurfaces();
  mRenderTexture.reset();
}

}  // namespace Nimb
