/*
 * Stores property views under the pair of holder name and property name, and keeps the pointer to
 * the installed registry, which is null until set_property_views runs.
 */
#include "core/lumora/properties/PropertyView.h"

namespace zorel {
namespace properties {

namespace {
PropertyViews* installed_views = nullptr;
}

void PropertyViews::store(const std::string& holder_name, const std::string& property_name,
                          std::shared_ptr<PropertyView> view) {
  // A later view for the same pair replaces the earlier one.
  views_[{holder_name, property_name}] = std::move(view);
}

std::shared_ptr<PropertyView> PropertyViews::find(const std::string& holder_name,
                                                  const std::string& property_name) const {
  auto it = views_.find({holder_name, property_name});
  return it == views_.end() ? std::shared_ptr<PropertyView>() : it->second;
}

PropertyViews* property_views() { return installed_views; }

void set_property_views(PropertyViews* views) { installed_views = views; }

}  // namespace properties
}  // namespace zorel
