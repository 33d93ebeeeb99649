// The road's screens laid out by the game's own property files: the map's village buttons
// stand over the villages painted on the map, the dialog's text and button lie on the
// parchment, the town's buttons and the comics page's button lie inside the window.
#include "tests/game/road/RoadDataKit.h"

#include "tests/game/support/Contrast.h"

#include "core/lumora/properties/LumoraPropertyHolder.h"
#include "game/road/ComicsScreen.h"
#include "game/road/QuestDialogScreen.h"
#include "game/road/QuestHolderControls.h"
#include "game/road/TownScreen.h"

using namespace zorel::green_vale;
using roadtest::RoadLayoutData;
namespace math = zorel::math;

namespace {

// Village centres on the painted map (the map's picture recipe), in the order of the towns.
const math::Point2I village_centres[] = {{150, 420}, {330, 330}, {480, 420}, {640, 260}, {600, 110}};

TEST_F(RoadLayoutData, TheMapTheTownTheTalkAndTheComicsPageStandWhereTheDataPutsThem) {
  map = std::make_unique<GlobalMapScreen>(session.get());
  system().push_screen(map.get());
  settle();
  auto* intro = dynamic_cast<ComicsScreen*>(top());
  ASSERT_NE(intro, nullptr);
  comics_picture = load("game/comics/first_comics");
  road_screen_control(*intro)->set_background_image(comics_picture.get());  // the test's skin has no pages
  intro->control()->set_dimensions(math::Dimensions2I(800, 600));
  intro->control()->set_position(math::Point2I(0, 0));
  shot(*intro, "data_comics_first");
  intro->on_escape();
  settle();

  // Each village button covers its village on the map and has the village's picture.
  for (int i = 0; i < 5; ++i) {
    EXPECT_TRUE(inside(map->town_button(i), village_centres[i])) << "town " << i + 1;
    EXPECT_NE(map->town_button(i).normal_image(), nullptr) << "town " << i + 1;
  }
  game->enable_town("location_2");
  game->clear_new_town();
  map->town_button(1).set_enabled(true);
  shot(*map, "data_map");

  map->open_town("location_1");
  settle();
  TownScreen* town = map->town_screen();
  ASSERT_EQ(top(), town);
  for (int i = 0; i < 150; ++i) settle(1);  // the large view fades in
  shot(*town, "data_town_location_1");
  ASSERT_NE(town->large_holder(), nullptr);
  EXPECT_TRUE(within(*town->large_holder(), 0, 0, 800, 600));

  town->on_holder_selected("mayor");
  settle();
  auto* talk = dynamic_cast<QuestDialogScreen*>(top());
  ASSERT_NE(talk, nullptr);
  shot(*talk, "data_dialog");
  // The talk's text keeps inside the parchment's inner frame, whose lines the roll's picture
  // (640 x 420, centred) draws at its columns 43-44 and 595-596: 123 to 676 on the window.
  zorel::lumora::LumoraPropertyHolder text("root/quest_dialog/text", zorel::lumora::lang_property_manager_id);
  const math::Point2I at = text.get_position("position", math::Point2I(0, 0));
  const math::Dimensions2I size = text.get_dimensions("dimensions", math::Dimensions2I(0, 0));
  EXPECT_GT(at.x(), 124);
  EXPECT_LT(at.x() + size.width(), 675);
  // The answers are words on the parchment in the style the dialog's answer node names (the
  // normal buttons' white when it names none): they read on it as the talk's text does, and so
  // does the colour under the pointer. The parchment's colour is taken where the answers stand.
  zorel::lumora::LumoraPropertyHolder node("root/quest_dialog/answer", zorel::lumora::lang_property_manager_id);
  zorel::lumora::LumoraPropertyHolder answer(node.get_value("button_style", "root/button_styles/normal"),
                                             zorel::lumora::lang_property_manager_id);
  const uint32_t parchment = picture_pixel("main_menu/dialog_roll", 508 - 80, 450 - 90);
  for (const char* look : {"normal_color", "active_color"}) {
    const Nimb::Color c = answer.get_color(look, Nimb::Color(255, 255, 255));
    const uint32_t argb = 0xFF000000u | (uint32_t(c.red) << 16) | (uint32_t(c.green) << 8) | uint32_t(c.blue);
    EXPECT_GE(gametest::contrast_ratio(argb, parchment), 4.5) << look;
  }
}

}  // namespace
