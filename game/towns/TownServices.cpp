/*
 * Makes, checks, saves and restores towns for callers that need only these four functions.
 */
#include "game/towns/TownServices.h"

namespace zorel {
namespace green_vale {

std::shared_ptr<SimpleTown> make_town(Game& game, const std::string& name) {
  return std::make_shared<SimpleTown>(&game, name);
}

bool is_town_done(SimpleTown& town) { return town.quests().are_all_done(); }

void write_town(io::OStream& out, SimpleTown& town) { town.save(out); }

std::shared_ptr<SimpleTown> read_town(io::IStream& in, Game& game, std::string& name) {
  auto town = std::make_shared<SimpleTown>(&game);
  // The town is made without a name, so the load must come before location_name() is read.
  town->load(in);
  name = town->location_name();
  return town;
}

}  // namespace green_vale
}  // namespace zorel
