/*
 * Carries out the effects of gathering bonus products on the game's current farm.
 * apply_product_bonuses looks each name up in one shared registry, which clones its stored
 * prototype, and the clone then acts on the game. A bonus class is found by name only after the
 * registry's constructor has registered it.
 */
#include "game/farm/ProductBonuses.h"

#include "game/farm/Farm.h"
#include "game/farm/WaterStorage.h"
#include "game/farm/Water.h"
#include "game/state/Game.h"

namespace zorel {
namespace green_vale {

void PourAllBonus::apply(Game& game) {
  if (std::shared_ptr<Farm> farm = game.get_current_farm()) farm->pour_all();
}

void NewProductAllBonus::apply(Game& game) {
  if (std::shared_ptr<Farm> farm = game.get_current_farm()) farm->new_product_all();
}

void AddWaterBonus::apply(Game& game) {
  auto water = std::make_shared<Water>();
  if (water->is_storage_full(game)) return;  // the water is lost
  game.add_item(water);
  // The refresh follows the add, so that it works on the new contents.
  if (std::shared_ptr<Farm> farm = game.get_current_farm()) farm->water_storage().refresh();
}

BonusRegistry::BonusRegistry() {
  register_bonus(PourAllBonus());
  register_bonus(NewProductAllBonus());
  register_bonus(AddWaterBonus());
}

void BonusRegistry::register_bonus(const Bonus& bonus) { prototypes_[bonus.name()] = bonus.clone(); }

std::shared_ptr<Bonus> BonusRegistry::create(const std::string& name) const {
  auto found = prototypes_.find(name);
  return found == prototypes_.end() ? nullptr : found->second->clone();
}

const BonusRegistry& bonus_registry() {
  // Built on the first call, so it does not depend on the initialization order of other statics.
  static const BonusRegistry registry;
  return registry;
}

void apply_product_bonuses(Game& game, const std::vector<std::string>& bonus_names) {
  for (const std::string& name : bonus_names) {
    if (std::shared_ptr<Bonus> bonus = bonus_registry().create(name)) bonus->apply(game);
  }
}

}  // namespace green_vale
}  // namespace zorel
