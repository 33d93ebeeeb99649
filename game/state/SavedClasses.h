#pragma once
// The game classes that save files create by name, and the exact names they are registered
// under. The names are part of the save format: they are kept here as literal text and never
// derived from the compiler's type names.
#include <array>
#include <cstddef>

#include "core/io/Factory.h"

namespace zorel {
namespace green_vale {

// In registration order.
enum class SavedClass {
  Vegetation,
  Product,
  Weapon,
  Water,
  WellItem,
  UpgradeFarmItem,
  WaterStorageItem,
  ProductStorageItem,
  QuestItem,
  DroppedItem,
  OwlItem,
  AltarItem,
  NeptunItem,
  HornItem,
  ClockItem,
  DropProductController,
  DropBugItemController,
  DropBugPrizeController,
  ProductBouquetItem,
  GameHolder,
  FastReactionMedal,
  DontHitVegetationMedal,
  DontDieVegetationMedal,
  BugKillMedal,
  TargetClicksMedal,
  GameCompleteMedal,
  GameWinMedal,
  BouqetMedal,
  TradeMedal,
  GatherProductMedal,
  DragonMedal,
};

constexpr std::size_t saved_class_count = 31;

// Every registered name, in registration order.
const std::array<const char*, saved_class_count>& saved_class_names();
const char* saved_class_name(SavedClass which);

// The factory of one saved class, made once by register_saved_classes.
template <typename T>
class SavedClassFactory : public Factory<T, 3> {
 public:
  explicit SavedClassFactory(SavedClass which) : Factory<T, 3>(saved_class_name(which)) {}
};

// Registers the factory of every saved class that exists; the game's entry calls it before
// anything is read (a factory object left alone in the static library would never be linked
// into the program). Calling it again changes nothing.
void register_saved_classes();

}  // namespace green_vale
}  // namespace zorel
