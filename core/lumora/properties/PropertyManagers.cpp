#include "core/lumora/properties/PropertyManagers.h"

#include "core/lumora/properties/LumoraPropertyManager.h"

namespace zorel {
namespace lumora {

namespace {
PropertyManagers* installed_managers = nullptr;
}

void PropertyManagers::add(const std::string& id, std::shared_ptr<LumoraPropertyManager> manager) {
  managers_[id] = std::move(manager);
}

LumoraPropertyManager* PropertyManagers::find(const std::string& id) const {
  auto it = managers_.find(id);
  return it == managers_.end() ? nullptr : it->second.get();
}

void PropertyManagers::set_read_only() {
  for (auto& entry : managers_) {
    if (entry.second) entry.second->set_read_only();
  }
}

void set_property_managers(PropertyManagers* managers) { installed_managers = managers; }

PropertyManagers* property_managers() { return installed_managers; }

LumoraPropertyManager* property_manager(const std::string& id) {
  return installed_managers ? installed_managers->find(id) : nullptr;
}

LumoraPropertyManager* property_manager(const char* id) { return property_manager(std::string(id ? id : "")); }

LumoraPropertyManager* common_property_manager() { return property_manager(common_property_manager_id); }

LumoraPropertyManager* lang_property_manager() { return property_manager(lang_property_manager_id); }

LumoraPropertyManager* property_manager(bool common) {
  return common ? common_property_manager() : lang_property_manager();
}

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
  if (!target->find_property(property_name))
    target->add_property(std::make_shared<properties::Property>(property_name, value));
}

}  // namespace lumora
}  // namespace zorel
