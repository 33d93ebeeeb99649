#pragma once
// The shop picture of an item: a new spot on a skin element of "root/shop_items/".
#include <memory>
#include <string>

namespace zorel {
namespace lumora {
class AnimationSpot;
}

namespace green_vale {

// Empty when no skin is loaded.
std::shared_ptr<lumora::AnimationSpot> make_item_icon(const std::string& element);

}  // namespace green_vale
}  // namespace zorel
