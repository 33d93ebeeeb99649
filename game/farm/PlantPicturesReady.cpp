/*
 * Collects the plant kinds a day may show and prepares their pictures ahead of drawing. The kinds
 * found on beds and among held seeds are the starting points; from them the second function walks
 * the growth and withering links until no new stage turns up.
 */
#include "game/farm/PlantPicturesReady.h"

#include <memory>
#include <vector>

#include "engine/gfx/MemoryImage.h"
#include "game/app/ImageHelpers.h"
#include "game/farm/Farm.h"
#include "game/farm/Product.h"
#include "game/farm/Ridge.h"
#include "game/farm/ThirstPictures.h"
#include "game/farm/Vegetation.h"
#include "game/items/InventoryManager.h"

namespace zorel {
namespace green_vale {

std::set<std::string> day_plant_kinds(Farm& farm) {
  std::set<std::string> kinds;
  for (const auto& ridge : farm.installed_ridges())
    if (ridge->vegetation()) kinds.insert(ridge->vegetation()->name());
  // A blank plant serves only to supply the kind under which the inventory groups seeds.
  Vegetation seed;
  if (InventoryGroup* seeds = farm.inventory().find_group(seed.kind()))
    for (const auto& held : seeds->items())
      if (!held.second.empty()) kinds.insert(held.first);
  return kinds;
}

void make_plants_ready_to_draw(const std::set<std::string>& kinds, ThirstPictures& thirst) {
  std::set<std::string> done;
  std::vector<std::string> left(kinds.begin(), kinds.end());
  while (!left.empty()) {
    const std::string kind = left.back();
    left.pop_back();
    // The set of finished kinds ends the walk: if a grows into b and b withers to a, the second a
    // is refused here. An empty name marks a stage with no successor.
    if (kind.empty() || !done.insert(kind).second) continue;
    Vegetation stage;
    stage.set_kind(kind);
    // The red picture is made from the stage picture's pixels, before they are made ready.
    make_ready_to_draw(thirst.of(kind, stage.image()).get());
    make_ready_to_draw(stage.image());
    for (const std::string& product : stage.product_names()) make_ready_to_draw(Product::image(product));
    left.push_back(stage.upgrade_to());
    left.push_back(stage.degrade_to());
  }
  // By now the set holds every stage reached, so it doubles as the list of red pictures to keep.
  thirst.keep_only(done);
}

}  // namespace green_vale
}  // namespace zorel
