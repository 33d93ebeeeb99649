// A frame in which only particles move marks for drawing where they were and where they are,
// not their whole control (the map's sparkles over a full-window map). One 16 x 16 sparkle
// (the size of the game's) rises 3 pixels a step from a control placed at (100, 50); the
// areas follow from the drawing rule of each path. After many frames drawn only where marked,
// and after the particles are killed, the screen is what a whole redraw gives: no trail.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <vector>

#include "SteppedScreens.h"
#include "core/lumora/gui/particles/StaticParticles.h"
#include "engine/gfx/Graphics.h"
#include "engine/gfx/MemoryImage.h"
#include "engine/widget/WidgetManager.h"

namespace {

using namespace zorel::lumora;
using zorel::math::Dimensions2I;
using zorel::math::Point2I;

// The grey screen whose calculation steps its particles, as the map does.
class ParticleScreen : public stepped_screens::GreyScreen {
 public:
  ParticleScreen(ScreenSystem* system, StaticParticles* particles) : GreyScreen(system), particles_(particles) {}
  void on_calculate() override {
    GreyScreen::on_calculate();
    particles_->update(0.01f);
  }

 private:
  StaticParticles* particles_;
};

// One particle that never dies, rising 3 pixels a step (direction 0 is up, no spread).
ParticleInfo rising_sparkle() {
  ParticleInfo info;
  info.emission = 100;             // one particle on the first step,
  info.system_lifetime = 0.015f;   // none after it
  info.particle_life_min = info.particle_life_max = 100.0f;
  info.speed_min = info.speed_max = 3.0f;  // pixels a step
  info.size_start = info.size_end = 1.5f;
  for (int c = 0; c < 4; ++c) info.colour_start[c] = info.colour_end[c] = 1.0f;
  info.flags = 0x20000;  // normal blending: an opaque white picture
  return info;
}

struct Rig : stepped_screens::SteppedScreens {
  StaticParticles particles;
  ParticleScreen screen_{&system, &particles};
  Nimb::MemoryImage sparkle;
  ParticleSystem* emitter = nullptr;

  explicit Rig(bool three_d) : SteppedScreens(three_d) {
    sparkle.Create(16, 16);
    sparkle.FillRect(Nimb::Rect(0, 0, 16, 16), Nimb::Color(255, 255, 255, 255), 0);
    screen_.control()->add_child(&particles);
    particles.set_position(Point2I(100, 50));
    particles.set_dimensions(Dimensions2I(400, 300));
    system.push_screen(&screen_);
    step();  // the first, whole picture
    emitter = particles.spawn(&sparkle, rising_sparkle(), 200.0f, 150.0f);
  }
  ~Rig() { particles.remove_from_parent(); }

  // One update and its draw pass; the area marked for it (empty when none).
  Nimb::Rect marked_step() {
    manager.UpdateFrame();
    system.calculate();
    const Nimb::Rect marked = manager.changedParts.Bounds();
    manager.DrawScreen();
    return marked;
  }
  const Particle& sparkle_particle() { return emitter->particle(0); }
  // The screen drawn whole, to compare with the one drawn only where marked.
  bool screen_is_a_whole_redraw() {
    Nimb::MemoryImage whole;
    whole.Create(800, 600);
    Nimb::Graphics g(&whole);
    manager.DrawWidgetsTo(&g);
    return std::memcmp(whole.GetBits(), screen.GetBits(), 800 * 600 * 4) == 0;
  }
};

// Software: the picture keeps its 16 pixels and turns about its centre, the whole point (8, 8)
// of its top-left corner drawn at the particle's place less 8, truncated. Turned, it reaches
// 8 x sqrt(2) = 11.3 pixels from that centre: 12 whole pixels, and 2 more for rounding, so
// a square of 28 centred on it, here moved by the control's (100, 50).
Nimb::Rect SoftwareBox(const Particle& p) {
  const int left = static_cast<int>(p.x - 8.0f), top = static_cast<int>(p.y - 8.0f);
  return Nimb::Rect(100 + left + 8 - 14, 50 + top + 8 - 14, 28, 28);
}

TEST(ParticleAreas, ASoftwareFrameOfARisingSparkleMarksItsOldAndNewSquares) {
  Rig rig(false);
  const Nimb::Rect first = rig.marked_step();  // the sparkle appears
  ASSERT_EQ(rig.emitter->particle_count(), 1);
  const Particle before = rig.sparkle_particle();
  EXPECT_EQ(first, SoftwareBox(before));

  const Nimb::Rect second = rig.marked_step();  // it rises 3 pixels
  const Particle after = rig.sparkle_particle();
  ASSERT_EQ(static_cast<int>(after.y - 8.0f), static_cast<int>(before.y - 8.0f) - 3);
  ASSERT_EQ(static_cast<int>(after.x - 8.0f), static_cast<int>(before.x - 8.0f));
  const Nimb::Rect old_box = SoftwareBox(before);
  EXPECT_EQ(second, Nimb::Rect(old_box.x, old_box.y - 3, 28, 31));

  for (int i = 0; i < 20; ++i) rig.marked_step();
  EXPECT_TRUE(rig.screen_is_a_whole_redraw());
  const Nimb::Rect last = SoftwareBox(rig.sparkle_particle());
  rig.particles.kill_all();
  EXPECT_EQ(rig.marked_step(), last);  // its last square, drawn without it
  EXPECT_TRUE(rig.screen_is_a_whole_redraw());
  EXPECT_EQ(rig.pixel(last.x + 14, last.y + 14), 0xC8C8C8u);  // grey where it was
  EXPECT_EQ(rig.marked_step(), Nimb::Rect());  // then nothing
}

// 3-D: the picture's centre sits on the particle, scaled by its size of 1.5 about it: it
// reaches 1.5 x 8 x sqrt(2) = 16.97 pixels, out to the next whole pixel and 2 more, moved by
// the control's (100, 50).
TEST(ParticleAreas, A3DFrameOfARisingSparkleMarksItsScaledSquares) {
  Rig rig(true);
  const float reach = 1.5f * 8.0f * std::sqrt(2.0f);
  auto box = [&](const Particle& p) {
    const int l = 100 + int(std::floor(p.x - reach)) - 2, t = 50 + int(std::floor(p.y - reach)) - 2;
    const int r = 100 + int(std::ceil(p.x + reach)) + 2, b = 50 + int(std::ceil(p.y + reach)) + 2;
    return Nimb::Rect(l, t, r - l, b - t);
  };
  const Nimb::Rect first = rig.marked_step();
  const Particle before = rig.sparkle_particle();
  EXPECT_EQ(first, box(before));
  EXPECT_LE(first.width, 39);  // 2 x 17 + 4, and one more when the centre is not whole
  const Nimb::Rect second = rig.marked_step();
  const Particle after = rig.sparkle_particle();
  EXPECT_FLOAT_EQ(after.y, before.y - 3.0f);
  const Nimb::Rect was = box(before), now = box(after);
  EXPECT_EQ(second, Nimb::Rect(was.x, now.y, was.width, was.y + was.height - now.y));
}

}  // namespace
