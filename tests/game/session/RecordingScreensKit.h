#pragma once
// The session's screens for tests: each request is recorded by name, and the new-or-continue
// and difficulty answers are kept for the test to give.
#include <functional>
#include <string>
#include <vector>

#include "game/session/GameSession.h"
#include "game/session/SessionScreens.h"

namespace sessiontest {

struct RecordingScreens : zorel::green_vale::SessionScreens {
  using GameSession = zorel::green_vale::GameSession;
  std::vector<std::string> shown;
  std::function<void(int)> choice;
  std::function<void()> difficulty;
  void ask_new_or_continue(GameSession&, std::function<void(int)> result) override {
    shown.push_back("new_or_continue");
    choice = std::move(result);
  }
  void show_message(GameSession&, const std::string& key) override { shown.push_back("message " + key); }
  void show_notice(GameSession&, const std::string&) override { shown.push_back("notice"); }
  void return_to_main_menu(GameSession&) override { shown.push_back("main_menu"); }
  void choose_difficulty(GameSession&, std::function<void()> chosen) override {
    shown.push_back("difficulty");
    difficulty = std::move(chosen);
  }
  void open_global_map(GameSession&) override { shown.push_back("global_map"); }
  // The game the session held each time it closed the game's screens.
  std::vector<const zorel::green_vale::Game*> games_at_close;
  void close_game_screens(GameSession& session) override { games_at_close.push_back(session.get_game()); }
};

}  // namespace sessiontest
