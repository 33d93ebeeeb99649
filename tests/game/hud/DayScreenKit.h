#pragma once
// A farm day to play in a test, on the game's own data: the game's application (never
// started), a session with a logged-in user whose new game stands on the farm of
// "location_1", the user's medals and flags through the game's services, and frames run by
// hand.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "core/lumora/gui/Events.h"
#include "core/lumora/gui/Input.h"
#include "core/lumora/skins/SkinSetup.h"
#include "engine/base/Random15.h"
#include "engine/widget/WidgetManager.h"
#include "game/app/App.h"
#include "game/farm/Farm.h"
#include "game/pests/Bug.h"
#include "game/pests/BugArriver.h"
#include "game/progress/CharacterSkills.h"
#include "game/progress/Medal.h"
#include "game/session/GameRoot.h"
#include "game/session/GameSession.h"
#include "game/session/SavedGames.h"
#include "game/session/SessionScreens.h"
#include "game/session/UserList.h"
#include "game/shell/AppGameServices.h"
#include "game/state/SavedClasses.h"
#include "game/towns/Town.h"
#include "tests/game/hud/FarmHudKit.h"
#include "tests/game/hud/HudTestKit.h"
#include "tests/game/session/ProfilesKit.h"

namespace daytest {

namespace gv = zorel::green_vale;

// Shows nothing; keeps the messages asked for and the returns to the main menu.
struct QuietScreens : gv::SessionScreens {
  std::vector<std::string> shown;
  void ask_new_or_continue(gv::GameSession&, std::function<void(int)>) override {}
  void show_message(gv::GameSession&, const std::string& text_key) override { shown.push_back(text_key); }
  void show_notice(gv::GameSession&, const std::string&) override {}
  void return_to_main_menu(gv::GameSession&) override { shown.push_back("main_menu"); }
  void choose_difficulty(gv::GameSession&, std::function<void()>) override {}
  void open_global_map(gv::GameSession&) override {}
  void close_game_screens(gv::GameSession&) override {}
};

// The farms of the locations, and towns with empty quest books unless asked for their own.
class DayServices : public hudfarm::LocationFarms {
 public:
  bool towns_with_quests = false;  // the towns read their quest files
  std::shared_ptr<gv::SimpleTown> make_town(gv::Game& game, const std::string& name) override {
    if (towns_with_quests) return std::make_shared<gv::SimpleTown>(&game, name);
    return std::make_shared<gv::SimpleTown>(&game);
  }
  // The recording base keeps farm records of its own; these farms are real.
  void plant(gv::Farm&, const std::shared_ptr<gv::InventoryItem>& item) override { log.push_back(std::string("plant ") + item->name()); }
  void start_farm_day(gv::Farm&) override { log.push_back("start_day"); }
};

// Counts the day-end events.
struct DayEndCounter : gv::GameEventsListener {
  int day_ends = 0;
  void on_day_end() override { ++day_ends; }
};

struct DayWorld : sessiontest::ProfilesTest {
  gv::App app;
  coretest::InDataFolder here;
  hudfarm::DataPictures pictures;
  zorel::lumora::PropertyManagers registry;
  std::shared_ptr<zorel::lumora::LumoraPropertyManager> common = std::make_shared<zorel::lumora::LumoraPropertyManager>();
  std::shared_ptr<zorel::lumora::LumoraPropertyManager> lang = std::make_shared<zorel::lumora::LumoraPropertyManager>();
  std::unique_ptr<hudfarm::EnglishSkin> skin;
  DayServices services;
  QuietScreens screens;
  std::unique_ptr<gv::GameSession> session;
  gv::Game* game = nullptr;
  gv::Farm* farm = nullptr;
  zorel::lumora::Input input;
  DayEndCounter counter;
  // The pests of the farm's waves have their pictures loaded, as the bug loading screen leaves
  // them before a day; without it the day opens that screen first.
  bool pests_prepared = true;

  void SetUp() override {
    ProfilesTest::SetUp();
    app.mWidth = 800;  // the game's window
    app.mHeight = 600;
    app.mWidgetManager->Resize(Nimb::Rect(0, 0, 800, 600), Nimb::Rect(0, 0, 800, 600));
    EXPECT_TRUE(common->load("xml/properties.xml"));
    EXPECT_TRUE(lang->load("xml/properties_en.xml"));
    registry.add(zorel::lumora::common_property_manager_id, common);
    registry.add(zorel::lumora::lang_property_manager_id, lang);
    zorel::lumora::set_property_managers(&registry);
    skin = std::make_unique<hudfarm::EnglishSkin>();
    zorel::lumora::set_screen_dimensions(800, 600);  // after the skin's setup was reset
    Nimb::SeedRand15(7);
    session = std::make_unique<gv::GameSession>(&app, screens);
    session->set_user(session->get_user_list().create_user("Ann"));
    start_game_on_farm();
  }
  // A new game of the user's, standing on the farm of "location_1", its day-end events counted.
  void start_game_on_farm() {
    session->get_saved_games()->new_game(gv::GameSession::mode_name);
    game = session->get_game();
    game->attach_session(session.get());
    game->get_tutorial_manager().set_enabled(false);
    game->set_location("location_1");
    farm = game->enter_farm().get();
    if (pests_prepared) {
      for (const std::string& kind : farm->bug_arriver().bug_kinds()) gv::Bug(farm).reinit_and_load(kind);
    }
    game->get_event_listeners().add_listener(&counter);
  }
  void TearDown() override {
    app.farm_screen_system().pop_all_screens();
    app.farm_screen_system().calculate();
    if (game != nullptr) game->get_event_listeners().remove_listener(&counter);
    if (farm != nullptr) farm->detach_view();
    session.reset();
    skin.reset();
    zorel::lumora::set_property_managers(nullptr);
    ProfilesTest::TearDown();
  }

  // A value of the language properties, as the property files would give it.
  void set_lang(const std::string& path, const std::string& name, const std::string& value) {
    hudtest::set_property(*lang, path, name, value);
  }
  gv::FarmScreenSystem& system() { return app.farm_screen_system(); }
  // One frame: the queued pushes and pops, then every screen's step.
  void frame() { system().calculate(); }
  zorel::screens::Screen* top() { return system().top_screen(); }

  void press_key(zorel::lumora::Control& control, int key) {
    zorel::lumora::KeyPressEvent press(input, key, false);
    control.process_event(press);
  }
  void release_select(zorel::lumora::Control& control) {
    zorel::lumora::SelectReleaseEvent release(input);
    control.process_event(release);
  }

  // Takes every level of every skill, so that none can grow any more.
  void max_all_skills() {
    gv::CharacterSkills& skills = game->get_skills();
    for (int guard = 0; guard < 1000 && skills.can_take_any(); ++guard) {
      std::map<std::string, gv::SkillOption> options;
      skills.build_options(options);
      for (const auto& option : options)
        if (!option.second.next_effects.empty()) skills.take_level(option.second);
    }
    ASSERT_FALSE(skills.can_take_any());
  }
  void give_skill_points(int count) {
    // The experience of one level at a time gives its point; here the points are set directly.
    for (int i = 0; i < count; ++i) game->spend_skill_points(-1);
  }

  // For the tests that save: the program's own services (whose records write a game whole)
  // in place of the kit's, and a new game on the farm made with them, as a game keeps the
  // services it was made with. The caller installs the kit's services again at its end.
  void play_with_program_services(gv::AppGameServices& program) {
    gv::register_saved_classes();
    program.set_session(session.get());
    gv::GameServices::install(&program);
    game->get_event_listeners().remove_listener(&counter);
    start_game_on_farm();
  }
};

}  // namespace daytest
