/*
 * Ties a picture to a property node: one function turns the image name into a cached picture, both
 * for the value read at construction and as the updater handed to the property.
 */
#include "game/hud/ImageSpotProp.h"

#include "core/lumora/gui/PropertySpotHolder.h"
#include "core/lumora/properties/PropertyManagers.h"
#include "core/lumora/properties/ValueUpdaters.h"
#include "game/app/GameResourceManager.h"

namespace zorel {
namespace green_vale {

ImageSpotProp::ImageSpotProp(lumora::Control* parent, const std::string& path, const std::string& group)
    : group_(group), spot_(std::make_shared<lumora::ImageSpot>()) {
  holder_ = std::make_unique<lumora::PropertySpotHolder>(spot_.get(), parent, path, false,
                                                         lumora::lang_property_manager_id);
  // An empty name clears the picture instead of asking the cache for it.
  const auto show = [this](const std::string& name) {
    spot_->set_image(name.empty() ? nullptr : ResourceManager::shared_instance()->get_image(group_, name));
  };
  show(holder_->get_value("image", std::string(), properties::make_property_value_updater<const std::string&>(show)));
}

// Defined here, where the holder's type is complete.
ImageSpotProp::~ImageSpotProp() = default;

}  // namespace green_vale
}  // namespace zorel
