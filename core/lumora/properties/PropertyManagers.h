#pragma once
// The application's registry of property managers by id, and the free functions through
// which holders find the common and the language manager.
#include <map>
#include <memory>
#include <string>

namespace zorel {
namespace lumora {

class LumoraPropertyManager;

constexpr char common_property_manager_id[] = "common_property_manager_id";
constexpr char lang_property_manager_id[] = "lang_property_manager_id";

class PropertyManagers {
 public:
  void add(const std::string& id, std::shared_ptr<LumoraPropertyManager> manager);
  // The manager for the id, or null.
  LumoraPropertyManager* find(const std::string& id) const;
  // Makes every registered manager read-only.
  void set_read_only();
  const std::map<std::string, std::shared_ptr<LumoraPropertyManager>>& managers() const { return managers_; }

 private:
  std::map<std::string, std::shared_ptr<LumoraPropertyManager>> managers_;
};

// Installs the registry (not owned; null removes it) and returns it.
void set_property_managers(PropertyManagers* managers);
PropertyManagers* property_managers();

// Null while no registry is installed or the id is missing.
LumoraPropertyManager* common_property_manager();
LumoraPropertyManager* lang_property_manager();
LumoraPropertyManager* property_manager(bool common);
LumoraPropertyManager* property_manager(const std::string& id);
// A literal id must not turn into the bool above.
LumoraPropertyManager* property_manager(const char* id);

// Moves a value found in the other manager's record into the wanted manager's record of
// the same name, the first time it is read there; an emptied record leaves the other
// manager.
void move_property_to_manager(const std::string& record_name, const std::string& property_name, bool to_common);

}  // namespace lumora
}  // namespace zorel
