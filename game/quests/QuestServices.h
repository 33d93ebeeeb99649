#pragma once
// What the game's state and its save file call of the quests: the marks scheduled by day, the
// quest information's record and its reset at a new game. The game's services table calls
// these.
#include "game/session/QuestInfoStore.h"
#include "game/quests/QuestManager.h"
#include "game/quests/SetMarkByDay.h"

namespace zorel {
namespace io {
class IStream;
class OStream;
}  // namespace io

namespace green_vale {

class Game;

// The game's own schedule applied for the day (nothing for a game without one).
void apply_mark_schedule(Game& game, int day);
// A new game's journal: its changed flag starts clear.
void set_quest_info_group_id(Game& game, int id);
void write_quest_info(io::OStream& out, Game& game);
void read_quest_info(io::IStream& in, Game& game);

}  // namespace green_vale
}  // namespace zorel
