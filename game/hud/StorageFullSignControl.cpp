/*
 * Shows a picture with a caption, both taken from the language properties, and blinks on demand.
 * start_blinking arms a timer and a counter, and update, called with the seconds passed, flips the
 * visibility until the counter runs out.
 */
#include "game/hud/StorageFullSignControl.h"

#include "core/lumora/gui/TextSpot.h"
#include "core/lumora/gui/text/TextSpotProp.h"
#include "core/lumora/properties/PropertyControlHolder.h"
#include "core/lumora/properties/PropertyManagers.h"
#include "core/lumora/properties/ValueUpdaters.h"
#include "engine/gfx/Graphics.h"
#include "engine/gfx/Image.h"
#include "game/app/GameResourceManager.h"
#include "game/app/ImageHelpers.h"

namespace zorel {
namespace green_vale {

StorageFullSignControl::StorageFullSignControl(const std::string& location, const std::string& sign) {
  caption_ = std::make_unique<lumora::TextSpotProp>(this, "root/locations/farm_signs/" + sign, "root/common/@" + sign,
                                                    lumora::lang_property_manager_id,
                                                    lumora::lang_property_manager_id);
  placement_ = std::make_unique<lumora::PropertyControlHolder>(
      this, "root/locations/" + location + "/farm/" + sign, lumora::lang_property_manager_id);
  // The current image name is applied at once, and the updater applies later changes of the
  // property.
  set_image_(placement_->get_value(
      "image", std::string(),
      properties::make_property_value_updater<const std::string&>([this](const std::string& name) { set_image_(name); })));
}

StorageFullSignControl::~StorageFullSignControl() = default;

void make_signs_ready_to_draw(const std::string& location) {
  for (const char* sign : {kNoWaterSign, kStorageFullSign})
    make_ready_to_draw(StorageFullSignControl(location, sign).image());
}

void StorageFullSignControl::set_image_(const std::string& name) {
  // An empty name removes the picture but leaves the control's size as it was.
  image_ = name.empty() ? nullptr : ResourceManager::shared_instance()->get_image("common", name);
  if (image_) set_dimensions(math::Dimensions2I(image_->GetWidth(), image_->GetHeight()));
}

void StorageFullSignControl::start_blinking() {
  blink_timer_ = blink_period_;
  // An even number of flips starting from visible ends visible, after about 0.9 seconds.
  blinks_left_ = 6;
  set_visible(true);
}

void StorageFullSignControl::update(float dt) {
  if (blinks_left_ <= 0 || blink_timer_ == 0.0f) return;
  blink_timer_ -= dt;
  if (blink_timer_ > 0.0f) return;
  --blinks_left_;
  // The timer restarts with a full period, so one update flips at most once however large dt is.
  blink_timer_ = blink_period_;
  set_visible(!is_visible());
}

void StorageFullSignControl::on_draw(Nimb::Graphics* g) {
  if (image_) g->DrawImage(image_, 0, 0);
  if (lumora::TextSpot* text = caption_->spot()) text->draw(g);
}

}  // namespace green_vale
}  // namespace zorel
