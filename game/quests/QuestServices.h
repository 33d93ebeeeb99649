#pragma once
// What the game's state, its save file and the farm call of the quests. Their issue fills
// in the members and the behaviour; until then these are declarations.
#include <string>

namespace zorel {
namespace io {
class IStream;
class OStream;
}  // namespace io

namespace green_vale {

class Game;

// Brings the game's marks up to date for a day from the configured schedule.
class SetMarkByDay {
 public:
  SetMarkByDay();
  void apply(Game& game, int day);
};

// The quests' record in the game file.
class QuestInfoStore {
 public:
  QuestInfoStore();
  void save(io::OStream& out) const;
  void load(io::IStream& in);
  void set_group_id(int id);
};

class QuestManager {
 public:
  // Actions such as "add_dragon_medal1".
  void do_action(const std::string& action);
};

}  // namespace green_vale
}  // namespace zorel
