// The screen effects that show products going into the barn, water going out of or into the
// barrels, and prizes flying to the item panel. Only the 3-D path draws particles, so
// without it no effect is made.
#include <memory>

#include "engine/app/NimbAppBase.h"
#include "game/farm/EffectsObject.h"
#include "game/farm/Farm.h"
#include "game/farm/FarmViewHost.h"
#include "game/farm/ProductStorage.h"
#include "game/farm/WaterStorage.h"
#include "game/items/InventoryManager.h"

namespace zorel {
namespace green_vale {

namespace {

bool effects_shown() { return Nimb::gApplication && Nimb::gApplication->Is3DAccelerated(); }

int held_of_kind(InventoryManager& inventory, const char* kind) {
  InventoryGroup* group = inventory.find_group(kind);
  return group ? group->total_count() : 0;
}

// The top middle of the installed level that holds the last of count items; past every level,
// the last one. stop: the count left at which the walk stops (0 for the last item stored, 1
// for the last unit still held).
math::Vector2F level_target(const LevelStorage& storage, int count, int stop) {
  const int installed = storage.installed_count();
  int i = 0;
  for (; i < installed; ++i) {
    count -= storage.level_capacity(i);
    if (count <= stop) break;
  }
  if (i >= installed) i = installed - 1;
  if (i < 0) return math::Vector2F(0, 0);
  const math::Point2I at = storage.level_position(i);
  return math::Vector2F(static_cast<float>(at.x() + storage.top_size().width() / 2), static_cast<float>(at.y()));
}

math::Vector2F as_vector(const math::Point2I& p) { return math::Vector2F(static_cast<float>(p.x()), static_cast<float>(p.y())); }

// An item's picture flying from a point of the field to a spot of the statistics panel.
void add_panel_effect(Farm& farm, const math::Point2I& from, const std::string& item, const math::Point2I& to) {
  auto effect = std::make_shared<EffectsObject>("prizes");
  effect->set_picture(item);
  effect->set_path(as_vector(from), as_vector(to));
  farm.effects().push_back(effect);
}

}  // namespace

void Farm::add_product_effect(const math::Point2I& from, const std::string& product) {
  if (!effects_shown()) return;
  auto effect = std::make_shared<EffectsObject>("product");
  effect->set_picture(product);
  effect->set_path(as_vector(from), level_target(product_storage(), held_of_kind(inventory(), "product"), 0));
  effects().push_back(effect);
}

void Farm::add_water_effect(const math::Point2I& to) {
  if (!effects_shown()) return;
  auto effect = std::make_shared<EffectsObject>("water");
  effect->set_path(level_target(water_storage(), held_of_kind(inventory(), "water"), 1), as_vector(to));
  effects().push_back(effect);
}

void Farm::add_well_water_effect(const math::Point2I& from) {
  if (!effects_shown()) return;
  auto effect = std::make_shared<EffectsObject>("water");
  effect->set_path(as_vector(from), level_target(water_storage(), held_of_kind(inventory(), "water"), 0));
  effects().push_back(effect);
}

// A coin flies to the money number.
void Farm::add_prize_effect(const math::Point2I& from, const std::string& item) {
  if (!effects_shown() || !view_) return;
  add_panel_effect(*this, from, item, view_->coin_target());
}

// Experience flies to the farm girl's portrait.
void Farm::add_item_effect(const math::Point2I& from, const std::string& item) {
  if (!effects_shown() || !view_) return;
  add_panel_effect(*this, from, item, view_->exp_target());
}

}  // namespace green_vale
}  // namespace zorel
