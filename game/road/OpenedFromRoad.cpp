#include "game/road/OpenedFromRoad.h"

namespace zorel {
namespace green_vale {

RoadScreens& road_screens() {
  static RoadScreens screens;
  return screens;
}

}  // namespace green_vale
}  // namespace zorel
