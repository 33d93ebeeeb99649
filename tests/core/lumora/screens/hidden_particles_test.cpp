// Self-timed particles move only as they are drawn. On a screen that another screen covers they
// would never move: bursts asked for there start nothing, so none wait to burst all at once
// when the screen comes back (a statistics panel under the farm day got one per change).
#include <gtest/gtest.h>

#include "SteppedScreens.h"
#include "core/lumora/gui/particles/StaticParticles.h"

namespace {

using namespace zorel::lumora;

ParticleInfo short_burst() {
  ParticleInfo burst;
  burst.emission = 40;
  burst.system_lifetime = 0.25f;
  burst.particle_life_min = burst.particle_life_max = 0.5f;
  return burst;
}

struct HiddenParticlesTest : ::testing::Test, stepped_screens::SteppedScreens {
  stepped_screens::GreyScreen lower{&system};
  stepped_screens::GreyScreen upper{&system};
  StaticParticles self_timed{lower.control()};
  StaticParticles stepped_by_owner{lower.control()};

  HiddenParticlesTest() { self_timed.set_self_timed(true); }
  ~HiddenParticlesTest() override {
    self_timed.remove_from_parent();
    stepped_by_owner.remove_from_parent();
  }
  // Asks for n bursts; how many started.
  static int started(StaticParticles& particles, int n) {
    int count = 0;
    for (int i = 0; i < n; ++i)
      if (particles.spawn(nullptr, short_burst(), 10.0f, 10.0f) != nullptr) ++count;
    return count;
  }
};

TEST_F(HiddenParticlesTest, ACoveredScreenStartsNoSelfTimedBurstAndStartsThemAgainWhenUncovered) {
  system.push_screen(&lower);
  step();
  EXPECT_EQ(started(self_timed, 3), 3);
  self_timed.kill_all();

  system.push_screen(&upper);
  step();
  ASSERT_FALSE(lower.is_active());
  // More than the manager's 100: without the rule every slot would fill and stay filled.
  EXPECT_EQ(started(self_timed, 150), 0);
  EXPECT_EQ(self_timed.manager().system_count(), 0);
  // Particles that their owner steps move whether drawn or not: they still start.
  EXPECT_EQ(started(stepped_by_owner, 2), 2);

  system.pop_screen();
  step();
  ASSERT_TRUE(lower.is_active());
  EXPECT_EQ(started(self_timed, 2), 2);
  EXPECT_EQ(self_timed.manager().system_count(), 2);
}

TEST_F(HiddenParticlesTest, AScreenUnderAModalOneIsStillShownAndBursts) {
  system.push_screen(&lower);
  step();
  system.push_modal_screen(&upper);
  step();
  ASSERT_TRUE(lower.is_active());
  EXPECT_EQ(started(self_timed, 2), 2);
}

TEST_F(HiddenParticlesTest, AScreenNotYetPushedIsHiddenAndALooseControlIsNot) {
  EXPECT_EQ(started(self_timed, 2), 0);
  StaticParticles loose;
  loose.set_self_timed(true);
  EXPECT_EQ(started(loose, 2), 2);
}

}  // namespace
