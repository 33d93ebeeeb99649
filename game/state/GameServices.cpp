/*
 * Keeps the one installed service table and supplies the defaults for services a subsystem has not
 * overridden. Some defaults do nothing or fall back on what the game holds; the others throw
 * through missing, so a save or load stops instead of silently losing a record.
 */
#include "game/state/GameServices.h"

#include "core/Exception.h"
#include "core/io/RefsIo.h"
#include "game/state/Game.h"

namespace zorel {
namespace green_vale {

namespace {
GameServices* installed_services = nullptr;
}

GameServices& GameServices::get() {
  if (!installed_services) throw_logic_error(ZOREL_HERE("GameServices::get"), "No game services are installed.");
  return *installed_services;
}

// The pointer is not owned. Each game binds its reference when constructed, so a later install
// does not reach existing games, and the table must outlive their use of it.
void GameServices::install(GameServices* services) { installed_services = services; }

void GameServices::show_error(const std::string&, const std::string&, bool) {}

void GameServices::report_error(const std::string& title, const std::string& text, bool information) {
  // Unlike get, this tolerates an absent table, so models can report errors before anything is
  // installed.
  if (installed_services) installed_services->show_error(title, text, information);
}

const ItemCreator* GameServices::item_creator(Game& game) { return game.item_store().get(); }

namespace {
// Being noreturn lets the value-returning defaults below consist of this call alone. For "farms"
// the message reads "No record service for farms."
[[noreturn]] void missing(const char* what) {
  throw_logic_error(ZOREL_HERE("GameServices"), (std::string("No record service for ") + what + ".").c_str());
}
}  // namespace

QuestPlace& GameServices::quest_place(SimpleTown&) { missing("the towns' quests"); }
std::shared_ptr<ShopItemRegistry> GameServices::make_shop_items(Game&) { missing("the shop"); }

void GameServices::write_farm(io::OStream&, Farm&) { missing("farms"); }
std::shared_ptr<Farm> GameServices::read_farm(io::IStream&, Game&, std::string&) { missing("farms"); }

void GameServices::write_town(io::OStream&, SimpleTown&) { missing("towns"); }
std::shared_ptr<SimpleTown> GameServices::read_town(io::IStream&, Game&, std::string&) { missing("towns"); }

void GameServices::write_weapon(io::OStream& out, const std::shared_ptr<Weapon>& weapon) {
  // The check precedes the write, so a refused weapon puts nothing in the stream; no weapon is
  // written as a null reference.
  if (weapon) missing("weapons");
  io::write_ref(out, std::shared_ptr<io::Object>());
}

std::shared_ptr<Weapon> GameServices::read_weapon(io::IStream& in) {
  std::shared_ptr<io::Object> object;
  io::read_ref(in, object);
  // A null reference is a valid record meaning no weapon; anything else needs a subsystem that
  // overrides this.
  if (object) missing("weapons");
  return nullptr;
}

void GameServices::write_helper(io::OStream&, Helper&) { missing("the helper"); }
std::shared_ptr<Helper> GameServices::read_helper(io::IStream&, Game&) { missing("the helper"); }

void GameServices::write_quest_info(io::OStream&, Game&) { missing("the quest information"); }
void GameServices::read_quest_info(io::IStream&, Game&) { missing("the quest information"); }

}  // namespace green_vale
}  // namespace zorel
