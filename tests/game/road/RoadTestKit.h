#pragma once
// A running game on the map, headless: the game's application (never started), a session
// with a logged-in user and a new game whose towns are made from quest files the test
// writes, a skin with a ten-pixel font, and the other parts' screens recorded as plain
// screens that the test closes itself.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "core/lumora/gui/text/text_test_kit.h"
#include "core/lumora/properties/PropertyManagers.h"
#include "core/lumora/screens/BasicScreen.h"
#include "core/lumora/screens/LumoraScreenSystem.h"
#include "core/lumora/skins/SkinSetup.h"
#include "core/lumora/skins/SkinTestKit.h"
#include "game/app/App.h"
#include "game/app/Options.h"
#include "game/session/GameRoot.h"
#include "game/session/GameSession.h"
#include "game/session/HighScores.h"
#include "game/state/SavedClasses.h"
#include "game/session/SavedGames.h"
#include "game/session/SessionScreens.h"
#include "game/session/User.h"
#include "game/session/UserList.h"
#include "game/road/OpenedFromRoad.h"
#include "tests/game/hud/HudTestKit.h"
#include "tests/game/quests/QuestTestKit.h"
#include "tests/game/session/GameFileKit.h"
#include "tests/game/session/ProfilesKit.h"

namespace roadtest {

namespace gv = zorel::green_vale;

// A screen of another part of the game: records its opening and stays until closed.
class OtherScreen : public zorel::lumora::BasicScreen {
 public:
  OtherScreen(zorel::lumora::ScreenSystem* system, std::string name, std::vector<std::string>& log)
      : BasicScreen(system, ""), name_(std::move(name)) {
    log.push_back(name_);
  }
  const std::string& name() const { return name_; }

 private:
  std::string name_;
};

struct NoScreens : gv::SessionScreens {
  void ask_new_or_continue(gv::GameSession&, std::function<void(int)>) override {}
  void show_message(gv::GameSession&, const std::string&) override {}
  void show_notice(gv::GameSession&, const std::string&) override {}
  void return_to_main_menu(gv::GameSession&) override {}
  void choose_difficulty(gv::GameSession&, std::function<void()>) override {}
  void open_global_map(gv::GameSession&) override {}
  void close_game_screens(gv::GameSession&) override {}
};

// Quests of the first town: the mayor's talk (two phrases, then a question whose "Gladly"
// opens the farm, buys the first seeds and ends the talk) and, once the mark "open_b" is set, the smith's.
constexpr char first_town_quests[] =
    "<q_a header=\"Help the mayor\" enabled_sub_quests=\"talk\"><sub_quests>"
    "<talk holder=\"mayor\" header=\"Talk\"><dialog>"
    "<phrase talker=\"mayor\" text=\"Hello\"/><phrase talker=\"mayor\" text=\"Our fields\"/>"
    "<question talker=\"mayor\" text=\"Will you farm?\">"
    "<answer text=\"Gladly\"><actions><enable_farm name=\"location_1\"/><set_mark mark=\"first_vegetation\"/>"
    "<disable_sub_quest name=\"talk\"/>"
    "</actions></answer>"
    "<answer text=\"Never\"><active_if><have_mark mark=\"grumpy\"/></active_if></answer>"
    "<answer text=\"%action\"><active_if><have_mark mark=\"auto\"/></active_if></answer>"
    "</question></dialog></talk>"
    "</sub_quests></q_a>"
    "<q_b header=\"Tools\" enabled_sub_quests=\"tools\"><enable_condition><have_mark mark=\"open_b\"/>"
    "</enable_condition><sub_quests>"
    "<tools holder=\"smith\" header=\"Tools\"><dialog><phrase talker=\"smith\" text=\"Hammers!\"/></dialog></tools>"
    "</sub_quests></q_b>";

// The new game's values, where the map's buttons and the first town's givers stand, and
// the picture names they show.
inline std::string road_properties() {
  std::string map;
  const char* places[] = {"105; 375", "285; 285", "435; 375", "595; 215", "555; 65"};
  for (int n = 1; n <= 5; ++n) {
    const std::string t = std::to_string(n);
    map += "<town_" + t + " position=\"" + places[n - 1] + "\" normal_image=\"town_" + t + "\" active_image=\"town_" + t +
           "_hover\" disabled_image=\"town_" + t + "_locked\"/>";
  }
  return std::string(sessiontest::game_properties) + "<global_map>" + map + "</global_map>" +
         "<locations><location_1><quest_holders><mayor position=\"430; 330\" image=\"mayor_reed\"/>"
         "<smith position=\"250; 350\" image=\"oskar\"/></quest_holders></location_1></locations>"
         "<quest_dialog><talker position=\"110; 150\"/></quest_dialog>";
}

struct RoadWorld : sessiontest::ProfilesTest {
  farmtest::CommonTree tree{road_properties()};
  std::shared_ptr<zorel::lumora::LumoraPropertyManager> lang = std::make_shared<zorel::lumora::LumoraPropertyManager>();
  skintest::FakeHost host;
  texttest::Resources resources{&host};
  coretest::TempFolder skin_folder;
  questtest::TownServices services;
  questtest::BoxRecorder boxes;
  gv::App app;
  hudtest::Pictures pictures;  // its pictures go before the application they report to
  NoScreens session_screens;
  std::unique_ptr<gv::GameSession> session;
  std::vector<std::string> opened;  // the other parts' screens, in the order opened
  std::vector<std::unique_ptr<OtherScreen>*> unused_;
  std::function<void(int)> message_result;
  gv::Game* game = nullptr;
  int farm_day_seen_day = -1;

