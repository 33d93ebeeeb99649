#pragma once
// What the game's state, the farm and the shop call of the towns and the bouquet orders (the
// screens of the road stand above them, in game/road).
#include <memory>
#include <string>
#include <vector>

#include "core/lumora/screens/BasicScreen.h"
#include "game/app/TextParameters.h"
#include "game/farm/FarmBouquets.h"
#include "game/towns/Town.h"
#include "core/math/Point2.h"

namespace zorel {
namespace io {
class IStream;
class OStream;
}  // namespace io

namespace green_vale {

class Game;
class GameSession;
class Product;

// The game's services table calls these: a town made on first request, done when its quests
// are; a town's record carries its name, which read_town gives back.
std::shared_ptr<SimpleTown> make_town(Game& game, const std::string& name);
bool is_town_done(SimpleTown& town);
void write_town(io::OStream& out, SimpleTown& town);
std::shared_ptr<SimpleTown> read_town(io::IStream& in, Game& game, std::string& name);

}  // namespace green_vale
}  // namespace zorel
