/*
 * Reads typed values of a property record out of stored text. Each typed read turns the default
 * into text, passes it through get_value() and scans the integers of the answer, so the move from
 * the other manager, done there, covers these reads too. A detached holder skips all that and
 * gives the default back. The manager id set at construction decides whether values are moved, and
 * child holders inherit it.
 */
#include "core/lumora/properties/LumoraPropertyHolder.h"

#include "core/lumora/properties/LumoraPropertyManager.h"
#include "core/lumora/properties/PropertyManagers.h"
#include "core/lumora/properties/ValueText.h"

namespace zorel {
namespace lumora {

using properties::scan_integers;
using properties::to_text;
using properties::UpdaterPtr;

// The flag picks both the manager and the stored id; the two must agree, since get_value() chooses
// the target of a move by the id alone.
LumoraPropertyHolder::LumoraPropertyHolder(const std::string& name, bool common)
    : PropertyHolder(property_manager(common), name),
      manager_id_(common ? common_property_manager_id : lang_property_manager_id) {}

LumoraPropertyHolder::LumoraPropertyHolder(const std::string& name, const std::string& manager_id)
    : PropertyHolder(property_manager(manager_id), name), manager_id_(manager_id) {}

// With an owner the manager is the owner's and the id only steers get_value(); without one the id
// also finds the manager.
LumoraPropertyHolder::LumoraPropertyHolder(LumoraPropertyHolder* owner, properties::Properties* record,
                                           const std::string& manager_id)
    : PropertyHolder(owner ? owner->manager() : property_manager(manager_id), owner, record),
      manager_id_(manager_id) {}

LumoraPropertyHolder::~LumoraPropertyHolder() = default;

std::string LumoraPropertyHolder::get_value(const std::string& name, const std::string& default_value,
                                            const UpdaterPtr& updater) {
  // The move comes before the read, so that the base looks the value up where it now lives.
  // Holders of other managers, or without a record, skip it.
  if (properties() && (manager_id_ == common_property_manager_id || manager_id_ == lang_property_manager_id))
    move_property_to_manager(properties()->name(), name, manager_id_ == common_property_manager_id);
  return PropertyHolder::get_value(name, default_value, updater);
}

math::Point2I LumoraPropertyHolder::get_position(const std::string& name, const math::Point2I& default_value,
                                                 const UpdaterPtr& updater) {
  if (is_detached()) return default_value;
  std::vector<int> n = scan_integers(get_value(name, to_text(default_value), updater));
  store_view_(name, "position");
  // Integers past the second are ignored: 10, 20, 30 reads as (10, 20).
  return n.size() >= 2 ? math::Point2I(n[0], n[1]) : default_value;
}

math::Dimensions2I LumoraPropertyHolder::get_dimensions(const std::string& name,
                                                        const math::Dimensions2I& default_value,
                                                        const UpdaterPtr& updater) {
  if (is_detached()) return default_value;
  std::vector<int> n = scan_integers(get_value(name, to_text(default_value), updater));
  return n.size() >= 2 ? math::Dimensions2I(n[0], n[1]) : default_value;
}

math::Vector2I LumoraPropertyHolder::get_offset(const std::string& name, const math::Vector2I& default_value,
                                                const UpdaterPtr& updater) {
  if (is_detached()) return default_value;
  std::vector<int> n = scan_integers(get_value(name, to_text(default_value), updater));
  return n.size() >= 2 ? math::Vector2I(n[0], n[1]) : default_value;
}

Nimb::Color LumoraPropertyHolder::get_color(const std::string& name, const Nimb::Color& default_value,
                                            const UpdaterPtr& updater) {
  if (is_detached()) return default_value;
  std::vector<int> n = scan_integers(get_value(name, to_text(default_value), updater));
  store_view_(name, "color");
  if (n.size() < 3) return Nimb::Color(0, 0, 0, 255);
  // A missing alpha means opaque: 10, 20, 30 becomes (10, 20, 30, 255).
  return Nimb::Color(n[0], n[1], n[2], n.size() >= 4 ? n[3] : 255);
}

std::shared_ptr<LumoraPropertyHolder> LumoraPropertyHolder::child_holder(const std::string& name,
                                                                         const std::string& default_value) {
  properties::Properties* record = child_properties(name, default_value);
  if (!record) return std::shared_ptr<LumoraPropertyHolder>();
  // The child gets its owner as a plain pointer, so holding the child does not keep this holder
  // alive.
  return std::make_shared<LumoraPropertyHolder>(this, record, manager_id_);
}

}  // namespace lumora
}  // namespace zorel
