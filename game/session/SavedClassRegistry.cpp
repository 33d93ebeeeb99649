// The factories of the saved classes, made on the first call and kept to the end of the
// process. Each class joins the list when it is built.
#include "game/session/GameHolder.h"
#include "game/session/SavedClasses.h"

namespace zorel {
namespace green_vale {

void register_saved_classes() {
  static SavedClassFactory<GameHolder> game_holder(SavedClass::GameHolder);
}

}  // namespace green_vale
}  // namespace zorel
