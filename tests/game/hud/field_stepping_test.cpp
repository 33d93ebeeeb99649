// One owner for the field's per-frame step, on the game's own data: the farm's frame moves
// the power-ups' pictures through the field (so they animate and take clicks in play), the
// helper is among the drawn objects, and plants and pests are stepped once a frame, never a
// second time by the field.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "core/lumora/gui/AnimationSpot.h"
#include "core/lumora/gui/Events.h"
#include "core/lumora/gui/Input.h"
#include "engine/res/ImageLib.h"
#include "game/day/FarmDayControls.h"
#include "game/farm/ProductStorage.h"
#include "game/farm/WaterStorage.h"
#include "game/hud/FieldControl.h"
#include "game/farm/Altar.h"
#include "game/pests/Bug.h"
#include "game/farm/Helper.h"
#include "tests/game/hud/FarmHudKit.h"

namespace {

namespace gv = zorel::green_vale;
using zorel::math::Point2I;

// Amberhill's farm (its shop offers the owl and the altar) with the day's controls attached.
struct Amberhill : ::testing::Test {
  hudfarm::FarmDay day;
  std::shared_ptr<gv::Farm> farm;
  zorel::lumora::Input input;

  Amberhill() {
    day.game->set_location("location_3");
    farm = day.game->get_current_farm();
    gv::FarmDayControls::attach(*farm, &day.root);
  }
  ~Amberhill() override { farm->detach_view(); }

  void click(const Point2I& at) {
    input.set_cursor_position(at);
    zorel::lumora::SelectPressEvent press(input);
    gv::FarmDayControls::of(*farm)->field().process_event(press);
  }
  void hover(const Point2I& at) {
    input.set_cursor_position(at);
    zorel::lumora::PositionEvent move(input, Point2I(1, 0));
    gv::FarmDayControls::of(*farm)->field().process_event(move);
  }
};

// An opaque and a transparent pixel of the first frame of the altar's standing picture, read
// from the picture file itself (4 frames in one row), as offsets into the frame.
struct FramePixels {
  Point2I opaque{-1, -1};
  Point2I clear{-1, -1};
};

FramePixels altar_frame_pixels() {
  std::unique_ptr<Nimb::ImageLib::Image> sheet(Nimb::ImageLib::GetImage("data/game/powerups/altar_stand", true));
  FramePixels found;
  if (!sheet) return found;
  const int w = sheet->GetWidth() / 4;
  const int h = sheet->GetHeight();
  const uint32_t* bits = sheet->GetBits();
  const int row = h / 2;
  for (int x = 0; x < w && found.opaque.x() < 0; ++x)
    if ((bits[row * sheet->GetWidth() + x] >> 24) == 255) found.opaque = Point2I(x, row);
  if ((bits[0] >> 24) == 0) found.clear = Point2I(0, 0);
  return found;
}

}  // namespace

