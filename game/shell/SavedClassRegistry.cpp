// The factories of the saved classes, made on the first call and kept to the end of the
// process. Each class joins the list when it is built.
#include "game/farm/Vegetation.h"
#include "game/items/DroppedItem.h"
#include "game/farm/PowerUpItem.h"
#include "game/farm/Product.h"
#include "game/items/QuestItem.h"
#include "game/farm/StorageItems.h"
#include "game/items/UpgradeFarmItem.h"
#include "game/farm/Water.h"
#include "game/items/Weapon.h"
#include "game/farm/WellItem.h"
#include "game/pests/DropBugItemController.h"
#include "game/pests/DropBugPrizeController.h"
#include "game/pests/DropProductController.h"
#include "game/state/GameHolder.h"
#include "game/state/SavedClasses.h"
#include "game/farm/BouquetItem.h"

namespace zorel {
namespace green_vale {

// The constructors do the work here; the variables are not read again. As function-local statics
// they are built in the order written, by the first call that reaches them. A later call finds
// them built and changes nothing, so calling twice registers no class twice. The language also
// guards this first construction when several threads call at once, and destroys the objects in
// reverse order at exit.
void register_saved_classes() {
  // The type and the tag are written separately, and nothing in this function checks that they
  // belong together, so a copied line needs both changed. A class without a line here gets no
  // factory from this function.
  static SavedClassFactory<Vegetation> vegetation(SavedClass::Vegetation);
  static SavedClassFactory<Product> product(SavedClass::Product);
  static SavedClassFactory<Weapon> weapon(SavedClass::Weapon);
  static SavedClassFactory<Water> water(SavedClass::Water);
  static SavedClassFactory<WellItem> well_item(SavedClass::WellItem);
  static SavedClassFactory<UpgradeFarmItem> upgrade_farm_item(SavedClass::UpgradeFarmItem);
  static SavedClassFactory<WaterStorageItem> water_storage_item(SavedClass::WaterStorageItem);
  static SavedClassFactory<ProductStorageItem> product_storage_item(SavedClass::ProductStorageItem);
  static SavedClassFactory<QuestItem> quest_item(SavedClass::QuestItem);
  static SavedClassFactory<DroppedItem> dropped_item(SavedClass::DroppedItem);
  static SavedClassFactory<OwlItem> owl_item(SavedClass::OwlItem);
  static SavedClassFactory<AltarItem> altar_item(SavedClass::AltarItem);
  static SavedClassFactory<NeptunItem> neptun_item(SavedClass::NeptunItem);
  static SavedClassFactory<HornItem> horn_item(SavedClass::HornItem);
  static SavedClassFactory<ClockItem> clock_item(SavedClass::ClockItem);
  static SavedClassFactory<GameHolder> game_holder(SavedClass::GameHolder);
  static SavedClassFactory<DropProductController> drop_product(SavedClass::DropProductController);
  static SavedClassFactory<DropBugItemController> drop_bug_item(SavedClass::DropBugItemController);
  static SavedClassFactory<DropBugPrizeController> drop_bug_prize(SavedClass::DropBugPrizeController);
  static SavedClassFactory<ProductBouquetItem> product_bouquet_item(SavedClass::ProductBouquetItem);
}

}  // namespace green_vale
}  // namespace zorel
