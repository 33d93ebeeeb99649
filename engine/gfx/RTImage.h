#pragma once
// An image that owns a render-target texture: between begin_draw and end_draw the device draws
// into that texture, so a picture can be rendered once and then drawn like any image. Its
// pixels are read back from the texture when asked for.
#include <memory>

#include "engine/gfx/D3DImage.h"
#include "platform/Device3D.h"

namespace Nimb {

class RTImage : public D3DImage {
 public:
  // Draws through the application's current 3-D interface.
  RTImage();
  RTImage(ImageHost* app, D3DInterface* d3d);
  ~RTImage() override;

  void do_lock(Lock& lock, const Rect& rect, int mode) override;
  void do_unlock(Lock& lock) override;
  Color do_get_pixel(int x, int y) override;
  void Create(int width, int height) override;
  bool HasRenderTarget() override;
  void begin_draw() override;
  void end_draw() override;
  void* GetRenderTexture() override;
  uint32_t* GetBits() override;
  // Releases the render texture and every surface held (before the device is reset).
  virtual void cleanup();

  void SetViewport(int x, int y, int width, int height, float minZ, float maxZ);
  const std::shared_ptr<platform::Texture3D>& GetRenderTextureRef() const { return mRenderTexture; }

 private:
  platform::Device3D* Device() const;
  bool MakeReadBack();
  void ReleaseSurfaces();

  std::shared_ptr<platform::Texture3D> mRenderTexture;
  std::shared_ptr<platform::Texture3D> mReadBackTexture;
  platform::Viewport3D mViewport;
  platform::Viewport3D mSavedViewport;
  platform::Rect3D mSavedScissor[platform::kMaxScissorParts3D];
  uint32_t mSavedScissorParts = 0;
  std::shared_ptr<platform::Surface3D> mSavedRenderTarget;
  std::shared_ptr<platform::Surface3D> mSavedDepthStencil;
  std::shared_ptr<platform::Surface3D> mTargetSurface;
  std::shared_ptr<platform::Surface3D> mReadBackSurface;
  bool mReadBackLocked = false;
  uint32_t mSavedSeparateAlphaBlend = 0;
  uint32_t mSavedBlendOpAlpha = platform::kBlendOpAdd;
};

}  // namespace Nimb
