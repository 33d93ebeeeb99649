#include "game/road/OpenedFromRoad.h"

namespace zorel {
namespace green_vale {

OpenedFromRoad& opened_from_road() {
  static OpenedFromRoad screens;
  return screens;
}

}  // namespace green_vale
}  // namespace zorel
