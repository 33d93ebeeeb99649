#pragma once
// What the player sees first when a game of a mode begins: a new adventure asks for the
// difficulty, a continued one opens the global map. Starters are made by mode name.
#include <functional>
#include <map>
#include <memory>
#include <string>

namespace zorel {
namespace green_vale {

class GameSession;

class GameStarter {
 public:
  virtual ~GameStarter() = default;
  virtual void start(GameSession& session, bool new_game) = 0;
};

class AdventureGameStarter : public GameStarter {
 public:
  void start(GameSession& session, bool new_game) override;
  void open_global_map(GameSession& session);
  // The difficulty screen's callback: the score table's file, the map, then the saves.
  void on_difficulty_chosen(GameSession& session);
};

class GameStarterRegistry {
 public:
  using Creator = std::function<std::unique_ptr<GameStarter>()>;
  // Stores or replaces the creator of the mode.
  static void add(const std::string& mode, Creator creator);
  // A new starter, or null for a mode without one.
  static std::unique_ptr<GameStarter> create(const std::string& mode);

 private:
  static std::map<std::string, Creator>& creators_();
};

}  // namespace green_vale
}  // namespace zorel
