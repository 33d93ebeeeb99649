// The road as a player takes it in the window, over the game's own layout values: the town's
// "To the farm" button, clicked where it stands, opens the farm shop; the shop covers the
// window with its two buttons inside it, and a click on "Start day" starts the farm day; the
// town's first hint stands at the point its values name instead of the window's corner, its
// text inside the paper.
#include "tests/game/road/RoadDataKit.h"

#include "core/lumora/gui/StaticText.h"
#include "core/lumora/gui/StringPushButton.h"
#include "core/lumora/gui/Tooltip.h"
#include "core/lumora/gui/gui_test_util.h"
#include "core/lumora/gui/text/StringButton.h"
#include "game/hud/ItemStatControl.h"
#include "game/hud/QuestScreen.h"
#include "game/hud/TutorialScreen.h"
#include "game/session/User.h"
#include "game/road/QuestHolderControls.h"
#include "game/road/ShopScreenFarm.h"
#include "game/road/TownScreen.h"
#include "game/towns/Town.h"

using namespace zorel::green_vale;
using roadtest::RoadLayoutData;
namespace math = zorel::math;

namespace {

struct RoadWindowData : RoadLayoutData {
  // A press and release of the left button at a window point, as the window sends them.
  void click(const math::Point2I& at) {
    system().process_message(platform::WM_MOUSEMOVE, 0, gui_test::at(at.x(), at.y()));
    system().process_message(platform::WM_LBUTTONDOWN, 0, gui_test::at(at.x(), at.y()));
    system().process_message(platform::WM_LBUTTONUP, 0, gui_test::at(at.x(), at.y()));
    settle();
  }
  // The map after its intro, then the first town.
  TownScreen* open_first_town() {
    game->set_intro_shown();
    game->set_mark("location_1_comix");
    map = std::make_unique<GlobalMapScreen>(session.get());
    system().push_screen(map.get());
    settle();
    map->open_town("location_1");
    settle();
    return map->town_screen();
  }
  static math::Point2I centre(zorel::lumora::Control& control) {
    const math::Point2I p = control.absolute_position();
    return math::Point2I(p.x() + control.dimensions().width() / 2, p.y() + control.dimensions().height() / 2);
  }
  // An unflipped balloon whose tail, 20 pixels in from its right edge at its bottom edge,
  // points at (x, y).
  static void expect_tail_at(zorel::lumora::Tooltip& balloon, int x, int y) {
    EXPECT_FALSE(balloon.is_flipped_hor());
    EXPECT_FALSE(balloon.is_flipped_ver());
    const math::Point2I at = balloon.position();
    EXPECT_EQ(at.x() + balloon.dimensions().width(), x + 20);
    EXPECT_EQ(at.y() + balloon.dimensions().height(), y);
  }
  static bool overlap(zorel::lumora::Control& a, zorel::lumora::Control& b) {
    const math::Point2I p = a.absolute_position(), q = b.absolute_position();
    return p.x() < q.x() + b.dimensions().width() && q.x() < p.x() + a.dimensions().width() &&
           p.y() < q.y() + b.dimensions().height() && q.y() < p.y() + a.dimensions().height();
  }
};

TEST_F(RoadWindowData, ToTheFarmOpensTheShopWhoseStartButtonStartsTheDay) {
  game->enable_farm("location_1");
  game->set_mark("first_vegetation");  // the first seeds are bought
  TownScreen* town = open_first_town();
  ASSERT_EQ(top(), town);
  ASSERT_TRUE(town->to_farm_button().is_enabled());
  EXPECT_TRUE(within(town->to_farm_button(), 0, 0, 800, 600));

  click(centre(town->to_farm_button()));
  ShopScreenFarm* shop = town->farm_shop();
  ASSERT_NE(shop, nullptr);
  ASSERT_EQ(top(), shop);
  shot(*shop, "data_farm_shop");
  // The shop covers the window; both buttons lie inside it, apart, in the bottom row.
  EXPECT_EQ(shop->control()->dimensions(), math::Dimensions2I(800, 600));
  EXPECT_TRUE(within(shop->to_town_button(), 0, 450, 400, 600));
  EXPECT_TRUE(within(shop->start_day_button(), 400, 450, 800, 600));
  EXPECT_FALSE(overlap(shop->to_town_button(), shop->start_day_button()));

  click(centre(shop->start_day_button()));
  EXPECT_EQ(top_name(), "farm_day");
  EXPECT_EQ(opened, std::vector<std::string>{"farm_day"});
  EXPECT_TRUE(game->get_current_location().on_farm);
  EXPECT_EQ(game->get_day(), 1);
}

TEST_F(RoadWindowData, TheShopsToTownButtonLeadsBackToTheTownWithoutADay) {
  game->enable_farm("location_1");
  TownScreen* town = open_first_town();
  click(centre(town->to_farm_button()));
  ASSERT_NE(town->farm_shop(), nullptr);
  click(centre(town->farm_shop()->to_town_button()));
  EXPECT_EQ(top(), town);
  EXPECT_EQ(town->farm_shop(), nullptr);
  EXPECT_TRUE(opened.empty());
  EXPECT_EQ(game->get_day(), 0);
}

// The panel's menu button, clicked where it stands in a town: the press becomes the town's
// request for the game menu, which the town screen opens at its next step, clearing both the
// request and the press, so that the menu opens once.
TEST_F(RoadWindowData, ThePanelsMenuButtonInATownOpensTheGameMenuOnce) {
  TownScreen* town = open_first_town();
  ASSERT_EQ(top(), town);
  ItemStatControl* panel = town->stat_panel();
  ASSERT_NE(panel, nullptr);
  EXPECT_TRUE(within(panel->menu_button(), 0, 0, 800, 600));
  click(centre(panel->menu_button()));
  EXPECT_EQ(opened, std::vector<std::string>{"game_menu"});
  EXPECT_EQ(top_name(), "game_menu");
  EXPECT_FALSE(panel->menu_pressed());
  EXPECT_FALSE(game->get_town("location_1")->game_menu_requested());
  system().pop_screen();
  for (int i = 0; i < 3; ++i) settle();
  EXPECT_EQ(top(), town);
  EXPECT_EQ(opened.size(), 1u);
}

// A person's name is their hover tag standing centred above them, its bottom 4 pixels clear of
// the picture's top edge, wherever the pointer rests (at the pointer it crossed the face).
// Dewmoor's people stand at 320, 400 (Tilda), 470, 420 (Posy) and 630, 400 (Barnaby), 90 x 130;
// the one with something to say is also shown large at 40, 200.
TEST_F(RoadWindowData, APersonsNameStandsAboveThePersonNotAcrossTheFace) {
  TownScreen* town = open_first_town();
  ASSERT_NE(town, nullptr);
  for (int i = 0; i < 150; ++i) settle(1);  // the large view fades in
  std::vector<HolderPicture*> people;
  for (const auto& holder : town->holders())
    if (holder->tooltip()) people.push_back(holder.get());
  if (town->large_holder() != nullptr) people.push_back(town->large_holder());
  ASSERT_FALSE(people.empty());
  for (HolderPicture* person : people) {
    const math::Point2I at = person->absolute_position();
    const math::Dimensions2I size = person->dimensions();
    // The pointer on the face, a third of the way down, and then on the feet.
    for (int y : {at.y() + size.height() / 3, at.y() + size.height() - 5}) {
      const math::Point2I pointer(at.x() + size.width() / 2 + 7, y);
      system().process_message(platform::WM_MOUSEMOVE, 0, gui_test::at(pointer.x(), pointer.y()));
      system().process_message(platform::WM_MOUSEHOVER, 0, gui_test::at(pointer.x(), pointer.y()));
      std::shared_ptr<zorel::lumora::Tooltip> tag = system().shown_tooltip();
      ASSERT_EQ(tag, person->tooltip()) << person->name();
      const math::Dimensions2I tag_size = tag->dimensions();
      EXPECT_EQ(tag->position(), math::Point2I(at.x() + size.width() / 2 - tag_size.width() / 2,
                                               at.y() - 4 - tag_size.height()))
          << person->name() << " pointed at " << y;
      system().process_message(platform::WM_MOUSEMOVE, 0, gui_test::at(799, 5));
    }
  }
}

// On the first visit the tip at the person shown large ("Click to hear what they have to
// say.") points at the person, a quarter down and three quarters across the picture: its tail
// pointed at the top of the name tag, which shows only while the pointer rests on the person,
// so most of the time at the sky. The tag, when shown, covers no part of the tip (it hid the
// tip's last line). The tip reads on one line, as the village's other tips: two lines brought
// its top up against the statistics bar (64 high); it stays under the bar and in the window.
TEST_F(RoadWindowData, TheFirstVisitsTipPointsAtThePersonShownLargeBesideTheNameTag) {
  game->attach_session(session.get());  // as a started game is
  game->get_tutorial_manager().set_enabled(true);
  TownScreen* town = open_first_town();
  ASSERT_NE(town, nullptr);
  for (int i = 0; i < 150; ++i) settle(1);  // the large view fades in
  HolderPicture* person = town->large_holder();
  ASSERT_NE(person, nullptr);
  zorel::lumora::Tooltip* tip = town->talker_balloon();
  ASSERT_NE(tip, nullptr);
  // The tip runs off the left edge unflipped, so it stands mirrored: its tail 20 pixels in
  // from its left edge, at its bottom edge.
  const math::Point2I corner = person->absolute_position();
  const math::Dimensions2I size = person->dimensions();
  EXPECT_TRUE(tip->is_flipped_hor());
  EXPECT_EQ(tip->absolute_position().x() + 20, corner.x() + size.width() * 3 / 4);
  EXPECT_EQ(tip->absolute_position().y() + tip->dimensions().height(), corner.y() + size.height() / 4);
  const math::Point2I face = centre(*person) - math::Point2I(0, person->dimensions().height() / 6);
  system().process_message(platform::WM_MOUSEMOVE, 0, gui_test::at(face.x(), face.y()));
  system().process_message(platform::WM_MOUSEHOVER, 0, gui_test::at(face.x(), face.y()));
  std::shared_ptr<zorel::lumora::Tooltip> tag = system().shown_tooltip();
  ASSERT_EQ(tag, person->tooltip());
  EXPECT_FALSE(overlap(*tip, *tag)) << "tip " << tip->absolute_position().y() << "+" << tip->dimensions().height()
                                    << ", tag from " << tag->absolute_position().y();
  EXPECT_TRUE(within(*tip, 0, 64, 800, 600)) << "tip from " << tip->absolute_position().y();
  auto* words = dynamic_cast<zorel::lumora::StaticText*>(tip->content());
  ASSERT_NE(words, nullptr);
  ASSERT_NE(words->text_spot()->font(), nullptr);
  EXPECT_EQ(words->dimensions().height(), words->text_spot()->font()->GetHeight()) << "the tip's words on one line";
}

// The start-day reminder, ten seconds into the shop of the first days, stands over the Start
// day button (572, 544; 160 x 44) whole in the window, its tail down at the middle of the
// button's top edge: its right edge the tail's 20 pixels past x 652, its bottom edge on y 544.
// Flipped at its old place, its tail pointed up at the beds.
TEST_F(RoadWindowData, TheStartDayReminderPointsAtTheStartDayButton) {
  app.mWidth = 800;  // the game's window, which the balloon keeps within
  app.mHeight = 600;
  game->enable_farm("location_1");
  game->set_mark("first_vegetation");
  TownScreen* town = open_first_town();
  ASSERT_NE(town, nullptr);
  click(centre(town->to_farm_button()));
  ShopScreenFarm* shop = town->farm_shop();
  ASSERT_NE(shop, nullptr);
  settle(static_cast<int>(10.2f / road_dt(&app)));
  zorel::lumora::Tooltip* balloon = shop->balloon();
  ASSERT_NE(balloon, nullptr);
  shot(*shop, "data_start_day_reminder");
  expect_tail_at(*balloon, 652, 544);
  EXPECT_TRUE(within(*balloon, 0, 0, 800, 600));
}

// The first hint of the town names no anchor: its values put the point its tail shows at
// (450, 420). Unflipped, the balloon's right edge lies the tail's 20 pixels past the point
// and its bottom edge on it, whatever size its text gives it.
TEST_F(RoadWindowData, TheTownsFirstHintStandsAtItsPointWithItsTextInsideThePaper) {
  TutorialScreen hint(&system(), game, "town_talker");
  zorel::lumora::Tooltip* balloon = hint.balloon();
  ASSERT_NE(balloon, nullptr);
  expect_tail_at(*balloon, 450, 420);
  const math::Point2I at = balloon->position();
  const math::Dimensions2I size = balloon->dimensions();
  EXPECT_GT(at.x(), 0);
  EXPECT_GT(at.y(), 0);
  // The text and its button keep clear of the frame's rounded edges and its tail.
  zorel::lumora::Control* content = balloon->content();
  ASSERT_NE(content, nullptr);
  const math::Point2I inner = content->position();
  EXPECT_GE(inner.x(), 10);
  EXPECT_GE(inner.y(), 10);
  EXPECT_GE(size.width() - inner.x() - content->dimensions().width(), 10);
  EXPECT_GE(size.height() - inner.y() - content->dimensions().height(), 20);
}

// Hints that no object of the game anchors stand where their values put them, each balloon
// wholly inside the window: one without a point of its own stood at the window's corner, 20
// pixels of it off the left edge (the bouquet counter's, the well's and the power-ups').
TEST_F(RoadWindowData, EveryHintWithoutAnAnchorStandsInsideTheWindow) {
  for (const char* id : {"town_talker", "start_day", "new_ridge", "box", "barrel", "well", "owl", "altar", "neptun",
                         "horn", "clock", "bouquets_1", "bouquets_2", "bouquets_3", "bouquets_4", "auto_fill_bouquet",
                         "full_bouquet"}) {
    TutorialScreen hint(&system(), game, id);
    zorel::lumora::Tooltip* balloon = hint.balloon();
    ASSERT_NE(balloon, nullptr) << id;
    const math::Point2I at = balloon->position();
    const math::Dimensions2I size = balloon->dimensions();
    EXPECT_GE(at.x(), 0) << id;
    EXPECT_GE(at.y(), 0) << id;
    EXPECT_LE(at.x() + size.width(), 800) << id;
    EXPECT_LE(at.y() + size.height(), 600) << id;
  }
}

// The town shows the farm's statistics panel over its picture and its givers, and lets it go
// when the player leaves for the map.
TEST_F(RoadWindowData, TheTownShowsTheStatisticsPanelUntilThePlayerLeaves) {
  TownScreen* town = open_first_town();
  ASSERT_EQ(top(), town);
  ItemStatControl* panel = town->stat_panel();
  ASSERT_NE(panel, nullptr);
  EXPECT_EQ(panel->parent(), town->control());
  town->leave_town();
  EXPECT_EQ(town->stat_panel(), nullptr);
  settle();
  EXPECT_EQ(top(), map.get());
}

// Once the player has met the large giver, the hint at the panel's quest button (the scroll
// on the portrait, 48, 36; 28 by 28) hangs below and to the right of its point (62, 60), its
// tail 20 pixels in; the panel opens the quest journal over the town, which ends the hint.
TEST_F(RoadWindowData, TheQuestButtonsHintLastsUntilTheButtonOpensTheJournal) {
  game->attach_session(session.get());  // as a started game is
  game->get_tutorial_manager().set_enabled(true);
  session->get_user()->set_flag("town_talker_large");
  TownScreen* town = open_first_town();
  ASSERT_EQ(top(), town);
  zorel::lumora::Tooltip* hint = town->quest_balloon();
  ASSERT_NE(hint, nullptr);
  EXPECT_EQ(hint->position(), math::Point2I(42, 60));
  EXPECT_TRUE(within(*hint, 0, 0, 800, 600));
  town->stat_panel()->open_quests();  // what the scroll's click does
  settle();
  EXPECT_NE(dynamic_cast<QuestScreen*>(top()), nullptr);
  EXPECT_EQ(town->stat_panel()->quest_screen(), top());
  EXPECT_TRUE(session->get_user()->has_flag("quest_button_tt"));
  close_top();
  ASSERT_EQ(top(), town);
  settle();
  EXPECT_EQ(town->quest_balloon(), nullptr);
}

// No hint before the large giver was met, nor with the tutorials off.
TEST_F(RoadWindowData, NoQuestButtonHintBeforeTheGiverWasMet) {
  game->get_tutorial_manager().set_enabled(true);
  TownScreen* town = open_first_town();
  settle();
  EXPECT_EQ(town->quest_balloon(), nullptr);
}

TEST_F(RoadWindowData, NoQuestButtonHintWithTheTutorialsOff) {
  session->get_user()->set_flag("town_talker_large");
  TownScreen* town = open_first_town();
  settle();
  EXPECT_EQ(town->quest_balloon(), nullptr);
}

}  // namespace
