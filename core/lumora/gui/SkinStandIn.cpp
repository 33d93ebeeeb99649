/*
 * Answers element lookups from the property record that the language property manager holds for a
 * path. The public functions all go through find(), so a missing manager, record or attribute
 * looks the same to them and ends in a default.
 */
#include "core/lumora/gui/SkinStandIn.h"

#include <vector>

#include "core/lumora/properties/LumoraPropertyManager.h"
#include "core/lumora/properties/PropertyManagers.h"
#include "core/lumora/properties/ValueText.h"

namespace zorel {
namespace lumora {
namespace skin_stand_in {

namespace {

properties::PropertyPtr find(const std::string& path, const std::string& attribute) {
  LumoraPropertyManager* manager = lang_property_manager();
  if (manager == nullptr) return nullptr;
  properties::PropertiesPtr record = manager->find_properties(path);
  return record ? record->find_property(attribute) : nullptr;
}

// Gives at least two numbers, so that callers may read n[0] and n[1] unchecked. A text with a
// single integer counts as missing: "5" gives (0, 0), not (5, 0).
std::vector<int> pair(const std::string& path, const std::string& attribute) {
  properties::PropertyPtr p = find(path, attribute);
  std::vector<int> n = p ? properties::scan_integers(p->value()) : std::vector<int>();
  if (n.size() < 2) n.assign(2, 0);
  return n;
}

}  // namespace

math::Point2I position(const std::string& path) {
  std::vector<int> n = pair(path, "position");
  return math::Point2I(n[0], n[1]);
}

math::Dimensions2I dimensions(const std::string& path) {
  std::vector<int> n = pair(path, "dimensions");
  return math::Dimensions2I(n[0], n[1]);
}

std::string value(const std::string& path, const std::string& attribute, const std::string& default_value) {
  properties::PropertyPtr p = find(path, attribute);
  return p ? p->value() : default_value;
}

bool attribute_exist(const std::string& path, const std::string& attribute) { return find(path, attribute) != nullptr; }

}  // namespace skin_stand_in
}  // namespace lumora
}  // namespace zorel
