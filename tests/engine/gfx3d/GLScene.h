#pragma once
// A 3-D interface on OpenGL with no window (surfaceless EGL), a screen-sized image whose draws go
// to the device's back buffer, and a memory image of the same size drawn in software beside it.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <vector>

#include "../gfx/FakeDevice3D.h"
#include "engine/base/Random15.h"
#include "engine/gfx/D3DCheck.h"
#include "engine/gfx/D3DImage.h"
#include "engine/gfx/D3DInterface.h"
#include "engine/gfx/Graphics.h"
#include "engine/gfx/MemoryImage.h"
#include "engine/gfx/TextureSizes.h"
#include "platform/Device3D.h"

namespace gl3d {

using namespace Nimb;

constexpr int kW = 160;
constexpr int kH = 120;

class GLScene : public ::testing::Test {
 protected:
  void SetUp() override {
    d3d = std::make_unique<D3DInterface>(MakeDirect3D());
    host.d3d = d3d.get();
    if (!d3d->Init(0, kW, kH, true)) GTEST_SKIP() << "no OpenGL context can be made here (EGL surfaceless)";
    RecordProperty("gl_path", platform::LastGLDescription());
    static bool told = false;
    if (!told) std::fprintf(stderr, "[gl] drawing through %s\n", platform::LastGLDescription().c_str());
    told = true;
    screen = std::make_unique<D3DImage>(nullptr, d3d.get());
    screen->mWidth = kW;
    screen->mHeight = kH;
    soft = std::make_unique<MemoryImage>();
    soft->SetBits(nullptr, kW, kH);
    // Opaque, as the screen image is: untinted blits copy opaque pixels as they are.
    soft->SetImageMode(false, false);
  }
  void TearDown() override {
    keep.clear();
    screen.reset();
    soft.reset();
    d3d.reset();
    ResetTextureLimits();
    ClearD3DErrorText();
  }

  // The object the device is made from; a test may wrap it.
  virtual std::unique_ptr<platform::Direct3D> MakeDirect3D() {
    return platform::CreateDirect3D(platform::GLPath::EglSurfaceless);
  }

  // The back buffer as 0xAARRGGBB words, top row first.
  std::vector<uint32_t> ReadScreen() {
    platform::Device3D* device = d3d->GetDevice();
    std::shared_ptr<platform::Surface3D> target;
    device->GetRenderTarget(0, &target);
    std::shared_ptr<platform::Texture3D> sys;
    EXPECT_EQ(device->CreateTexture(kW, kH, 1, 0, platform::Format3D::A8R8G8B8, platform::Pool3D::SystemMem, &sys),
              platform::kOk3D);
    std::shared_ptr<platform::Surface3D> s;
    sys->GetSurfaceLevel(0, &s);
    EXPECT_EQ(device->GetRenderTargetData(target.get(), s.get()), platform::kOk3D);
    platform::LockedRect3D locked;
    s->LockRect(&locked, nullptr, platform::kLockReadOnly);
    std::vector<uint32_t> out(size_t(kW) * kH);
    for (int y = 0; y < kH; ++y)
      std::memcpy(&out[size_t(y) * kW], static_cast<uint8_t*>(locked.bits) + size_t(y) * locked.pitch, kW * 4);
    s->UnlockRect();
    return out;
  }

  std::vector<uint32_t> Soft() {
    const uint32_t* b = soft->GetBits();
    return std::vector<uint32_t>(b, b + size_t(kW) * kH);
  }

  // Pixels of a random picture; opaque, or with every alpha from 0 to 255.
  MemoryImage* Picture(int w, int h, bool withAlpha, uint32_t seed, int flags = 8) {
    SeedRand15(seed);
    std::vector<uint32_t> px(size_t(w) * h);
    for (uint32_t& p : px) {
      const uint32_t a = withAlpha ? uint32_t(Rand15() & 0xFF) : 0xFFu;
      p = (a << 24) | (uint32_t(Rand15() & 0xFF) << 16) | (uint32_t(Rand15() & 0xFF) << 8) |
          uint32_t(Rand15() & 0xFF);
    }
    auto image = std::make_unique<MemoryImage>();
    image->mTextureFlags = flags;
    image->SetBits(px.data(), w, h, true);
    keep.push_back(std::move(image));
    return keep.back().get();
  }

  struct Difference {
    int over = 0;      // pixels with a colour channel further apart than the tolerance
    int largest = 0;   // the largest channel difference seen
    double mean = 0;   // mean absolute channel difference
  };
  // Colour channels only: the screen's alpha is not part of the picture.
  static Difference Compare(const std::vector<uint32_t>& a, const std::vector<uint32_t>& b, int tolerance,
                            const Rect& area = Rect(0, 0, kW, kH)) {
    Difference d;
    double sum = 0;
    int n = 0;
    for (int y = area.y; y < area.y + area.height; ++y)
      for (int x = area.x; x < area.x + area.width; ++x) {
        const uint32_t p = a[size_t(y) * kW + x], q = b[size_t(y) * kW + x];
        int worst = 0;
        for (int s = 0; s < 24; s += 8) {
          const int diff = std::abs(int((p >> s) & 0xFF) - int((q >> s) & 0xFF));
          worst = std::max(worst, diff);
          sum += diff;
          ++n;
        }
        if (worst > tolerance) {
          if (d.over == 0 && std::getenv("GV_SHOW_FIRST"))
            std::fprintf(stderr, "first difference at %d,%d: %08x vs %08x\n", x, y, p, q);
          ++d.over;
        }
        d.largest = std::max(d.largest, worst);
      }
    d.mean = n ? sum / n : 0;
    return d;
  }

  gfxtest::D3DTestHost host;
  std::unique_ptr<D3DInterface> d3d;
  std::unique_ptr<D3DImage> screen;
  std::unique_ptr<MemoryImage> soft;
  std::vector<std::unique_ptr<MemoryImage>> keep;
};

}  // namespace gl3d
