// The map's village buttons follow their layout values while the map is open, as the property
// editor changes them: an edited place moves the button, an edited picture is shown at once
// and gives the button its size (a village is 90 by 90, a farm marker 60 by 50).
#include "tests/game/road/RoadDataKit.h"

#include "core/lumora/gui/ImagePushButton.h"
#include "game/hud/RoadKit.h"
#include "tests/game/hud/HudTestKit.h"

using namespace zorel::green_vale;
using roadtest::RoadLayoutData;
namespace math = zorel::math;

namespace {

struct MapLiveValues : RoadLayoutData {
  void SetUp() override {
    RoadLayoutData::SetUp();
    if (IsSkipped()) return;
    game->set_intro_shown();
    map = std::make_unique<GlobalMapScreen>(session.get());
  }
  void edit(const std::string& key, const std::string& value) {
    hudtest::set_property(*game_common, "root/global_map/town_1", key, value);
  }
  static Nimb::Image* picture(const std::string& name) {
    return road_image("global_map", "data/game/global_map/" + name);
  }
};

TEST_F(MapLiveValues, AnEditedPlaceMovesTheButton) {
  zorel::lumora::ImagePushButton& dewmoor = map->town_button(0);
  EXPECT_EQ(dewmoor.position(), math::Point2I(105, 375));
  edit("position", "200; 120");
  EXPECT_EQ(dewmoor.position(), math::Point2I(200, 120));
}

TEST_F(MapLiveValues, AnEditedPictureShowsAtOnceAndSizesTheButton) {
  zorel::lumora::ImagePushButton& dewmoor = map->town_button(0);
  ASSERT_NE(picture("farm_1"), nullptr);
  EXPECT_EQ(dewmoor.normal_image(), picture("town_1"));
  EXPECT_EQ(dewmoor.dimensions(), math::Dimensions2I(90, 90));
  edit("normal_image", "farm_1");
  EXPECT_EQ(dewmoor.normal_image(), picture("farm_1"));
  EXPECT_EQ(dewmoor.dimensions(), math::Dimensions2I(60, 50));
  // A name with no picture leaves the state without one and the size as it was.
  edit("normal_image", "no_such_picture");
  EXPECT_EQ(dewmoor.normal_image(), nullptr);
  EXPECT_EQ(dewmoor.dimensions(), math::Dimensions2I(60, 50));
}

}  // namespace
