#pragma once
// The one saved object through which other saved objects reach the running game: storages
// and power-up items keep a shared reference to it, so that all of them read back one holder,
// which the game's load then points at the loaded game.
#include "core/io/Object.h"

namespace zorel {
namespace green_vale {

class Game;

class GameHolder : public io::Object {
 public:
  GameHolder() = default;
  explicit GameHolder(Game* game) : game_(game) {}

  // The holder's body is a single int32 0; the game is never part of it.
  void write(io::OStream& out) const override;
  void read(io::IStream& in) override;
  ~GameHolder() override = default;

  Game* get_game() const { return game_; }
  void set_game(Game* game) { game_ = game; }

 private:
  Game* game_ = nullptr;  // not owned
};

}  // namespace green_vale
}  // namespace zorel
