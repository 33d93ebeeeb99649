#pragma once
// A town of the global map: its quest book loaded from the location's quest file, the quest
// manager that is the book's event sink, its traders and the in-game menu request.
#include <map>
#include <string>

#include "core/lumora/quests/QuestBook.h"
#include "game/quests/QuestManager.h"
#include "game/quests/QuestPlace.h"
#include "game/towns/Trader.h"

namespace zorel {
namespace io {
class IStream;
class OStream;
}  // namespace io

namespace green_vale {

class Game;

class Town : public QuestPlace {
 public:
  explicit Town(Game* game);  // for loading: Town::load fills it
  Town(Game* game, const std::string& location_name);
  virtual ~Town();
  Town(const Town&) = delete;
  Town& operator=(const Town&) = delete;

  virtual bool game_menu_requested() const { return game_menu_requested_; }
  virtual void request_game_menu() { game_menu_requested_ = true; }
  virtual void clear_game_menu_request() { game_menu_requested_ = false; }
  virtual void save(io::OStream& out) const;
  virtual void load(io::IStream& in);
  virtual void update(float seconds);

  // Prunes the journal entry of a finished quest of this town, then updates.
  void step(float seconds);
  Trader& get_trader(const std::string& name);

  Game* game() const override { return game_; }
  lumora::quests::QuestBook& quests() override { return quests_; }
  const lumora::quests::QuestBook& quests() const { return quests_; }
  const std::string& location_name() const override { return location_name_; }
  QuestManager& quest_manager() override { return quest_manager_; }
  const QuestManager& quest_manager() const { return quest_manager_; }
  const std::map<std::string, Trader>& traders() const { return traders_; }

 private:
  void load_quests_();

  Game* game_;
  lumora::quests::QuestBook quests_;
  std::string location_name_;
  QuestManager quest_manager_;
  std::map<std::string, Trader> traders_;
  bool game_menu_requested_ = false;
};

// The town the game makes; its record starts with a version word of its own.
class SimpleTown : public Town {
 public:
  explicit SimpleTown(Game* game) : Town(game) {}
  SimpleTown(Game* game, const std::string& location_name) : Town(game, location_name) {}
  void save(io::OStream& out) const override;
  void load(io::IStream& in) override;
};

// The quest file and the language texts of a location.
std::string town_quest_file(const std::string& location_name);
void load_town_quest_texts(const std::string& location_name, lumora::quests::QuestBook& book);

}  // namespace green_vale
}  // namespace zorel
