#pragma once
// The handle through which code reads the values of one record: missing values are created
// with the caller's default, and a value can be bound to an updater that follows it.
#include <string>

#include "core/lumora/properties/Properties.h"
#include "core/lumora/properties/PropertyValueUpdaterBase.h"

namespace zorel {
namespace properties {

class PropertyManager;

class PropertyHolder {
 public:
  // On the manager's record of that name, created when missing. A null manager gives a
  // detached holder.
  PropertyHolder(PropertyManager* manager, const std::string& name);
  // A child holder on a given record; its bindings are kept under the owner.
  PropertyHolder(PropertyManager* manager, PropertyHolder* owner, Properties* record);
  virtual ~PropertyHolder();
  PropertyHolder(const PropertyHolder&) = delete;
  PropertyHolder& operator=(const PropertyHolder&) = delete;

  // The text value; created with the default when missing. An updater is called with the
  // value at once and bound for later changes. A detached holder answers the default.
  virtual std::string get_value(const std::string& name, const std::string& default_value,
                                const UpdaterPtr& updater = UpdaterPtr());
  // True exactly for "true".
  bool get_bool(const std::string& name, bool default_value, const UpdaterPtr& updater = UpdaterPtr());
  // The C library's atoi of the text.
  int get_int(const std::string& name, int default_value, const UpdaterPtr& updater = UpdaterPtr());
  // The C library's atof of the text.
  float get_float(const std::string& name, float default_value, const UpdaterPtr& updater = UpdaterPtr());

  Properties* properties() const { return record_; }
  // The record's name; empty when detached.
  std::string name() const;
  PropertyManager* manager() const { return manager_; }
  PropertyHolder* owner() const { return owner_; }
  bool is_detached() const { return record_ == nullptr; }

  // The record named by the value of `name` (default when missing), made a base of this
  // holder's record and created when missing; null when detached.
  Properties* child_properties(const std::string& name, const std::string& default_value);

  // Called by the manager when the record is removed.
  void detach_() { record_ = nullptr; }

 protected:
  PropertyPtr get_or_create_property_(const std::string& name, const std::string& default_value,
                                      const UpdaterPtr& updater);
  Properties* find_child_properties_(const std::string& name, const std::string& default_value);
  // Records the type a value was read as, when a view registry is installed.
  void store_view_(const std::string& name, const char* type) const;

 private:
  PropertyManager* manager_;
  Properties* record_ = nullptr;
  PropertyHolder* owner_ = nullptr;
};

// The texts the typed reads write defaults in.
std::string bool_text(bool value);
std::string int_text(int value);
std::string float_text(float value);
// The conversions the typed reads apply.
int text_to_int(const std::string& text);
float text_to_float(const std::string& text);
bool text_to_bool(const std::string& text);

}  // namespace properties
}  // namespace zorel
