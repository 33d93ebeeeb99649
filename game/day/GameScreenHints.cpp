// The farm day's tutorial balloons: the full well and the first flower.
#include "game/day/GameScreen.h"

#include "core/lumora/gui/Tooltip.h"
#include "core/lumora/properties/LumoraPropertyHolder.h"
#include "core/lumora/properties/PropertyManagers.h"
#include "game/day/FarmDayControls.h"
#include "game/farm/Farm.h"
#include "game/farm/FarmWell.h"
#include "game/farm/Ridge.h"
#include "game/farm/Vegetation.h"
#include "game/farm/Water.h"
#include "game/hud/BalloonPlacement.h"
#include "game/hud/FieldControl.h"
#include "game/hud/RoadKit.h"
#include "game/hud/WellControl.h"
#include "game/items/InventoryManager.h"
#include "game/state/Game.h"

namespace zorel {
namespace green_vale {

// A balloon of the tutorial's look holding the text of `text_key`, its tail at `anchor`
// moved by the offset of the tutorial node `offset_node` (or `fallback`).
std::shared_ptr<lumora::Tooltip> GameScreen::tutorial_balloon_(lumora::Control* root, const std::string& text_key,
                                                               const std::string& offset_node,
                                                               const math::Point2I& fallback,
                                                               const math::Point2I& anchor) {
  lumora::LumoraPropertyHolder tutorial("root/tutorial", lumora::lang_property_manager_id);
  std::shared_ptr<lumora::Tooltip> balloon = make_text_balloon(
      text_key, tutorial.get_value("text_font", ""), tutorial.get_color("text_color", Nimb::Color(255, 255, 255, 255)),
      tutorial.get_dimensions("text_dim", math::Dimensions2I(300, 200)).width());
  lumora::LumoraPropertyHolder node(offset_node, lumora::lang_property_manager_id);
  const math::Point2I offset = node.get_position("offset", fallback);
  place_balloon(*balloon, anchor.x() + offset.x(), anchor.y() + offset.y(), kBalloonXOffset);
  root->add_child(balloon.get());
  return balloon;
}

void GameScreen::destroy_well_hint_() {
  if (well_hint_) well_hint_->remove_from_parent();
  well_hint_.reset();
  well_hint_delay_ = well_hint_wait;
}

void GameScreen::destroy_flower_hint_() {
  if (flower_hint_) flower_hint_->remove_from_parent();
  flower_hint_.reset();
}

// The well balloon shows once the well has stood full, with room in the water storage for
// all of its water, for the whole wait; losing either starts the wait again.
void GameScreen::update_well_hint_() {
  FarmDayControls* controls = FarmDayControls::of(*farm_);
  WellControl* well = controls ? controls->field().well_control() : nullptr;
  if (well == nullptr) return;
  const int ready = well->well().available_water();
  Water water;
  const int room = farm_->water_storage_capacity() - game_->get_inventory_for(water).count(water);
  if (ready != well->well().capacity() || room < ready) {
    destroy_well_hint_();
    return;
  }
  if (well_hint_) return;
  if (well_hint_delay_ > 0.0f) {
    well_hint_delay_ -= dt_;
    return;
  }
  const math::Point2I anchor(well->absolute_position().x() + well->dimensions().width() / 2,
                             well->absolute_position().y() + well->dimensions().height() / 2);
  well_hint_ =
      tutorial_balloon_(control(), "root/tutorial/@well_tt", "root/tutorial/well_tt", math::Point2I(0, -20), anchor);
}

// The first plant without a product is made to flower in four seconds, and the balloon
// points at its bed.
void GameScreen::show_first_flower_hint_() {
  destroy_flower_hint_();
  for (const std::shared_ptr<Ridge>& ridge : farm_->installed_ridges()) {
    const std::shared_ptr<Vegetation>& plant = ridge->vegetation();
    if (!plant || plant->has_products()) continue;
    plant->set_product_timer(4.0f);
    flower_hint_ = tutorial_balloon_(control(), "root/tutorial/@first_flower", "root/tutorial/first_flower",
                                     math::Point2I(0, -80), ridge->position());
    return;
  }
}

}  // namespace green_vale
}  // namespace zorel
