#pragma once
// The place whose quest book a quest manager serves: a town (game/towns), which holds its
// manager and stands above the quests. The manager reaches the book, the game and the place's
// name through it; another location's place comes from the game's services (quest_place).
#include <string>

namespace zorel {
namespace lumora {
namespace quests {
class QuestBook;
}
}  // namespace lumora

namespace green_vale {

class Game;
class QuestManager;

class QuestPlace {
 public:
  virtual ~QuestPlace() = default;
  virtual Game* game() const = 0;
  virtual lumora::quests::QuestBook& quests() = 0;
  virtual const std::string& location_name() const = 0;
  virtual QuestManager& quest_manager() = 0;
};

}  // namespace green_vale
}  // namespace zorel
