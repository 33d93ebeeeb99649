/*
 * Forwards each call to an object reached through the game and keeps no state of its own.
 */
#include "game/quests/QuestServices.h"

#include "game/session/GameRoot.h"

namespace zorel {
namespace green_vale {

void apply_mark_schedule(Game& game, int day) {
  if (SetMarkByDay* schedule = game.get_mark_schedule()) schedule->apply_day(game, day);
}

// The id is ignored; the call only clears the changed flag.
void set_quest_info_group_id(Game& game, int) { game.get_quest_info().set_changed(false); }

void write_quest_info(io::OStream& out, Game& game) { game.get_quest_info().save(out); }

void read_quest_info(io::IStream& in, Game& game) { game.get_quest_info().load(in); }

}  // namespace green_vale
}  // namespace zorel
