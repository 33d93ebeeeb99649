#pragma once
// What the game's state, the farm and the screens call of the pests and weapons.
// Their issue fills in the members and the behaviour; until then these are declarations.
#include <list>
#include <memory>
#include <set>
#include <string>

#include "core/io/Object.h"
#include "core/math/Point2.h"
#include "game/items/Weapon.h"
#include "game/pests/Bug.h"
#include "game/pests/BugAnimationSet.h"
#include "game/pests/BugArriver.h"
#include "game/pests/Controller.h"
#include "game/pests/DropBugItemController.h"
#include "game/pests/DropBugPrizeController.h"
#include "game/pests/DropProductController.h"
#include "game/state/GameEventsListener.h"
#include "game/items/VisualObject.h"
#include "game/pests/WayMap.h"

namespace zorel {
namespace green_vale {

class Farm;
class QuestItem;
class DroppedItem;

}  // namespace green_vale
}  // namespace zorel
