#pragma once
// What the game's state, the farm, the shop and the screens call of the towns, trade and
// bouquets. Their issue fills in the members and the behaviour; until then these are
// declarations.
#include <memory>
#include <string>
#include <vector>

#include "core/lumora/screens/BasicScreen.h"
#include "game/app/TextParameters.h"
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

#include "game/road/BouquetsScreen.h"
#include "game/towns/FarmBouquets.h"

namespace zorel {
namespace green_vale {


}  // namespace green_vale
}  // namespace zorel

#include "game/road/ShopScreenFarm.h"
#include "game/road/TownScreen.h"

namespace zorel {
namespace green_vale {

}  // namespace green_vale
}  // namespace zorel
