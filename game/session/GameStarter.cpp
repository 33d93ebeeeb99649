/*
 * Decides the first screen of a game and finds the starter for a mode by name. A new adventure
 * goes through the difficulty choice, whose callback writes the score table, opens the map and
 * saves; a continued one goes straight to the map.
 */
#include "game/session/GameStarter.h"

#include "game/session/GameRoot.h"
#include "game/session/GameSession.h"
#include "game/session/HighScores.h"
#include "game/session/SessionScreens.h"
#include "game/session/User.h"

namespace zorel {
namespace green_vale {

void AdventureGameStarter::start(GameSession& session, bool new_game) {
  if (!new_game) {
    open_global_map(session);
    return;
  }
  // The callback holds a plain pointer to this starter and a reference to the session, so both
  // must live until the choice is made; the session keeps the starter in starter_ for that.
  session.get_screens().choose_difficulty(session, [this, &session] { on_difficulty_chosen(session); });
}

void AdventureGameStarter::open_global_map(GameSession& session) {
  session.get_screens().open_global_map(session);
  if (session.get_user() && session.get_game()) session.get_user()->add_played_mode(session.get_game()->get_mode());
}

void AdventureGameStarter::on_difficulty_chosen(GameSession& session) {
  if (Game* game = session.get_game()) {
    const std::string player = session.get_user() ? session.get_user()->get_name() : std::string();
    HighScores::get_table(game->score_table_key()).save_for_player(player);
  }
  open_global_map(session);
  session.save_progress();
}

std::map<std::string, GameStarterRegistry::Creator>& GameStarterRegistry::creators_() {
  // A function-local static is built on first use, so add works even during static initialization.
  static std::map<std::string, Creator> creators = {
      {"adventure", [] { return std::unique_ptr<GameStarter>(new AdventureGameStarter); }}};
  return creators;
}

void GameStarterRegistry::add(const std::string& mode, Creator creator) { creators_()[mode] = std::move(creator); }

std::unique_ptr<GameStarter> GameStarterRegistry::create(const std::string& mode) {
  auto found = creators_().find(mode);
  // An empty creator is treated like an unknown mode, since calling an empty std::function would
  // throw.
  return found == creators_().end() || !found->second ? nullptr : found->second();
}

}  // namespace green_vale
}  // namespace zorel
