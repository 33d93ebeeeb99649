// The factories of the saved classes, made on the first call and kept to the end of the
// process. Each class joins the list when it is built.
#include "game/pests/DropBugItemController.h"
#include "game/pests/DropBugPrizeController.h"
#include "game/pests/DropProductController.h"
#include "game/session/GameHolder.h"
#include "game/session/SavedClasses.h"

namespace zorel {
namespace green_vale {

void register_saved_classes() {
  static SavedClassFactory<GameHolder> game_holder(SavedClass::GameHolder);
  static SavedClassFactory<DropProductController> drop_product(SavedClass::DropProductController);
  static SavedClassFactory<DropBugItemController> drop_bug_item(SavedClass::DropBugItemController);
  static SavedClassFactory<DropBugPrizeController> drop_bug_prize(SavedClass::DropBugPrizeController);
}

}  // namespace green_vale
}  // namespace zorel
