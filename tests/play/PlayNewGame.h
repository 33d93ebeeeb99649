#pragma once
// One game played by the scripted player on the bundled data in a fresh home, its log kept.
#include <ostream>
#include <utility>
#include <string>

#include "game/shell/GameShell.h"
#include "tests/play/FreshHome.h"
#include "tools/play/ScriptedPlayer.h"

namespace playtest {

struct PlayedGame {
  int status = -1;  // the game's exit status
  play::PlayResult result;
};

// One run of the program in the home the caller set up (FreshHome): a second run there finds
// the first one's gardener and saves.
inline PlayedGame play_game(play::PlayOptions options, std::ostream& log) {
  options.log = &log;
  play::ScriptedPlayer player(options);
  PlayedGame played;
  played.status =
      zorel::green_vale::game_main("greenvale -changedir=" + std::string(GV_SOURCE_DIR) + "/data", player.hooks());
  played.result = player.result();
  return played;
}

inline PlayedGame play_new_game(play::PlayOptions options, std::ostream& log) {
  FreshHome home;
  return play_game(std::move(options), log);
}

}  // namespace playtest
