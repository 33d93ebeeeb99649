// Particle systems drawn through the 3-D path on OpenGL (surfaceless EGL): each system goes to
// the device as one draw of its image's texture, and its pixels are those of drawing every
// particle on its own through the matrix blit, which the device drew one draw a particle.
#include <cmath>
#include <memory>
#include <vector>

#include "core/lumora/gui/particles/ParticleSystem.h"
#include "engine/base/Random15.h"
#include "engine/base/Transform.h"
#include "engine/gfx/TextureSizes.h"
#include "engine/gfx3d/CountingDevice3D.h"
#include "engine/gfx3d/GLScene.h"

namespace {

using namespace zorel::lumora;
using Nimb::Color;
using Nimb::Graphics;
using Nimb::MemoryImage;

constexpr float kHalfPi = 1.5707964f;
const Color kBackdrop(10, 20, 30, 255);

class ParticlesGL : public gl3d::GLScene {
 protected:
  std::unique_ptr<platform::Direct3D> MakeDirect3D() override {
    return std::make_unique<gl3d::CountingDirect3D>(GLScene::MakeDirect3D(), log);
  }

  // An opaque picture of one colour, kept as 32-bit texels.
  MemoryImage* Solid(int w, int h, uint32_t argb) {
    std::vector<uint32_t> px(size_t(w) * h, argb);
    auto image = std::make_unique<MemoryImage>();
    image->mTextureFlags = Nimb::kTextureFlagNoR5G6B5;
    image->SetBits(px.data(), w, h, true);
    keep.push_back(std::move(image));
    return keep.back().get();
  }

  void Clear(Graphics& g) {
    g.SetColor(kBackdrop);
    g.FillRect(0, 0, gl3d::kW, gl3d::kH);
  }

