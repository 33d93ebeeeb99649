// The heads-up pictures drawn through the 3-D path on OpenGL (surfaceless EGL, no window) and
// in software beside it, over a random opaque field: the tutorial's darkening sheet with a
// hole cut by a translucent picture partly outside the window, and a translucent row of
// hearts ending in a quarter heart. The two agree within the tolerance the display tests
// allow translucent draws (three steps a channel). Without an OpenGL context the tests skip.
#include "engine/gfx3d/GLScene.h"

#include <memory>
#include <string>

#include "game/hud/HeartProgress.h"
#include "game/hud/TutorialFader.h"
#include "tests/game/hud/HudTestKit.h"

namespace {

using zorel::math::Point2I;

class HudGL : public gl3d::GLScene {
 protected:
  // The same field under both targets.
  void draw_field() {
    Nimb::MemoryImage* field = Picture(gl3d::kW, gl3d::kH, false, 54);
    Nimb::Graphics g3(screen.get()), gs(soft.get());
    g3.DrawImage(field, 0, 0);
    gs.DrawImage(field, 0, 0);
  }
  void expect_alike() {
    const auto d = Compare(ReadScreen(), Soft(), 3);
    EXPECT_EQ(d.over, 0) << "largest channel difference " << d.largest;
  }
};

TEST_F(HudGL, TheTutorialSheetWithItsHole) {
  draw_field();
  Nimb::MemoryImage fader;
  fader.Create(gl3d::kW, gl3d::kH);
  fader.Clear();
  zorel::green_vale::fill_fader(fader, 0.5f);
  // Every alpha from 0 to 255 in the hole's picture; its left part lies left of the window.
  zorel::green_vale::cut_unfade_hole(fader, Picture(60, 40, true, 7), Point2I(-20, 30));
  fader.BitsChanged();
  ASSERT_EQ(fader.GetBits()[0] >> 24, 128u);
  Nimb::Graphics g3(screen.get()), gs(soft.get());
  g3.DrawImage(&fader, 0, 0);
  gs.DrawImage(&fader, 0, 0);
  expect_alike();
}

// A row of four-unit hearts at 80, 60 showing 2.25: hearts at x 56 and 72, then the quarter
// heart, 4 x 4, at (94, 66).
class HeartsGL : public HudGL {
 protected:
  void draw_row(float alpha) {
    const char* const path = "root/progresses/attack_bug";
    properties = std::make_unique<hudtest::Properties>();
    pictures = std::make_unique<hudtest::Pictures>();
    pictures->add("data/game/heart", hudtest::solid(16, 16, 0xFFE02040));
    properties->set(path, "image", "data/game/heart");
    properties->set(path, "max_hearts", "4");
    draw_field();
    zorel::green_vale::HeartProgress hearts(path);
    hearts.set_total(4.0f);
    hearts.set_value(2.25f);
    hearts.set_position(Point2I(80, 60));
    hearts.set_alpha(alpha);
    Nimb::Graphics g3(screen.get()), gs(soft.get());
    hearts.draw(&g3);
    hearts.draw(&gs);
  }
  uint32_t field_at(int x, int y) { return keep.front()->GetBits()[y * gl3d::kW + x] & 0xFFFFFF; }
  uint32_t soft_at(int x, int y) { return Soft()[size_t(y) * gl3d::kW + x] & 0xFFFFFF; }
  // The cached heart goes while the 3-D interface that holds its texture still exists.
  void TearDown() override {
    pictures.reset();
    properties.reset();
    HudGL::TearDown();
  }
  std::unique_ptr<hudtest::Properties> properties;
  std::unique_ptr<hudtest::Pictures> pictures;
};

TEST_F(HeartsGL, AnOpaqueRowEndingInAQuarter) {
  draw_row(1.0f);
  expect_alike();
  EXPECT_EQ(soft_at(60, 62), 0xE02040u);
  // Inside the quarter heart, within the smooth stretch's rounding.
  EXPECT_TRUE(hudtest::near(0xFF000000 | soft_at(95, 67), 0xFFE02040)) << std::hex << soft_at(95, 67);
  EXPECT_EQ(soft_at(93, 67), field_at(93, 67));
}

// The whole hearts blend alike. The quarter heart is left out of the comparison: the software
// stretched draw takes the tint's colour but not its alpha, so it lies there opaque while
// OpenGL blends it at 0.6 as the whole hearts are.
TEST_F(HeartsGL, ATranslucentRowOfWholeHearts) {
  draw_row(0.6f);
  const auto gl = ReadScreen(), sw = Soft();
  for (const Nimb::Rect& area : {Nimb::Rect(0, 0, 94, gl3d::kH), Nimb::Rect(98, 0, gl3d::kW - 98, gl3d::kH)}) {
    const auto d = Compare(gl, sw, 3, area);
    EXPECT_EQ(d.over, 0) << "largest channel difference " << d.largest;
  }
  // 0.6 of the heart's red over 0.4 of the field's, within a step of the blend's rounding.
  EXPECT_NEAR(int(soft_at(60, 62) >> 16), (224 * 153 + int(field_at(60, 62) >> 16) * 102) / 255, 2);
}

}  // namespace
