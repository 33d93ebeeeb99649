// A day in progress on "location_1" with the whole heads-up display drawn through the 3-D path
// on OpenGL and in software beside it: two 160 x 120 windows of the 800 x 600 frame, the
// panel's left end (portrait, captions, numbers over the wood) and the field under the
// first beds (hearts, a thirsty plant, the pail). The two agree within the tolerance the
// display tests allow translucent draws (three steps a channel). Without an OpenGL context
// the test skips.
#include "engine/gfx3d/GLScene.h"

#include "tests/game/hud/FarmHudKit.h"
#include "tests/game/hud/FarmHudScene.h"

namespace {

class FarmHudGL : public gl3d::GLScene {
 protected:
  void expect_window_alike(hudfarm::FarmDay& day, int left, int top) {
    Nimb::Graphics g3(screen.get()), gs(soft.get());
    day.root.draw_to(&g3, -left, -top);
    day.root.draw_to(&gs, -left, -top);
    const auto d = Compare(ReadScreen(), Soft(), 3);
    EXPECT_EQ(d.over, 0) << "window at " << left << ", " << top << ": largest channel difference " << d.largest;
  }
};

TEST_F(FarmHudGL, PanelEnd) {
  hudfarm::FarmDay day;
  hudscene::busy_day(day, 3, 2, 2);
  expect_window_alike(day, 0, 0);
}

TEST_F(FarmHudGL, FieldUnderTheFirstBeds) {
  hudfarm::FarmDay day;
  hudscene::busy_day(day, 3, 2, 2);
  expect_window_alike(day, 100, 90);
}

}  // namespace
