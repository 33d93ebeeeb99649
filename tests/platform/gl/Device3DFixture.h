/*
 * Gives each test a fresh 64 by 48 device and a way to compare drawn pixels with exact colours.
 * SetUp makes the device and turns lighting and culling off; a test then sets its states, draws
 * through the helpers and calls ReadTarget, whose pixels At looks up. At depends on the width that
 * ReadTarget stores, so the read must come first. States set by a helper stay on the device for
 * later draws in the same test.
 */
#pragma once
// The OpenGL 3-D device on a surfaceless EGL context (no window, no display server), with the
// helpers its tests draw and read back with.
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <vector>

#include "platform/Device3D.h"

namespace device3d_test {

using namespace platform;

// Field order and size must agree with kTL, since the device is given only that format and the
// stride.
struct TLVertex {
  float x, y, z, rhw;
  uint32_t diffuse, specular;
  float u1, v1, u2, v2;
};
static_assert(sizeof(TLVertex) == 40, "pre-transformed vertex layout");

struct Vertex3 {
  float x, y, z;
  uint32_t diffuse, specular;
  float u1, v1, u2, v2;
};
static_assert(sizeof(Vertex3) == 36, "untransformed vertex layout");

constexpr uint32_t kTL = kFvfXyzRhw | kFvfDiffuse | kFvfSpecular | 0x200;
constexpr uint32_t kUntransformed = kFvfXyz | kFvfDiffuse | kFvfSpecular | 0x200;

class DeviceTest : public ::testing::Test {
 protected:
  void SetUp() override {
    d3d = CreateDirect3D(GLPath::EglSurfaceless);
    PresentParameters3D p;
    p.backBufferWidth = 64;
    p.backBufferHeight = 48;
    p.backBufferCount = 2;
    // The skip returns from SetUp and the test body does not run, so tests may use device without
    // checking it.
    if (Failed3D(d3d->CreateDevice(p, &device)) || !device)
      GTEST_SKIP() << "no OpenGL context can be made here (EGL surfaceless)";
    RecordProperty("gl_path", LastGLDescription());
    ASSERT_EQ(LastGLPath(), GLPath::EglSurfaceless);
    device->SetRenderState(kRsLighting, 0);
    device->SetRenderState(kRsCullMode, kCullNone);
  }

  // The current render target's pixels, top row first.
  std::vector<uint32_t> ReadTarget() {
    // The target is copied to a system-memory texture first, because a render target itself
    // refuses to be locked.
    std::shared_ptr<Surface3D> target;
    EXPECT_EQ(device->GetRenderTarget(0, &target), kOk3D);
    std::shared_ptr<Texture3D> sys;
    EXPECT_EQ(device->CreateTexture(target->GetWidth(), target->GetHeight(), 1, 0, Format3D::A8R8G8B8,
                                    Pool3D::SystemMem, &sys),
              kOk3D);
    std::shared_ptr<Surface3D> sysSurface;
    sys->GetSurfaceLevel(0, &sysSurface);
    EXPECT_EQ(device->GetRenderTargetData(target.get(), sysSurface.get()), kOk3D);
    LockedRect3D locked;
    EXPECT_EQ(sysSurface->LockRect(&locked, nullptr, kLockReadOnly), kOk3D);
    std::vector<uint32_t> pixels(size_t(target->GetWidth()) * target->GetHeight());
    // Copied row by row, as the locked pitch may be larger than width * 4 while the result is
    // tightly packed.
    for (uint32_t y = 0; y < target->GetHeight(); ++y)
      std::memcpy(&pixels[y * target->GetWidth()], static_cast<uint8_t*>(locked.bits) + y * locked.pitch,
                  target->GetWidth() * 4);
    sysSurface->UnlockRect();
    width = target->GetWidth();
    return pixels;
  }

  static TLVertex V(float x, float y, uint32_t c, float u = 0, float v = 0) {
    return TLVertex{x, y, 0, 1, c, 0, u, v, u, v};
  }

  // A rectangle drawn the engine's way: corners half a pixel up and left.
  void Quad(float x, float y, float w, float h, uint32_t c, float u0 = 0, float v0 = 0, float u1 = 1, float v1 = 1) {
    // Strip order: top left, top right, bottom left, bottom right. Quad(10, 20, 5, 5) spans x 9.5
    // to 14.5, which covers pixels 10 to 14.
    TLVertex q[4] = {V(x - 0.5f, y - 0.5f, c, u0, v0), V(x + w - 0.5f, y - 0.5f, c, u1, v0),
                     V(x - 0.5f, y + h - 0.5f, c, u0, v1), V(x + w - 0.5f, y + h - 0.5f, c, u1, v1)};
    device->SetFVF(kTL);
    ASSERT_EQ(device->DrawPrimitiveUP(Primitive3D::TriangleStrip, 2, q, sizeof(TLVertex)), kOk3D);
  }

  // A texture's texels alone (colour and alpha taken from the texture), one to a pixel from the
  // top left of a black target.
  void DrawTexelsAlone(Texture3D* t, uint32_t w, uint32_t h) {
    device->Clear(kClearTarget, 0xFF000000, 1, 0);
    device->SetTexture(0, t);
    device->SetTextureStageState(0, kTssColorOp, kTopSelectArg1);
    device->SetTextureStageState(0, kTssAlphaOp, kTopSelectArg1);
    Quad(0, 0, float(w), float(h), 0xFFFFFFFF);
  }

  // Texels run row by row from the top, as A8R8G8B8 values; the vector must hold at least w * h of
  // them.
  std::shared_ptr<Texture3D> Texture(uint32_t w, uint32_t h, const std::vector<uint32_t>& texels) {
    std::shared_ptr<Texture3D> t;
    EXPECT_EQ(device->CreateTexture(w, h, 1, 0, Format3D::A8R8G8B8, Pool3D::Managed, &t), kOk3D);
    LockedRect3D locked;
    EXPECT_EQ(t->LockRect(0, &locked, nullptr, 0), kOk3D);
    for (uint32_t y = 0; y < h; ++y)
      std::memcpy(static_cast<uint8_t*>(locked.bits) + y * locked.pitch, &texels[y * w], w * 4);
    EXPECT_EQ(t->UnlockRect(0), kOk3D);
    return t;
  }

  uint32_t At(const std::vector<uint32_t>& p, int x, int y) const { return p[size_t(y) * width + x]; }

  // Declared before device so that it is destroyed after it.
  std::unique_ptr<Direct3D> d3d;
  std::unique_ptr<Device3D> device;
  uint32_t width = 0;
};

}  // namespace device3d_test
