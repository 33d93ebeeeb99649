#include "game/shop/ShopItemRegistry.h"

#include "game/shop/PowerUpShopItem.h"
#include "game/shop/ProductStorageShopItem.h"
#include "game/shop/RidgesShopItem.h"
#include "game/shop/ShopItem.h"
#include "game/shop/WaterStorageShopItem.h"
#include "game/shop/WellShopItem.h"

namespace zorel {
namespace green_vale {

ShopItemRegistry::ShopItemRegistry(Game* game) {
  // The kinds in their order of registration: "well", "water_storage", "product_storage",
  // "ridges", "owl", "altar", "neptun", "horn", "clock". Each entry class adds its line here.
  add_("well", WellShopItem(game));
  add_("water_storage", WaterStorageShopItem(game));
  add_("product_storage", ProductStorageShopItem(game));
  add_("ridges", RidgesShopItem(game));
  add_("owl", OwlShopItem(game));
  add_("altar", AltarShopItem(game));
  add_("neptun", NeptunShopItem(game));
  add_("horn", HornShopItem(game));
  add_("clock", ClockShopItem(game));
}

ShopItemRegistry::~ShopItemRegistry() = default;

void ShopItemRegistry::add_(const std::string& kind, const ShopItem& temporary) {
  prototypes_[kind] = temporary.clone();
}

std::shared_ptr<ShopItem> ShopItemRegistry::create(const std::string& kind) const {
  auto found = prototypes_.find(kind);
  if (found == prototypes_.end()) return nullptr;
  std::shared_ptr<ShopItem> item = found->second->clone();
  item->refresh();
  return item;
}

}  // namespace green_vale
}  // namespace zorel
