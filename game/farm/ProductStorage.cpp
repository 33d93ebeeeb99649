/*
 * Sets up a farm's product storage as a LevelStorage with its own style.
 */
#include "game/farm/ProductStorage.h"

namespace zorel {
namespace green_vale {

namespace {

const LevelStorage::Style kProductStyle = {"root/product_storage/", "storage", "content", "product_storage", "product", true};

}  // namespace

ProductStorage::ProductStorage(Farm* farm) : LevelStorage(farm, kProductStyle) {}

void ProductStorage::set_max_level(int n) {
  set_max_levels_(n);
  // Brings the level down to the new maximum: level 5 with n = 3 becomes 3.
  if (n < level() + 1) set_level(n);
}


}  // namespace green_vale
}  // namespace zorel
