#pragma once
// The screen where the farm shop's products are sold: the bouquets screen, which stands above
// the shop with the road's screens. The program installs its maker with the road's
// (install_opened_from_road); with none installed, a crate or "Sell products" opens nothing.
#include <functional>
#include <memory>

#include "core/lumora/screens/BasicScreen.h"

namespace zorel {
namespace green_vale {

class GameSession;

using SellScreenMaker = std::function<std::shared_ptr<lumora::BasicScreen>(GameSession*)>;

SellScreenMaker& sell_screen_maker();

}  // namespace green_vale
}  // namespace zorel
