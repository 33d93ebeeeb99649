#pragma once
// The application's registry of property managers by id, and the free functions through
// which holders find the common and the language manager.
#include <map>
#include <memory>
#include <string>

namespace zorel {
namespace lumora {

class LumoraPropertyHolder;
class LumoraPropertyManager;

constexpr char common_property_manager_id[] = "common_property_manager_id";
constexpr char lang_property_manager_id[] = "lang_property_manager_id";

class PropertyManagers {
 public:
  using HolderPtr = std::shared_ptr<LumoraPropertyHolder>;

  PropertyManagers();
  ~PropertyManagers();
  PropertyManagers(const PropertyManagers&) = delete;
  PropertyManagers& operator=(const PropertyManagers&) = delete;

  // Makes a manager, loads the file into it (the manager keeps the path for saving) and
  // registers it under the id.
  void add(const std::string& id, const std::string& path);
  // Registers a manager made elsewhere. An id already present lets its former manager go,
  // with the holders cached on it; once everything is read-only, so is a manager added later.
  void add(const std::string& id, std::shared_ptr<LumoraPropertyManager> manager);
  // Forgets the id with its holders; an unknown id changes nothing.
  void remove(const std::string& id);
  // Makes every registered manager, and every one added later, read-only.
  void set_all_read_only();
  // The manager for the id, or null.
  LumoraPropertyManager* find(const std::string& id) const;
  // The cached holder of that name on the id's manager, made on first use. For an id that
  // is not registered: one shared empty pointer, and nothing is made.
  HolderPtr& holder(const std::string& name, const std::string& id);

 private:
  struct Entry {
    std::shared_ptr<LumoraPropertyManager> manager;
    // Declared after the manager so that the holders go first.
    std::map<std::string, HolderPtr> holders;
  };
  std::map<std::string, Entry> entries_;
  bool read_only_ = false;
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
