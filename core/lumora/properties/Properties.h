#pragma once
// One record of the property store: named text values in the order they were added, the
// records it inherits values from (bases), the records inheriting from it, and the
// updaters bound to its values.
#include <list>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "core/lumora/properties/Property.h"
#include "core/lumora/properties/PropertyValueUpdaterBase.h"

namespace zorel {
namespace properties {

class PropertyHolder;
class PropertyManager;

class Properties {
 public:
  explicit Properties(const std::string& name);
  ~Properties();
  Properties(const Properties&) = delete;
  Properties& operator=(const Properties&) = delete;

  const std::string& name() const { return name_; }
  PropertyManager* manager() const { return manager_; }
  const std::list<PropertyPtr>& property_list() const { return list_; }

  // The own value of that name, else the first base (in the order they were added) that
  // finds one; null when none does.
  PropertyPtr find_property(const std::string& name) const;
  // Only the record's own values.
  PropertyPtr find_own_property(const std::string& name) const;
  // Adds a value the record lacks (false when it has one of that name already).
  bool add_property(const PropertyPtr& property);
  // Removes an own value with its bindings; values held only by a base stay.
  void remove_property(const std::string& name);

  // Makes the manager's record of that name a base and returns it (the existing one when
  // already a base); null when the manager lacks it or when it would make the record
  // inherit from itself through its bases.
  Properties* add_base(const std::string& name);
  void remove_base(const std::string& name);
  const std::vector<Properties*>& bases() const { return bases_; }
  const std::vector<Properties*>& derived() const { return derived_; }

  // Announces a change of a value (own or of a base): bound updaters, link follow-up,
  // derived records, then the manager's listeners.
  void notify_changed(Property& property, const std::string& old_value);

  // Appends an updater to the bindings of (name, holder).
  void bind(const std::string& name, PropertyHolder* holder, const UpdaterPtr& updater);
  // Drops every binding made by the holder.
  void unbind(PropertyHolder* holder);
  size_t binding_count(const std::string& name) const;

 private:
  friend class PropertyManager;

  // Whether target is this record or one of its bases, at any depth.
  bool reaches_(const Properties* target) const;
  void set_modified_();

  using HolderBindings = std::vector<std::pair<PropertyHolder*, std::vector<UpdaterPtr>>>;

  PropertyManager* manager_ = nullptr;
  std::string name_;
  std::map<std::string, PropertyPtr> by_name_;
  std::list<PropertyPtr> list_;
  std::vector<Properties*> bases_;  // in the order they were added; that order decides lookups
  std::vector<Properties*> derived_;
  std::map<std::string, HolderBindings> bindings_;  // holders in first-binding order
};

using PropertiesPtr = std::shared_ptr<Properties>;

}  // namespace properties
}  // namespace zorel