// The altar (level 1 at (735, 525), its picture 10 px higher) is hit on its picture's opaque
// pixels only once the farm's frame has rendered it; its stand loop of 4 frames in 1.2 s
// shows frame 1 after 0.35 s; when it glows a click on the picture starts its action and it
// drops a prize, while a click on a transparent pixel of its frame does nothing.
TEST_F(Amberhill, PowerUpsAnimateAndTakeClicksThroughTheDaysFrames) {
  gv::Altar& altar = farm->altar();
  altar.level_up();
  ASSERT_EQ(altar.level(), 1);
  ASSERT_TRUE(altar.animation());
  const FramePixels pixels = altar_frame_pixels();
  ASSERT_GE(pixels.opaque.x(), 0);
  ASSERT_GE(pixels.clear.x(), 0);
  const Point2I top_left(735, 515);
  const Point2I on_picture(top_left.x() + pixels.opaque.x(), top_left.y() + pixels.opaque.y());
  const Point2I beside(top_left.x() + pixels.clear.x(), top_left.y() + pixels.clear.y());
  EXPECT_EQ(altar.animation()->position(), top_left);
  EXPECT_FALSE(altar.contains_point(on_picture));  // nothing rendered for the hit test yet

  farm->update(0.35f);
  EXPECT_EQ(altar.animation()->current_frame(), 1);
  EXPECT_TRUE(altar.contains_point(on_picture));
  EXPECT_FALSE(altar.contains_point(beside));

  // Its stand lasts 30 to 45 s.
  int frames = 0;
  for (; frames < 200 && altar.state() == "stand"; ++frames) farm->update(0.25f);
  ASSERT_EQ(altar.state(), "active");
  EXPECT_GE(0.35f + frames * 0.25f, 30.0f);
  EXPECT_LE(0.35f + frames * 0.25f, 45.25f);
  farm->update(0.032f);  // the active overlay's first frame renders the stand picture again
  ASSERT_TRUE(altar.contains_point(on_picture));

  hover(on_picture);
  EXPECT_EQ(gv::FarmDayControls::of(*farm)->field().cursor_mode(), 2);
  const size_t prizes = farm->dropped_items().size();
  click(beside);
  EXPECT_EQ(altar.state(), "active");
  click(on_picture);
  EXPECT_EQ(altar.state(), "action");
  EXPECT_GT(farm->dropped_items().size(), prizes);
}

// The owl, not bought, shows nothing and is never hit on its perch (640, 92; 55 by 70), though
// the field steps it each frame.
TEST_F(Amberhill, APowerUpNotBoughtStaysOutOfReach) {
  farm->update(0.5f);
  EXPECT_FALSE(farm->owl().animation());
  EXPECT_FALSE(farm->owl().contains_point(Point2I(665, 125)));
  hover(Point2I(665, 125));
  EXPECT_EQ(gv::FarmDayControls::of(*farm)->field().cursor_mode(), 1);
}

// The hired helper is drawn with the field, after the effects and before the storages.
TEST_F(Amberhill, TheHelperIsAmongTheDrawnObjects) {
  std::vector<gv::VisualObject*> objects = gv::FarmDayControls::of(*farm)->field().collect_objects();
  EXPECT_EQ(std::count(objects.begin(), objects.end(), nullptr), 0);
  const size_t without = objects.size();
  auto helper = std::make_shared<gv::Helper>();
  day.game->set_helper(helper);
  objects = gv::FarmDayControls::of(*farm)->field().collect_objects();
  ASSERT_EQ(objects.size(), without + 1);
  const size_t n = objects.size();
  EXPECT_EQ(objects[n - 9], helper.get());
  EXPECT_EQ(objects[n - 8], &farm->water_storage());
  EXPECT_EQ(objects[n - 7], &farm->product_storage());
  day.game->set_helper(nullptr);
}

// A plant's water and a pest's walk move by one frame's time per frame, with the field
// attached as without it: the field's step never moves them a second time.
struct OneFrame {
  float water_before = 0, water_after = 0;
  zorel::math::Point2<float> bug_after;
};

OneFrame one_second(bool with_field) {
  hudfarm::FarmDay day;
  if (with_field) gv::FarmDayControls::attach(*day.farm, &day.root);
  auto plant = day.plant("romashka", 0);
  auto bug = day.farm->add_bug("snail", Point2I(600, 300));
  day.farm->update(0.0f);
  OneFrame seen;
  seen.water_before = plant->water_time_left();
  day.farm->update(1.0f);
  seen.water_after = plant->water_time_left();
  seen.bug_after = bug->position();
  return seen;
}

TEST(FieldStepping, PlantsAndPestsMoveOnceAFrame) {
  const OneFrame alone = one_second(false);
  const OneFrame in_play = one_second(true);
  EXPECT_NEAR(alone.water_after, alone.water_before - 1.0f, 1e-4f);
  EXPECT_NEAR(in_play.water_after, in_play.water_before - 1.0f, 1e-4f);
  EXPECT_EQ(in_play.bug_after.x(), alone.bug_after.x());
  EXPECT_EQ(in_play.bug_after.y(), alone.bug_after.y());
}
