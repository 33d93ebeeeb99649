/*
 * Keeps property managers by id, each with the holders cached on it, and publishes one registry
 * through a plain pointer. The free lookups read that pointer on every call, so they give null
 * until set_property_managers has run. Holders are made lazily by name and go when their id is
 * removed or its manager is replaced. move_property_to_manager builds on the same lookups to carry
 * a value between the common and the language manager.
 */
#include "core/lumora/properties/PropertyManagers.h"

#include "core/lumora/properties/LumoraPropertyHolder.h"
#include "core/lumora/properties/LumoraPropertyManager.h"

namespace zorel {
namespace lumora {

namespace {
PropertyManagers* installed_managers = nullptr;
}

PropertyManagers::PropertyManagers() = default;

PropertyManagers::~PropertyManagers() = default;

void PropertyManagers::add(const std::string& id, const std::string& path) {
  auto manager = std::make_shared<LumoraPropertyManager>();
  // Loading comes before registration, because load_file must run while no holder exists on the
  // manager.
  manager->load_file(path);
  add(id, std::move(manager));
}

void PropertyManagers::add(const std::string& id, std::shared_ptr<LumoraPropertyManager> manager) {
  if (read_only_ && manager) manager->set_read_only();
  Entry& entry = entries_[id];
  // Holders must not outlive the manager they read: those cached on the manager being
  // replaced go first.
  if (entry.manager != manager) entry.holders.clear();
  entry.manager = std::move(manager);
}

void PropertyManagers::remove(const std::string& id) { entries_.erase(id); }

void PropertyManagers::set_all_read_only() {
  read_only_ = true;
  for (auto& entry : entries_) {
    if (entry.second.manager) entry.second.manager->set_read_only();
  }
}

LumoraPropertyManager* PropertyManagers::find(const std::string& id) const {
  auto it = entries_.find(id);
  return it == entries_.end() ? nullptr : it->second.manager.get();
}

PropertyManagers::HolderPtr& PropertyManagers::holder(const std::string& name, const std::string& id) {
  static HolderPtr none;
  auto it = entries_.find(id);
  if (it == entries_.end()) {
    none.reset();  // a caller may have filled it through the reference
    return none;
  }
  // The reference points into the map, so adding other holders leaves it valid; removing the id or
  // replacing its manager ends it. A slot that a caller has emptied is filled again on the next
  // call.
  HolderPtr& slot = it->second.holders[name];
  if (!slot) slot = std::make_shared<LumoraPropertyHolder>(name, id);
  return slot;
}

void set_property_managers(PropertyManagers* managers) { installed_managers = managers; }

PropertyManagers* property_managers() { return installed_managers; }

LumoraPropertyManager* property_manager(const std::string& id) {
  return installed_managers ? installed_managers->find(id) : nullptr;
}

// A null id is looked up as the empty string, since building a std::string from null is undefined.
LumoraPropertyManager* property_manager(const char* id) { return property_manager(std::string(id ? id : "")); }

LumoraPropertyManager* common_property_manager() { return property_manager(common_property_manager_id); }

LumoraPropertyManager* lang_property_manager() { return property_manager(lang_property_manager_id); }

LumoraPropertyManager* property_manager(bool common) {
  return common ? common_property_manager() : lang_property_manager();
}

// With to_common true, a language record "a" holding just "x" loses "x", is removed as empty, and
// the common record "a" gains "x". A missing manager, record or property returns before anything
// changes.
void move_property_to_manager(const std::string& record_name, const std::string& property_name, bool to_common) {
  LumoraPropertyManager* wanted = property_manager(to_common);
  LumoraPropertyManager* other = property_manager(!to_common);
  if (!wanted || !other || wanted == other) return;
  properties::PropertiesPtr source = other->find_properties(record_name);
  if (!source) return;
  properties::PropertyPtr found = source->find_property(property_name);
  if (!found) return;
  std::string value = found->value();
  source->remove_property(property_name);
  if (source->property_list().empty()) other->remove_properties(record_name);
  properties::PropertiesPtr target = wanted->find_properties(record_name);
  if (!target) target = wanted->create_properties(record_name);
  // A value already present in the wanted manager wins over the moved one.
  if (!target->find_property(property_name))
    target->add_property(std::make_shared<properties::Property>(property_name, value));
}

}  // namespace lumora
}  // namespace zorel
