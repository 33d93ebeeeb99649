// The driver loaded ahead on its own thread: a device made after it (its creation waits for the
// loading thread) draws exactly what a device draws without it, and starting the loading twice
// or waiting with none started is harmless.
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <vector>

#include "platform/Device3D.h"

namespace {

using namespace platform;

// A screen-space corner with its colour only.
struct Corner {
  float x, y, z, rhw;
  uint32_t colour;
};
constexpr uint32_t kCorner = kFvfXyzRhw | kFvfDiffuse;
constexpr uint32_t kWidth = 16, kHeight = 8;

// A 16x8 frame: a blue clear, then a red rectangle over columns 4..11 and rows 2..5, drawn the
// engine's way (corners half a pixel up and left), read back top row first; empty when no
// context can be made here.
std::vector<uint32_t> DrawFrame() {
  std::unique_ptr<Direct3D> d3d = CreateDirect3D(GLPath::EglSurfaceless);
  PresentParameters3D p;
  p.backBufferWidth = kWidth;
  p.backBufferHeight = kHeight;
  std::unique_ptr<Device3D> device;
  if (Failed3D(d3d->CreateDevice(p, &device)) || !device) return {};
  device->SetRenderState(kRsLighting, 0);
  device->SetRenderState(kRsCullMode, kCullNone);
  device->Clear(kClearTarget, 0xFF0000FF, 1.0f, 0);
  const auto v = [](float x, float y) { return Corner{x - 0.5f, y - 0.5f, 0, 1, 0xFFFF0000}; };
  Corner quad[4] = {v(4, 2), v(12, 2), v(4, 6), v(12, 6)};
  device->SetFVF(kCorner);
  device->SetTexture(0, nullptr);
  EXPECT_EQ(device->DrawPrimitiveUP(Primitive3D::TriangleStrip, 2, quad, sizeof(Corner)), kOk3D);

  std::shared_ptr<Surface3D> target;
  EXPECT_EQ(device->GetRenderTarget(0, &target), kOk3D);
  std::shared_ptr<Texture3D> copy;
  EXPECT_EQ(device->CreateTexture(kWidth, kHeight, 1, 0, Format3D::A8R8G8B8, Pool3D::SystemMem, &copy), kOk3D);
  std::shared_ptr<Surface3D> copySurface;
  copy->GetSurfaceLevel(0, &copySurface);
  EXPECT_EQ(device->GetRenderTargetData(target.get(), copySurface.get()), kOk3D);
  LockedRect3D locked;
  EXPECT_EQ(copySurface->LockRect(&locked, nullptr, kLockReadOnly), kOk3D);
  std::vector<uint32_t> pixels(size_t(kWidth) * kHeight);
  for (uint32_t y = 0; y < kHeight; ++y)
    std::memcpy(&pixels[y * kWidth], static_cast<uint8_t*>(locked.bits) + y * locked.pitch, kWidth * 4);
  copySurface->UnlockRect();
  return pixels;
}

}  // namespace

TEST(GLDriverLoad, ADeviceMadeAfterTheDriverLoadedAheadDrawsTheSamePixels) {
  WaitForGLDriverLoad();  // none started yet: returns at once
  StartGLDriverLoad();
  StartGLDriverLoad();  // a second start while the first runs (or has ended) starts nothing
  const std::vector<uint32_t> pixels = DrawFrame();
  if (pixels.empty()) GTEST_SKIP() << "no OpenGL context can be made here (EGL surfaceless)";
  WaitForGLDriverLoad();
  for (uint32_t y = 0; y < kHeight; ++y)
    for (uint32_t x = 0; x < kWidth; ++x) {
      const bool inside = x >= 4 && x < 12 && y >= 2 && y < 6;
      EXPECT_EQ(pixels[y * kWidth + x], inside ? 0xFFFF0000u : 0xFF0000FFu) << x << "," << y;
    }
  EXPECT_EQ(DrawFrame(), pixels) << "a second device, with the driver long loaded, draws the same";
}
