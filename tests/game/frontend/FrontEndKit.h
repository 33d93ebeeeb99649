#pragma once
// What the front-end screen tests share: the game's application (never started) with its
// screen stack, a skin whose texts are the game's front-end texts, 10-pixel fonts, the
// dialog background picture, a fresh profiles folder, and a session whose screens record
// what the session asks of them.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "core/lumora/gui/BasicButton.h"
#include "core/lumora/gui/text/text_test_kit.h"
#include "core/lumora/properties/PropertyManagers.h"
#include "core/lumora/screens/LumoraScreenSystem.h"
#include "core/lumora/skins/SkinSetup.h"
#include "game/app/App.h"
#include "game/app/GameResourceManager.h"
#include "game/session/GameSession.h"
#include "game/session/HighScores.h"
#include "game/state/SaveFiles.h"
#include "game/state/SavedClasses.h"
#include "game/session/SavedGames.h"
#include "game/session/SessionScreens.h"
#include "game/session/UserList.h"
#include "tests/game/farm/FarmTestKit.h"
#include "tests/game/hud/HudTestKit.h"
#include "tests/game/session/GameFileKit.h"
#include "tests/game/session/ProfilesKit.h"

namespace fronttest {

namespace gv = zorel::green_vale;
namespace fs = std::filesystem;

struct RecordingScreens : gv::SessionScreens {
  std::vector<std::string> shown;
  void ask_new_or_continue(gv::GameSession&, std::function<void(int)>) override { shown.push_back("new_or_continue"); }
  void show_message(gv::GameSession&, const std::string& key) override { shown.push_back("message " + key); }
  void show_notice(gv::GameSession&, const std::string& text) override { shown.push_back("notice " + text); }
  void return_to_main_menu(gv::GameSession&) override { shown.push_back("main_menu"); }
  void choose_difficulty(gv::GameSession&, std::function<void()>) override { shown.push_back("difficulty"); }
  void open_global_map(gv::GameSession&) override { shown.push_back("global_map"); }
  void close_game_screens(gv::GameSession&) override {}
};

// The front-end texts as the game's language file words them.
inline const char* front_end_texts() {
  return "<button><ok label=\"OK\"/><yes label=\"Yes\"/><no label=\"No\"/><cancel label=\"Cancel\"/>"
         "<back label=\"Back\"/><new_user label=\"New gardener\"/><delete label=\"Delete\"/>"
         "<difficult casual=\"Relaxed\" hardcore=\"Demanding\" unknown=\"?\"/></button>"
         "<headers select_user=\"Who is gardening today?\" enter_new_user_name=\"Type your name\"/>"
         "<main_change_user text=\"Welcome back, %name%! Not you?\" first_text=\"Welcome, %name%! Not you?\"/>"
         "<delete_confirmation text=\"Delete the gardener %name% and all of their saved games?\"/>"
         "<save_slot title=\"Save game\" empty_text=\"--\" confirm=\"Overwrite this saved game?\""
         " successfully_saved=\"Your game was saved.\" text=\"%difficult% - day %game_day%\""
         " sb=\"%save_day%.%save_month%.%save_year% %save_hour%:%save_min%\"/>"
         "<load_slot title=\"Load game\" no_slots=\"No saved games yet.\" autosave=\"Last day (autosave)\""
         " confirm=\"Leave this game and load the saved one?\"/>";
}

struct FrontEnd : sessiontest::ProfilesTest {
  skintest::SkinWorld base;
  farmtest::CommonTree tree{sessiontest::game_properties};
  sessiontest::SavingServices services;
  std::unique_ptr<gv::App> app;
  std::unique_ptr<texttest::Resources> resources;
  // Pictures are images of the application: made after it and gone before it.
  std::unique_ptr<hudtest::Pictures> pictures;
  RecordingScreens screens;
  std::unique_ptr<gv::GameSession> session;

  void SetUp() override {
    ProfilesTest::SetUp();
    gv::register_saved_classes();
    gv::HighScores::reset();
    tree.registry.add(zorel::lumora::lang_property_manager_id, base.managers.lang);
    app = make_app();
    // The application installs its own registry: the test's goes back in.
    zorel::lumora::set_property_managers(&tree.registry);
    zorel::lumora::set_screen_dimensions(800, 600);
    app->mWidgetManager->Resize(Nimb::Rect(0, 0, 800, 600), Nimb::Rect(0, 0, 800, 600));
    zorel::lumora::set_skin_language("en");
    zorel::lumora::set_resource_manifest(base.folder / "none.xml");
    zorel::lumora::set_skin_file(base.write("skin.xml", "<root/>"));
    zorel::lumora::set_text_file(base.write("en.xml", std::string("<root>") + front_end_texts() + "</root>"));
    resources = std::make_unique<texttest::Resources>(&base.host);
    zorel::lumora::create_skin(resources.get());
    for (const char* font : {"fonts/ten", "root/select_user/list_box/font", "data/fonts/stat_control_fonts_1.txt"})
      resources->add_font(font);
    set("root/button_styles/normal", "normal_font", "fonts/ten");
    pictures = std::make_unique<hudtest::Pictures>();
    pictures->add("data/main_menu/dialog_roll", hudtest::solid(420, 260, 0xFFE8D8B0));
    session = std::make_unique<gv::GameSession>(app.get(), screens);
    session->set_main_menu_registered(true);
    gv::take_save_notices();
  }
  void TearDown() override {
    pop_all();
    session.reset();
    while (!app->mWidgetManager->widgets.empty()) app->mWidgetManager->RemoveWidget(app->mWidgetManager->widgets.front());
    // Images belong to the application: the cache lets go of them first.
    gv::ResourceManager::instance().clear();
    pictures.reset();
    app.reset();
    zorel::lumora::release_skin();
    resources.reset();
    gv::HighScores::reset();
    ProfilesTest::TearDown();
  }

  // The application a test watches through a class of its own.
  virtual std::unique_ptr<gv::App> make_app() { return std::make_unique<gv::App>(); }
  zorel::lumora::ScreenSystem& system() { return app->farm_screen_system(); }
  // Empties the stack, so that the tests' own screens can go.
  void pop_all() {
    while (!system().is_stack_empty()) {
      system().pop_screen();
      settle();
    }
  }
  // Runs the queued commands and a few frames.
  void settle() {
    for (int i = 0; i < 4; ++i) system().calculate();
  }
  void set(const std::string& path, const std::string& name, const std::string& value) {
    hudtest::set_property(*base.managers.lang, path, name, value);
  }
  static void click(zorel::lumora::BasicButton& button) {
    button.set_selected(true);
    button.set_selected(false);
  }
  // Profiles made on disk before the session reads them, and a session that reads them.
  void make_profiles(const std::vector<std::string>& names, const std::string& last) {
    {
      gv::UserList users;
      for (const std::string& name : names) users.create_user(name);
      if (!last.empty()) users.set_last_user(last);
    }
    session = std::make_unique<gv::GameSession>(app.get(), screens);
    session->set_main_menu_registered(true);
  }
  const std::vector<zorel::screens::Screen*>& stack() { return system().stack(); }
};

}  // namespace fronttest