  void SetUp() override {
    ProfilesTest::SetUp();
    gv::register_saved_classes();
    gv::HighScores::reset();
    tree.registry.add(zorel::lumora::lang_property_manager_id, lang);
    zorel::lumora::set_property_managers(&tree.registry);
    zorel::lumora::reset_skin_setup();
    zorel::lumora::set_screen_dimensions(800, 600);
    zorel::lumora::set_resource_manifest(skin_folder / "none.xml");
    zorel::lumora::set_skin_file(write_skin("skin.xml", "<root/>"));
    zorel::lumora::set_text_file(write_skin("en.xml", texts()));
    resources.add_font("fonts/ten");
    resources.add_font("root/tooltip/font");
    // The statistics panel's two buttons, shown over every town.
    resources.add_font("root/button_styles/menu_small/font");
    resources.add_font("root/button_styles/quest_small/font");
    zorel::lumora::create_skin(&resources);
    hudtest::set_property(*lang, "root/button_styles/normal", "normal_font", "fonts/ten");
    questtest::write_quest_file("location_1", first_town_quests);
    questtest::write_quest_file("location_2", "");
    gv::set_game_warnings_option(false);  // the fake farms of these tests hold no stock
    install_other_screens();
    session = std::make_unique<gv::GameSession>(&app, session_screens);
    session->set_user(session->get_user_list().create_user("Ann"));
    session->get_saved_games()->new_game("adventure");
    game = session->get_game();
    ASSERT_NE(game, nullptr);
    game->enable_town("location_1");
    game->get_tutorial_manager().set_enabled(false);  // the hints have tests of their own
  }
  void TearDown() override {
    session.reset();
    gv::opened_from_road() = gv::OpenedFromRoad();
    zorel::lumora::release_skin();
    zorel::lumora::reset_skin_setup();
    gv::HighScores::reset();
    ProfilesTest::TearDown();
  }

  static std::string texts() {
    return "<root><tutorial game_fin=\"The end\" game_quests_done=\"All done\" start_day_baloon=\"Start!\""
           " town_show_farm_baloon=\"To the farm\" global_map_show_town_baloon=\"Visit\"/>"
           "<button><ok label=\"OK\"/><return label=\"Back\"/><continue_game label=\"Go on\"/>"
           "<game_menu label=\"Menu\"/></button>"
           "<quests><location_1><quests><q_a><sub_quests><talk><dialog>"
           "<phrase_1 text=\"Hello\"/><phrase_2 text=\"Our fields\"/><question text=\"Will you farm?\"/>"
           "</dialog></talk></sub_quests></q_a></quests></location_1></quests></root>";
  }
  std::string write_skin(const std::string& name, const std::string& bytes) {
    std::string path = skin_folder / name;
    coretest::write_file(path, bytes);
    return path;
  }

  zorel::lumora::ScreenSystem& system() { return app.farm_screen_system(); }
  zorel::screens::Screen* top() { return system().top_screen(); }
  std::string top_name() {
    auto* other = dynamic_cast<OtherScreen*>(top());
    return other ? other->name() : std::string();
  }
  // Runs the queued stack changes and a frame.
  void settle(int frames = 3) {
    for (int i = 0; i < frames; ++i) system().calculate();
  }
  void close_top() {
    system().pop_screen();
    settle();
  }

  void install_other_screens() {
    gv::OpenedFromRoad& screens = gv::opened_from_road();
    screens.farm_day = [this](gv::GameSession* s) -> gv::ScreenPtr {
      farm_day_seen_day = s->get_game()->get_day();
      return std::make_unique<OtherScreen>(&system(), "farm_day", opened);
    };
    screens.game_menu = [this](gv::GameSession*) -> gv::ScreenPtr {
      return std::make_unique<OtherScreen>(&system(), "game_menu", opened);
    };
    screens.medal = [this](gv::GameSession*, std::shared_ptr<gv::Medal> medal) -> gv::ScreenPtr {
      return std::make_unique<OtherScreen>(&system(), "medal " + medal->get_name(), opened);
    };
    screens.message = [this](gv::App*, int buttons, const std::string& key,
                             std::function<void(int)> result) -> gv::ScreenPtr {
      message_result = std::move(result);
      return std::make_unique<OtherScreen>(&system(), "message " + std::to_string(buttons) + " " + key, opened);
    };
    screens.high_scores = [this](gv::App*, const std::string& mode, int row, const gv::ScoreEntry& entry) -> gv::ScreenPtr {
      return std::make_unique<OtherScreen>(
          &system(), "high_scores " + mode + " row " + std::to_string(row) + " days " + std::to_string(entry.days),
          opened);
    };
  }
};

}  // namespace roadtest
