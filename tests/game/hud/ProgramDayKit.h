#pragma once
// A game of the program's own making on the game's data: the program's game services (real
// farms, towns, item prototypes, day starts that save), the program's screens for the road,
// and a new game made with them, standing on the global map before its first town. A game
// can be saved and continued from its autosave as the main menu's "continue" does.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "game/app/Options.h"
#include "game/road/OpenedFromRoad.h"
#include "game/session/GameSession.h"
#include "game/session/SavedGames.h"
#include "game/shell/AppGameServices.h"
#include "game/state/SavedClasses.h"
#include "tests/game/hud/DayScreenKit.h"

namespace programday {

namespace gv = zorel::green_vale;

struct ProgramDay : daytest::DayWorld {
  gv::AppGameServices program;

  void SetUp() override {
    DayWorld::SetUp();
    gv::register_saved_classes();
    program.set_session(session.get());
    gv::GameServices::install(&program);
    gv::install_opened_from_road();
    gv::set_game_warnings_option(false);  // the shop's stock warnings have tests of their own
    // A game keeps the services it was made with: a new one, made with the program's.
    game->get_event_listeners().remove_listener(&counter);
    farm->detach_view();
    farm = nullptr;
    session->get_saved_games()->new_game(gv::GameSession::mode_name);
    adopt_game();
  }
  void TearDown() override {
    system().pop_all_screens();
    frame();
    gv::opened_from_road() = gv::OpenedFromRoad();
    gv::set_game_warnings_option(true);
    session->set_user(nullptr);  // the games go while the program's services are installed
    game = nullptr;
    gv::GameServices::install(&services);
    DayWorld::TearDown();
  }
  // The session's running game, as the starter takes it over.
  void adopt_game() {
    game = session->get_game();
    ASSERT_NE(game, nullptr);
    game->attach_session(session.get());
    game->get_tutorial_manager().set_enabled(false);
  }
  // The progress saved, then the autosave continued in a game of its own.
  void save_and_continue() {
    ASSERT_TRUE(session->save_progress());
    ASSERT_TRUE(session->get_saved_games()->load_autosave(gv::GameSession::mode_name));
    adopt_game();
  }
};

}  // namespace programday
