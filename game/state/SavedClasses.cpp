/*
 * Maps each SavedClass to the literal name it is registered and saved under, by using the
 * enumerator's value as an index into one table. The table and the enumeration must therefore keep
 * the same order.
 */
#include "game/state/SavedClasses.h"

namespace zorel {
namespace green_vale {

const std::array<const char*, saved_class_count>& saved_class_names() {
  // A new class needs its enumerator, its name at the same position and a larger
  // saved_class_count: a name too many does not compile, but one too few leaves a null pointer at
  // the end. Spellings such as BouqetMedal stay as they are, since saves hold them.
  static const std::array<const char*, saved_class_count> names = {
      "class zorel::green_vale::Vegetation",
      "class zorel::green_vale::Product",
      "class zorel::green_vale::Weapon",
      "class zorel::green_vale::Water",
      "class zorel::green_vale::WellItem",
      "class zorel::green_vale::UpgradeFarmItem",
      "class zorel::green_vale::WaterStorageItem",
      "class zorel::green_vale::ProductStorageItem",
      "class zorel::green_vale::QuestItem",
      "class zorel::green_vale::DroppedItem",
      "class zorel::green_vale::OwlItem",
      "class zorel::green_vale::AltarItem",
      "class zorel::green_vale::NeptunItem",
      "class zorel::green_vale::HornItem",
      "class zorel::green_vale::ClockItem",
      "class zorel::green_vale::DropProductController",
      "class zorel::green_vale::DropBugItemController",
      "class zorel::green_vale::DropBugPrizeController",
      "class zorel::green_vale::ProductBouquetItem",
      "class zorel::green_vale::GameHolder",
      "class zorel::green_vale::FastReactionMedal",
      "class zorel::green_vale::DontHitVegetationMedal",
      "class zorel::green_vale::DontDieVegetationMedal",
      "class zorel::green_vale::BugKillMedal",
      "class zorel::green_vale::TargetClicksMedal",
      "class zorel::green_vale::GameCompleteMedal",
      "class zorel::green_vale::GameWinMedal",
      "class zorel::green_vale::BouqetMedal",
      "class zorel::green_vale::TradeMedal",
      "class zorel::green_vale::GatherProductMedal",
      "class zorel::green_vale::DragonMedal",
  };
  return names;
}

// SavedClass::Water is 3 and gives the fourth name; a value outside 0 .. 30 makes at() throw
// std::out_of_range.
const char* saved_class_name(SavedClass which) { return saved_class_names().at(static_cast<std::size_t>(which)); }

}  // namespace green_vale
}  // namespace zorel
