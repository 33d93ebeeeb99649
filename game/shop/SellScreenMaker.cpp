#include "game/shop/SellScreenMaker.h"

namespace zorel {
namespace green_vale {

SellScreenMaker& sell_screen_maker() {
  static SellScreenMaker maker;
  return maker;
}

}  // namespace green_vale
}  // namespace zorel
