// The map over the game's own layout values: each village's name on a tag centred under its
// icon, clear of every village and farm, open or locked; the sparkles drawn behind the
// villages and small, so that they glint around an icon instead of covering it.
#include "tests/game/road/RoadDataKit.h"

#include <algorithm>

#include "core/lumora/gui/ImagePushButton.h"
#include "core/lumora/gui/gui_test_util.h"
#include "core/lumora/gui/StaticText.h"
#include "core/lumora/gui/TextTooltip.h"
#include "core/lumora/gui/particles/StaticParticles.h"
#include "core/lumora/skins/ParticleInfo.h"
#include "core/lumora/skins/Skin.h"
#include "core/lumora/skins/SkinSetup.h"
#include "engine/widget/Widget.h"
#include "game/road/GlobalMapScreen.h"

using namespace zorel::green_vale;
using roadtest::RoadLayoutData;
namespace math = zorel::math;

namespace {

struct MapNames : RoadLayoutData {
  // The map with the villages up to the given one open (Willowford, the second, by default).
  void open_map(int last_open = 2) {
    game->set_intro_shown();
    game->set_mark("location_1_comix");
    for (int n = 2; n <= last_open; ++n) {
      game->set_mark("location_" + std::to_string(n) + "_comix");
      game->enable_town("location_" + std::to_string(n));
    }
    game->clear_new_town();
    const wchar_t* names[] = {L"Dewmoor", L"Willowford", L"Amberhill", L"Gullhaven", L"Glimmerdeep"};
    for (int n = 1; n <= 5; ++n)
      zorel::lumora::skin()->set_text("root/global_map/@town_" + std::to_string(n), names[n - 1]);
    map = std::make_unique<GlobalMapScreen>(session.get());
    system().push_screen(map.get());
    settle();
  }
  // A hint inside the window that covers no village's icon or name tag.
  void expect_in_window_clear_of_villages(const zorel::lumora::Control& hint) const {
    const math::Point2I at = hint.position();
    const math::Dimensions2I size = hint.dimensions();
    EXPECT_TRUE(within(hint, 0, 0, 800, 600)) << at.x() << ", " << at.y();
    for (int i = 0; i < 5; ++i) {
      EXPECT_FALSE(overlap(hint, map->town_name(i)))
          << "the hint at " << at.x() << ", " << at.y() << " " << size.width() << "x" << size.height() << " covers name " << i;
      EXPECT_FALSE(overlap(hint, map->town_button(i)))
          << "the hint at " << at.x() << ", " << at.y() << " " << size.width() << "x" << size.height() << " covers village " << i;
    }
  }
  static bool overlap(const zorel::lumora::Control& a, const zorel::lumora::Control& b) {
    const math::Point2I p = a.position(), q = b.position();
    return p.x() < q.x() + b.dimensions().width() && q.x() < p.x() + a.dimensions().width() &&
           p.y() < q.y() + b.dimensions().height() && q.y() < p.y() + a.dimensions().height();
  }
};

// The icons are 90 x 90 at the map's values; each tag's top is 4 below the icon's bottom, and
// the tag is centred under the icon unless that would reach into the village's farm (60 x 50,
// 95 right and 80 down of the icon): then its right edge stands 4 left of the farm.
TEST_F(MapNames, EachVillagesNameStandsCentredUnderItsIcon) {
  open_map();
  struct Case {
    const wchar_t* name;
    math::Point2I icon;
    int tag_top;
  };
  const Case cases[] = {{L"Dewmoor", {105, 375}, 469},
                        {L"Willowford", {285, 285}, 379},
                        {L"Amberhill", {435, 375}, 469},
                        {L"Gullhaven", {595, 215}, 309},
                        {L"Glimmerdeep", {555, 65}, 159}};
  for (int i = 0; i < 5; ++i) {
    const Case& c = cases[i];
    zorel::lumora::ImagePushButton& icon = map->town_button(i);
    ASSERT_EQ(icon.position(), c.icon) << i;
    ASSERT_EQ(icon.dimensions(), math::Dimensions2I(90, 90)) << i;
    auto* tag = dynamic_cast<zorel::lumora::TextTooltip*>(&map->town_name(i));
    ASSERT_NE(tag, nullptr);
    EXPECT_EQ(tag->text(), c.name);
    EXPECT_EQ(tag->parent(), map->control());
    EXPECT_TRUE(tag->is_visible());
    const math::Dimensions2I size = tag->dimensions();
    EXPECT_GT(size.width(), 40) << i;
    const int centred = c.icon.x() + 45 - size.width() / 2, clear = c.icon.x() + 95 - 4 - size.width();
    EXPECT_EQ(map->farm_button(i).position(), math::Point2I(c.icon.x() + 95, c.icon.y() + 80)) << i;
    EXPECT_EQ(tag->position(), math::Point2I(std::min(centred, clear), c.tag_top)) << i;
    // Still under the icon: at least half of the tag's width.
    EXPECT_GE(std::min(tag->position().x() + size.width(), c.icon.x() + 90) - std::max(tag->position().x(), c.icon.x()),
              std::min(size.width(), 90) / 2) << i;
    EXPECT_TRUE(within(*tag, 0, 0, 800, 600)) << i;
    // Clear of every village and farm, the locked third to fifth ones too.
    for (int j = 0; j < 5; ++j) {
      EXPECT_FALSE(overlap(*tag, map->town_button(j))) << i << " over village " << j;
      EXPECT_FALSE(overlap(*tag, map->farm_button(j))) << i << " over farm " << j;
    }
  }
  EXPECT_FALSE(map->town_button(2).is_enabled());
  shot(*map, "map_names");
}

// With the pointer anywhere on an open village (Dewmoor at 105, 375; Willowford at 285, 285;
// icons 90 x 90), its hover tag stands centred above the icon, 4 pixels clear of its top,
// instead of at the pointer, where it hid the village it names.
TEST_F(MapNames, AnOpenVillagesHoverTagStandsAboveItsIcon) {
  open_map();
  const math::Point2I icons[] = {{105, 375}, {285, 285}};
  for (int i = 0; i < 2; ++i) {
    const math::Point2I icon = icons[i];
    ASSERT_EQ(map->town_button(i).position(), icon) << i;
    for (const math::Point2I& pointer : {icon + math::Point2I(45, 45), icon + math::Point2I(20, 85)}) {
      system().process_message(platform::WM_MOUSEMOVE, 0, gui_test::at(pointer.x(), pointer.y()));
      system().process_message(platform::WM_MOUSEHOVER, 0, gui_test::at(pointer.x(), pointer.y()));
      std::shared_ptr<zorel::lumora::Tooltip> tag = system().shown_tooltip();
      ASSERT_NE(tag, nullptr) << i;
      ASSERT_EQ(tag, map->town_button(i).tooltip()) << i;
      const math::Dimensions2I size = tag->dimensions();
      EXPECT_EQ(tag->position(), math::Point2I(icon.x() + 45 - size.width() / 2, icon.y() - 4 - size.height()))
          << i << " pointed at " << pointer.x() << "," << pointer.y();
      EXPECT_FALSE(overlap(*tag, map->town_button(i))) << i;
      system().process_message(platform::WM_MOUSEMOVE, 0, gui_test::at(799, 599));
    }
  }
}

// Ten seconds on the map with no hint shown, the hint at the last open village (Willowford
// here) shows its text in the tutorial's font and brown, as the town's hint at its farm does:
// without them it was an empty paper balloon.
TEST_F(MapNames, TheHintAtTheLastOpenVillageShowsItsTextInTheTutorialsFont) {
  zorel::lumora::skin()->set_text("root/tutorial/@global_map_show_town_baloon", L"Click a village to visit it.");
  open_map();
  ASSERT_EQ(map->town_hint(), nullptr);
  settle(static_cast<int>(10.0f / zorel::green_vale::road_dt(&app)) + 2);
  zorel::lumora::Tooltip* hint = map->town_hint();
  ASSERT_NE(hint, nullptr);
  auto* text = dynamic_cast<zorel::lumora::StaticText*>(hint->content());
  ASSERT_NE(text, nullptr);
  EXPECT_EQ(text->text(), L"Click a village to visit it.");
  EXPECT_EQ(text->text_spot()->font(), zorel::lumora::skin()->find_font("root/font/tutorial"));
  EXPECT_NE(text->text_spot()->font(), nullptr);
  EXPECT_EQ(text->text_spot()->color(), Nimb::Color(92, 58, 30, 255));
  EXPECT_GT(text->dimensions().width(), 0);
  EXPECT_GT(text->dimensions().height(), 0);
}

// Whichever village is the last open one, the hint pointing at it stays inside the window,
// next to the village's icon, and covers no village's icon or name tag: at Amberhill it stood
// over Willowford's name, at Gullhaven and Glimmerdeep over their own icons.
struct MapHint : MapNames, ::testing::WithParamInterface<int> {};

TEST_P(MapHint, TheHintAtTheLastOpenVillageCoversNoIconOrNameTag) {
  const int last_open = GetParam();
  app.mWidth = 800;  // the game's window, which the balloon keeps inside
  app.mHeight = 600;
  zorel::lumora::skin()->set_text("root/tutorial/@global_map_show_town_baloon", L"Click a village to visit it.");
  open_map(last_open);
  ASSERT_TRUE(map->town_button(last_open - 1).is_enabled());
  if (last_open < 5) {
    ASSERT_FALSE(map->town_button(last_open).is_enabled());
  }
  settle(static_cast<int>(10.0f / zorel::green_vale::road_dt(&app)) + 2);
  zorel::lumora::Tooltip* hint = map->town_hint();
  ASSERT_NE(hint, nullptr);
  const math::Point2I at = hint->position();
  const math::Dimensions2I size = hint->dimensions();
  expect_in_window_clear_of_villages(*hint);
  // Its tail reaches 20 past its corner: the balloon touches the icon or stands that far off it.
  const zorel::lumora::ImagePushButton& icon = map->town_button(last_open - 1);
  const math::Point2I near = icon.position() - math::Point2I(20, 20);
  EXPECT_TRUE(at.x() < near.x() + 130 && near.x() < at.x() + size.width() && at.y() < near.y() + 130 &&
              near.y() < at.y() + size.height())
      << "the hint at " << at.x() << ", " << at.y() << " is not next to the icon";
  shot(*map, "map_hint_" + std::to_string(last_open));
}

INSTANTIATE_TEST_SUITE_P(LastOpenVillage, MapHint, ::testing::Values(1, 2, 3, 4, 5));

// A new game's first hint, at Dewmoor, follows the same rule: in the window, next to Dewmoor's
// icon, over no village's icon or name. It stood over the locked Willowford, the next village.
TEST_F(MapNames, TheFirstVillagesHintCoversNoIconOrNameTag) {
  app.mWidth = 800;
  app.mHeight = 600;
  zorel::lumora::skin()->set_text("root/tutorial/@first_town", L"Start in Dewmoor -- Grandma Tilda is waiting.");
  game->get_tutorial_manager().set_enabled(true);
  open_map(1);
  zorel::lumora::Tooltip* hint = map->first_town_hint();
  ASSERT_NE(hint, nullptr);
  expect_in_window_clear_of_villages(*hint);
  shot(*map, "map_first_hint");
}

// The sparkles layer comes before every village, farm and name in the drawing order.
TEST_F(MapNames, TheSparklesAreDrawnBehindTheVillagesAndSmall) {
  open_map();
  const auto& children = map->control()->widget()->widgets;
  ASSERT_FALSE(children.empty());
  EXPECT_EQ(children.front(), map->particles().widget());
  for (const char* file : {"level_available.psi", "level_available_quests.psi"}) {
    const zorel::lumora::ParticleInfo info =
        zorel::lumora::load_particle_info((roadtest::data_folder / "particles" / file).string());
    EXPECT_GT(info.size_start, 0.0f) << file;
    EXPECT_LE(info.size_start, 0.7f) << file;  // at most 11 of the sparkle's 16 pixels
  }
}

}  // namespace
