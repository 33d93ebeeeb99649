#include "game/items/ItemIcon.h"

#include "core/lumora/gui/AnimationSpot.h"
#include "core/lumora/skins/SkinSetup.h"

namespace zorel {
namespace green_vale {

std::shared_ptr<lumora::AnimationSpot> make_item_icon(const std::string& element) {
  if (!lumora::skin()) return nullptr;
  auto spot = std::make_shared<lumora::AnimationSpot>();
  lumora::load_animation_spot(*spot, element);
  // A shop picture is a still of one frame: its run ends at the first step, and the picture
  // must stay where it stands (a trade row's icon vanished after its first update).
  spot->set_hide_when_stopped(false);
  return spot;
}

}  // namespace green_vale
}  // namespace zorel
