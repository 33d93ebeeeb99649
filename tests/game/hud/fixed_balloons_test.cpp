// Every tip with a fixed place in the game's layout stands wholly inside the window where its
// place puts it, its tail at the place: the tutorial steps placed by "baloon_pos" (read from
// the layout file itself, so a step added there is checked too) and the level-up panel's
// hint. A place that would put its balloon partly outside the window (pushed back in, the tail
// then points at nothing) is a fault of the layout.
#include <gtest/gtest.h>

#include <memory>
#include <regex>
#include <string>
#include <vector>

#include "core/lumora/gui/Tooltip.h"
#include "game/hud/LevelUpControl.h"
#include "game/hud/LevelUpScreen.h"
#include "game/hud/TutorialScreen.h"
#include "game/progress/TutorialManager.h"
#include "tests/game/data/GameDataKit.h"
#include "tests/game/hud/DayScreenKit.h"

namespace {

namespace gv = zorel::green_vale;
using zorel::math::Point2I;

struct FixedPlace {
  std::string id;
  Point2I at;
};

// The tutorial steps that the layout places by "baloon_pos".
std::vector<FixedPlace> steps_with_a_place() {
  const std::string layout = gamedata::read_file(gamedata::kData / "xml" / "properties_en.xml");
  std::vector<FixedPlace> places;
  const std::regex entry("<(\\w+) baloon_pos=\"(-?\\d+); *(-?\\d+)\"");
  for (std::sregex_iterator it(layout.begin(), layout.end(), entry), end; it != end; ++it)
    places.push_back({(*it)[1].str(), Point2I(std::stoi((*it)[2].str()), std::stoi((*it)[3].str()))});
  return places;
}

// Where the place puts a balloon of that size and mirroring, its tail 20 past the point.
Point2I corner_for(const zorel::lumora::Tooltip& balloon, const Point2I& at) {
  const int w = balloon.dimensions().width(), h = balloon.dimensions().height();
  return Point2I(balloon.is_flipped_hor() ? at.x() - 20 : at.x() - w + 20, balloon.is_flipped_ver() ? at.y() : at.y() - h);
}

::testing::AssertionResult stands_at_its_place(const zorel::lumora::Tooltip& balloon, const Point2I& at) {
  const Point2I corner = balloon.position();
  const int w = balloon.dimensions().width(), h = balloon.dimensions().height();
  if (w <= 0 || h <= 0) return ::testing::AssertionFailure() << "an empty balloon";
  if (corner.x() < 0 || corner.y() < 0 || corner.x() + w > 800 || corner.y() + h > 600)
    return ::testing::AssertionFailure() << "the balloon (" << corner.x() << ", " << corner.y() << ", " << w << " x "
                                         << h << ") leaves the window";
  const Point2I wanted = corner_for(balloon, at);
  if (corner != wanted)
    return ::testing::AssertionFailure() << "pushed from (" << wanted.x() << ", " << wanted.y() << ") to ("
                                         << corner.x() << ", " << corner.y() << "): its tail misses ("
                                         << at.x() << ", " << at.y() << ")";
  return ::testing::AssertionSuccess();
}

struct FixedBalloons : daytest::DayWorld {};

TEST_F(FixedBalloons, EveryPlacedTutorialStepStandsInsideTheWindowAtItsPlace) {
  const std::vector<FixedPlace> places = steps_with_a_place();
  ASSERT_GE(places.size(), 10u);
  for (const FixedPlace& place : places) {
    SCOPED_TRACE(place.id);
    gv::TutorialScreen screen(&system(), game, place.id);
    ASSERT_NE(screen.balloon(), nullptr);
    EXPECT_TRUE(stands_at_its_place(*screen.balloon(), place.at));
  }
}

TEST_F(FixedBalloons, TheLevelUpHintStandsInsideTheWindowAtItsPlace) {
  game->get_tutorial_manager().set_enabled(true);
  gv::LevelUpScreen screen(session.get(), gv::LevelUpControl::view_mode);
  system().push_modal_screen(&screen);
  for (int i = 0; i < 3 && screen.hint() == nullptr; ++i) frame();
  ASSERT_NE(screen.hint(), nullptr);
  const std::string place = gamedata::LayoutAndTexts().layout_value("root/tutorial/level_up", "level_up_tt_pos");
  std::smatch xy;
  ASSERT_TRUE(std::regex_match(place, xy, std::regex("(-?\\d+); *(-?\\d+)"))) << place;
  EXPECT_TRUE(stands_at_its_place(*screen.hint(), Point2I(std::stoi(xy[1].str()), std::stoi(xy[2].str()))));
  system().pop_screen();
  frame();
}

}  // namespace
