// What the farm day does as it comes and goes: the pests' pictures it needs, and its music.
#include "game/day/GameScreen.h"

#include "core/lumora/screens/LumoraScreenSystem.h"
#include "game/app/App.h"
#include "game/farm/Farm.h"
#include "game/frontend/BugsLoadingScreen.h"
#include "game/pests/BugAnimationSet.h"
#include "game/pests/BugArriver.h"

namespace zorel {
namespace green_vale {

void GameScreen::on_activate() {
  lumora::BasicScreen::on_activate();
  // Pests whose pictures are not loaded yet are prepared behind the bug loading screen.
  if (farm_ != nullptr) {
    const std::set<std::string> kinds = farm_->bug_arriver().bug_kinds();
    for (const std::string& kind : kinds) {
      if (is_bug_animation_cached(farm_, kind)) continue;
      show_bugs_loading(game_session_, kinds);
      break;
    }
  }
  lumora::MusicPlayer& music = app_->get_music_player();
  music.load_play_list("data/music/game_list.txt");
  music.set_mode(lumora::MusicPlayer::kRandom);
  music.play();
}

void GameScreen::on_deactivate() {
  lumora::BasicScreen::on_deactivate();
  lumora::MusicPlayer& music = app_->get_music_player();
  music.load_play_list("data/music/menu_list.txt");
  music.play();
}

}  // namespace green_vale
}  // namespace zorel
