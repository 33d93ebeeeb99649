#include "game/state/GameServices.h"

#include "core/Exception.h"
#include "core/io/RefsIo.h"
#include "game/farm/Farm.h"
#include "game/pests/Helper.h"
#include "game/session/Game.h"

namespace zorel {
namespace green_vale {

namespace {
GameServices* installed = nullptr;
}

GameServices& GameServices::get() {
  if (!installed) throw_logic_error(ZOREL_HERE("GameServices::get"), "No game services are installed.");
  return *installed;
}

void GameServices::install(GameServices* services) { installed = services; }

namespace {
[[noreturn]] void missing(const char* what) {
  throw_logic_error(ZOREL_HERE("GameServices"), (std::string("No record service for ") + what + ".").c_str());
}
}  // namespace

void GameServices::write_farm(io::OStream& out, Farm& farm) { Farm::save(out, farm); }

std::shared_ptr<Farm> GameServices::read_farm(io::IStream& in, Game& game, std::string& location) {
  auto farm = std::make_shared<Farm>(&game);
  Farm::load(in, *farm);
  location = farm->location();
  return farm;
}
QuestPlace& GameServices::quest_place(SimpleTown&) { missing("the towns' quests"); }

void GameServices::write_town(io::OStream&, SimpleTown&) { missing("towns"); }
std::shared_ptr<SimpleTown> GameServices::read_town(io::IStream&, Game&, std::string&) { missing("towns"); }

void GameServices::write_weapon(io::OStream& out, const std::shared_ptr<Weapon>& weapon) {
  if (weapon) missing("weapons");
  io::write_ref(out, std::shared_ptr<io::Object>());
}

std::shared_ptr<Weapon> GameServices::read_weapon(io::IStream& in) {
  std::shared_ptr<io::Object> object;
  io::read_ref(in, object);
  if (object) missing("weapons");
  return nullptr;
}

void GameServices::write_helper(io::OStream& out, Helper& helper) { green_vale::write_helper(out, helper); }

std::shared_ptr<Helper> GameServices::read_helper(io::IStream& in, Game& game) {
  auto helper = std::make_shared<Helper>();
  green_vale::read_helper(in, *helper);
  if (std::shared_ptr<Farm> farm = game.get_current_farm()) helper->set_farm(farm.get());
  return helper;
}
void GameServices::write_quest_info(io::OStream&, Game&) { missing("the quest information"); }
void GameServices::read_quest_info(io::IStream&, Game&) { missing("the quest information"); }

}  // namespace green_vale
}  // namespace zorel
