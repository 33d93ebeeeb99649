/*
 * Turns a purchase into one more level of an object standing on the current farm. The shared
 * template asks the virtual object() for the target each time and takes price, availability and
 * level-up from it, so an item stores no level of its own. Each concrete item only says which farm
 * object it means. Without a game or a farm the lookup gives null, and the item then costs 0, is
 * unavailable and does nothing when added.
 */
#include "game/farm/PowerUpItem.h"

#include "core/io/IStream.h"
#include "core/io/OStream.h"
#include "core/io/RefsIo.h"
#include "game/farm/Farm.h"
#include "game/farm/PowerUps.h"
#include "game/state/Game.h"
#include "game/state/GameHolder.h"

namespace zorel {
namespace green_vale {

namespace {

Game* game_of(const std::shared_ptr<GameHolder>& holder) { return holder ? holder->get_game() : nullptr; }

}  // namespace

// The word "altar" gives the name "altar" and the kind "altar_inventory".
PowerUpItem::PowerUpItem(std::shared_ptr<GameHolder> holder, const std::string& kind_word)
    : FarmLevelItem(std::move(holder)), name_(kind_word), kind_(kind_word + "_inventory") {}

template <class Raised>
int FarmLevelItem<Raised>::buy_price() const {
  Game* game = game_of(game_holder_);
  Raised* raised = game ? object(*game) : nullptr;
  return raised ? raised->price() : 0;
}

template <class Raised>
void FarmLevelItem<Raised>::on_add(Game& game) {
  if (Raised* raised = object(game)) raised->level_up();
}

// The exact opposite of is_available: an object that is missing or at its top level counts as
// full.
template <class Raised>
bool FarmLevelItem<Raised>::is_storage_full(Game& game) const {
  Raised* raised = object(game);
  return !raised || !raised->can_upgrade();
}

template <class Raised>
bool FarmLevelItem<Raised>::is_available(Game& game) const {
  Raised* raised = object(game);
  return raised && raised->can_upgrade();
}

// The template bodies live in this file and the header declares these instances extern, so a new
// object type needs a line in both places.
template class FarmLevelItem<PowerUpObject>;
template class FarmLevelItem<Owl>;

void PowerUpItem::write(io::OStream& out) const {
  io::write_int32(out, 0);
  InventoryItem::write(out);
  io::write_ref(out, game_holder_);
  io::write_string(out, name_);
  io::write_string(out, kind_);
}

// The saved name and kind replace those set by the constructor. The order must match write.
void PowerUpItem::read(io::IStream& in) {
  int32_t version = 0;
  io::read_int32(in, version);
  InventoryItem::read(in);
  io::read_ref(in, game_holder_);
  in.read_string(name_);
  in.read_string(kind_);
}

// The pointer leads into the farm and carries no ownership; the local shared_ptr ends with the
// call, so the result should be used at once and not stored.
PowerUpObject* AltarItem::object(Game& game) const {
  std::shared_ptr<Farm> farm = game.get_current_farm();
  return farm ? &farm->altar() : nullptr;
}

PowerUpObject* NeptunItem::object(Game& game) const {
  std::shared_ptr<Farm> farm = game.get_current_farm();
  return farm ? &farm->neptun() : nullptr;
}

PowerUpObject* HornItem::object(Game& game) const {
  std::shared_ptr<Farm> farm = game.get_current_farm();
  return farm ? &farm->horn() : nullptr;
}

PowerUpObject* ClockItem::object(Game& game) const {
  std::shared_ptr<Farm> farm = game.get_current_farm();
  return farm ? &farm->clock() : nullptr;
}

Owl* current_owl(Game& game) {
  std::shared_ptr<Farm> farm = game.get_current_farm();
  return farm ? &farm->owl() : nullptr;
}

Owl* OwlItem::object(Game& game) const { return current_owl(game); }

// Name and kind are constants of the class and are not written, which makes this record shorter
// than that of PowerUpItem.
void OwlItem::write(io::OStream& out) const {
  io::write_int32(out, 0);
  InventoryItem::write(out);
  io::write_ref(out, game_holder_);
}

void OwlItem::read(io::IStream& in) {
  int32_t version = 0;
  io::read_int32(in, version);
  InventoryItem::read(in);
  io::read_ref(in, game_holder_);
}

}  // namespace green_vale
}  // namespace zorel
