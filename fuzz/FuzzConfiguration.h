#pragma once
// An empty common configuration for fuzz targets of the game's records: every value their
// readers look up is its default.
#include <memory>

#include "core/lumora/properties/LumoraPropertyManager.h"
#include "core/lumora/properties/PropertyManagers.h"

namespace fuzzing {

inline void EmptyConfigurationOnce() {
  static zorel::lumora::PropertyManagers registry;
  static const bool ready = [] {
    registry.add(zorel::lumora::common_property_manager_id, std::make_shared<zorel::lumora::LumoraPropertyManager>());
    zorel::lumora::set_property_managers(&registry);
    return true;
  }();
  (void)ready;
}

}  // namespace fuzzing