  std::shared_ptr<gl3d::DrawLog> log = std::make_shared<gl3d::DrawLog>();
};

// Particles that keep still once made, of one colour and size and without spin: made one a
// step at the emitter (give or take its two pixels of jitter), each step moving those made
// before by `step_x` pixels to the right.
ParticleInfo Still(float red, float green, float blue, uint32_t flags, float step_x) {
  ParticleInfo info;
  info.flags = flags;
  info.emission = 100;  // one particle in each step of 0.01 s
  info.system_lifetime = -1.0f;
  info.particle_life_min = info.particle_life_max = 10.0f;
  info.direction = kHalfPi;  // moving along x
  info.speed_min = info.speed_max = step_x;
  info.size_start = info.size_end = 1.0f;
  const float colour[4] = {red, green, blue, 1.0f};
  for (int c = 0; c < 4; ++c) info.colour_start[c] = info.colour_end[c] = colour[c];
  return info;
}

struct Made {
  std::unique_ptr<Nimb::Rand15Stream> random;
  std::unique_ptr<ParticleSystem> system;
};

Made MakeSystem(const ParticleInfo& info, MemoryImage* image, float x, float y, int steps, uint32_t seed) {
  Made m{std::make_unique<Nimb::Rand15Stream>(seed), std::make_unique<ParticleSystem>(info, image, 0.0f)};
  m.system->set_additive((info.flags & 0x20000) == 0);
  m.system->set_random(m.random.get());
  m.system->fire_at(x, y);
  for (int i = 0; i < steps; ++i) m.system->update(0.01f);
  return m;
}

// The pixels a centred w-wide square at x covers: those whose centre (a whole coordinate)
// lies in [x - w/2, x + w/2).
bool Covers(float centre, int w, int pixel) {
  return float(pixel) >= std::ceil(centre - float(w) / 2) && float(pixel) < std::ceil(centre + float(w) / 2);
}

TEST_F(ParticlesGL, EachSystemIsOneDrawOfItsTextureWithEveryParticleInPlace) {
  MemoryImage* square = Solid(8, 8, 0xFFFFFFFF);
  MemoryImage* other = Solid(8, 8, 0xFFFFFFFF);
  // Three blue-grey squares blended normally, 30 pixels apart, and three orange ones added,
  // 40 apart, further down.
  Made normal = MakeSystem(Still(0.2f, 0.4f, 0.6f, 0x20000, 30.0f), square, 20.0f, 30.0f, 3, 5);
  Made added = MakeSystem(Still(0.4f, 0.2f, 0.0f, 0, 40.0f), other, 20.0f, 80.0f, 3, 9);
  ASSERT_EQ(normal.system->particle_count(), 3);
  ASSERT_EQ(added.system->particle_count(), 3);

  Graphics g(screen.get());
  Clear(g);
  log->Clear();
  normal.system->draw(&g);
  added.system->draw(&g);
  ASSERT_EQ(log->Draws(), 2);
  EXPECT_NE(log->textures[0], nullptr);
  EXPECT_NE(log->textures[1], nullptr);
  EXPECT_NE(log->textures[0], log->textures[1]);
  EXPECT_EQ(g.GetDrawMode(), 0);

  // White texels times the tint: 0.2, 0.4, 0.6 of 255 are 51, 102, 153 (truncated). Normal
  // blending at alpha 255 puts the tint; adding puts the backdrop plus 102, 51, 0.
  const uint32_t normalRgb = 0x336699, addedRgb = (10 + 102) << 16 | (20 + 51) << 8 | 30;
  const uint32_t backdropRgb = 0x0A141E;
  const std::vector<uint32_t> shot = ReadScreen();
  int normalPixels = 0, addedPixels = 0;
  for (int y = 0; y < gl3d::kH; ++y) {
    for (int x = 0; x < gl3d::kW; ++x) {
      uint32_t want = backdropRgb;
      for (int i = 0; i < 3; ++i) {
        const Particle& n = normal.system->particle(i);
        const Particle& a = added.system->particle(i);
        if (Covers(n.x, 8, x) && Covers(n.y, 8, y)) want = normalRgb;
        if (Covers(a.x, 8, x) && Covers(a.y, 8, y)) want = addedRgb;
      }
      normalPixels += want == normalRgb;
      addedPixels += want == addedRgb;
      ASSERT_EQ(shot[size_t(y) * gl3d::kW + x] & 0xFFFFFF, want) << "at " << x << "," << y;
    }
  }
  // Three whole 8 x 8 squares of each, apart from each other.
  EXPECT_EQ(normalPixels, 3 * 64);
  EXPECT_EQ(addedPixels, 3 * 64);
}

// A particle's own matrix blit, as the 3-D path drew every particle before its system drew
// them together.
void DrawOneByOne(Graphics& g, const ParticleSystem& system, Nimb::Image* image) {
  const int mode = g.GetDrawMode();
  g.SetDrawMode(system.is_additive() ? 1 : 0);
  g.SetColorizeImages(true);
  for (int i = 0; i < system.particle_count(); ++i) {
    const Particle& p = system.particle(i);
    auto byte = [](float v) { return v <= 0.0f ? 0 : v >= 1.0f ? 255 : int(v * 255.0f); };
    g.SetColor(Color(byte(p.colour[0]), byte(p.colour[1]), byte(p.colour[2]), byte(p.colour[3])));
    Nimb::Transform t;
    t.RotateRad(p.spin * p.age);
    t.Scale(p.size, p.size);
    g.DrawImageTransformF(image, t, p.x, p.y);
  }
  g.SetColorizeImages(false);
  g.SetDrawMode(mode);
}

// A lively system: spread, speeds, spin, growing, colours and alpha that vary.
ParticleInfo Lively(uint32_t flags) {
  ParticleInfo info;
  info.flags = flags;
  info.emission = 1500;
  info.system_lifetime = -1.0f;
  info.particle_life_min = 0.5f;
  info.particle_life_max = 2.0f;
  info.spread = 6.2831855f;
  info.speed_min = 0.5f;
  info.speed_max = 3.0f;
  info.size_start = 0.6f;
  info.size_end = 2.2f;
  info.size_variation = 0.7f;
  info.spin_start = -4.0f;
  info.spin_end = 5.0f;
  info.spin_variation = 0.5f;
  const float start[4] = {1.0f, 0.8f, 0.3f, 0.9f}, end[4] = {0.2f, 0.3f, 1.0f, 0.1f};
  for (int c = 0; c < 4; ++c) info.colour_start[c] = start[c], info.colour_end[c] = end[c];
  info.colour_variation = 0.5f;
  info.alpha_variation = 0.5f;
  return info;
}

struct SameAsOneByOneCase {
  const char* name;
  uint32_t flags;
  bool clip;          // a clip rectangle cuts particles at its edges
  bool placed;        // through a pushed transform
  bool pieces;        // the image lies over several textures
};

TEST_F(ParticlesGL, TheSystemsDrawGivesThePixelsOfDrawingEachParticleAlone) {
  const SameAsOneByOneCase cases[] = {
      {"normal", 0x20000, false, false, false},
      {"additive", 0, false, false, false},
      {"clipped", 0, true, false, false},
      {"placed", 0x20000, false, true, false},
      {"over pieces", 0x20000, true, false, true},
  };
  for (const SameAsOneByOneCase& c : cases) {
    SCOPED_TRACE(c.name);
    Nimb::TextureLimits& limits = Nimb::GetTextureLimits();
    const Nimb::TextureLimits before = limits;
    if (c.pieces) limits.maxWidth = limits.maxHeight = 8;
    MemoryImage* sprite = Picture(c.pieces ? 20 : 16, c.pieces ? 12 : 16, true, 71);
    Made made = MakeSystem(Lively(c.flags), sprite, 80.0f, 60.0f, 8, 3);
    ASSERT_GT(made.system->particle_count(), 50);
    if (c.placed) {
      Nimb::Transform2D shear;
      shear.Scale(0.8f, 1.1f);
      shear.Translate(7.5f, -3.25f);
      d3d->transformStack.push_back(shear);
    }

    Graphics g(screen.get());
    if (c.clip) g.ClipRect(50, 35, 61, 47);
    std::vector<uint32_t> pictures[2];
    for (int pass = 0; pass < 2; ++pass) {
      {
        Graphics whole(screen.get());
        Clear(whole);
      }
      log->Clear();
      if (pass == 0) made.system->draw(&g);
      else DrawOneByOne(g, *made.system, sprite);
      if (pass == 0 && !c.pieces) {
        EXPECT_EQ(log->Draws(), 1);
      }
      pictures[pass] = ReadScreen();
    }
    d3d->transformStack.clear();
    limits = before;
    const Difference d = Compare(pictures[0], pictures[1], 0);
    EXPECT_EQ(d.over, 0) << "largest channel difference " << d.largest;
    // Something was drawn, and with a clip nothing outside it.
    EXPECT_NE(Compare(pictures[0], std::vector<uint32_t>(pictures[0].size(), 0xFF0A141Eu), 0).over, 0);
    if (c.clip) {
      const std::vector<uint32_t>& shot = pictures[0];
      for (int y = 0; y < gl3d::kH; ++y) {
        for (int x = 0; x < gl3d::kW; ++x) {
          if (x >= 50 && x < 111 && y >= 35 && y < 82) continue;
          ASSERT_EQ(shot[size_t(y) * gl3d::kW + x] & 0xFFFFFF, 0x0A141Eu) << "at " << x << "," << y;
        }
      }
    }
  }
}

}  // namespace
