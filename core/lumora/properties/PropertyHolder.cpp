/*
 * Reads typed values out of a record and creates the missing ones on the way. The typed reads turn
 * their default into text, go through get_value and convert the text they get back, so the store
 * holds text alone. get_value finds or creates the property, binds the updater and then calls it
 * once with the current text. A child holder reads its own record but binds in the owner's, which
 * hears of changes when the child's record is one of its bases. Once the manager detaches a
 * holder, reads answer their defaults.
 */
#include "core/lumora/properties/PropertyHolder.h"

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <locale>
#include <sstream>

#include "core/lumora/properties/PropertyManager.h"
#include "core/lumora/properties/PropertyView.h"

namespace zorel {
namespace properties {

std::string bool_text(bool value) { return value ? "true" : "false"; }

std::string int_text(int value) { return std::to_string(value); }

std::string float_text(float value) {
  // As a default-formatted output stream writes it: six significant digits, "%g" style.
  std::ostringstream out;
  // The classic locale keeps the decimal point a point, whatever global locale the program has
  // set; 0.5 is written as "0.5".
  out.imbue(std::locale::classic());
  out << value;
  return out.str();
}

int text_to_int(const std::string& text) {
  // atoi's reading, without its undefined result for numbers out of range.
  long value = std::strtol(text.c_str(), nullptr, 10);
  if (value > INT_MAX) return INT_MAX;
  if (value < INT_MIN) return INT_MIN;
  return static_cast<int>(value);
}

float text_to_float(const std::string& text) { return static_cast<float>(std::atof(text.c_str())); }

// Exact and case-sensitive: "True" and "1" both read as false.
bool text_to_bool(const std::string& text) { return text == "true"; }

PropertyHolder::PropertyHolder(PropertyManager* manager, const std::string& name) : manager_(manager) {
  if (!manager_) return;
  PropertiesPtr record = manager_->find_properties(name);
  if (!record) record = manager_->create_properties(name);
  // A plain pointer: the manager owns the record and calls detach_ on its holders before it drops
  // the record.
  record_ = record.get();
  manager_->register_holder(this);
}

PropertyHolder::PropertyHolder(PropertyManager* manager, PropertyHolder* owner, Properties* record)
    : manager_(manager), record_(record), owner_(owner) {
  if (manager_) manager_->register_holder(this);
}

PropertyHolder::~PropertyHolder() {
  // A child's bindings are stored under its owner, in the owner's record, so they stay until the
  // owner unbinds.
  if (record_ && !owner_) record_->unbind(this);
  if (manager_) manager_->unregister_holder(this);
}

std::string PropertyHolder::name() const { return record_ ? record_->name() : std::string(); }

PropertyPtr PropertyHolder::get_or_create_property_(const std::string& name, const std::string& default_value,
                                                    const UpdaterPtr& updater) {
  // The search includes the bases, so an inherited value is used as it is and not copied into this
  // record.
  PropertyPtr p = record_->find_property(name);
  if (!p) {
    p = std::make_shared<Property>(name, default_value);
    record_->add_property(p);
  }
  Properties* owner_record = owner_ ? owner_->properties() : nullptr;
  if (owner_record && !owner_record->find_property(name))
    owner_record->add_property(std::make_shared<Property>(name, default_value));
  if (updater) {
    if (owner_) {
      if (owner_record) owner_record->bind(name, owner_, updater);
    } else {
      record_->bind(name, this, updater);
    }
  }
  return p;
}

std::string PropertyHolder::get_value(const std::string& name, const std::string& default_value,
                                      const UpdaterPtr& updater) {
  // A detached holder neither calls nor binds the updater.
  if (!record_) return default_value;
  PropertyPtr p = get_or_create_property_(name, default_value, updater);
  // Keep the text: the updater may change or remove the value.
  std::string value = p->value();
  if (updater) updater->update(value);
  // The typed reads come through here as well and store their own type afterwards.
  store_view_(name, "string");
  return value;
}

void PropertyHolder::store_view_(const std::string& name, const char* type) const {
  if (PropertyViews* views = property_views()) views->store(this->name(), name, std::make_shared<PropertyView>(type, ""));
}

bool PropertyHolder::get_bool(const std::string& name, bool default_value, const UpdaterPtr& updater) {
  if (!record_) return default_value;
  bool value = text_to_bool(get_value(name, bool_text(default_value), updater));
  store_view_(name, "bool");
  return value;
}

int PropertyHolder::get_int(const std::string& name, int default_value, const UpdaterPtr& updater) {
  if (!record_) return default_value;
  int value = text_to_int(get_value(name, int_text(default_value), updater));
  store_view_(name, "integer");
  return value;
}

float PropertyHolder::get_float(const std::string& name, float default_value, const UpdaterPtr& updater) {
  if (!record_) return default_value;
  float value = text_to_float(get_value(name, float_text(default_value), updater));
  store_view_(name, "float");
  return value;
}

Properties* PropertyHolder::find_child_properties_(const std::string& name, const std::string& default_value) {
  if (!record_) return nullptr;
  std::string style = get_value(name, default_value);
  if (!record_) return nullptr;  // an updater of the read may have removed the record
  // An inherited link value is left unmarked here, because it belongs to the base that holds it.
  if (PropertyPtr own = record_->find_own_property(name)) own->set_link(true);
  return record_->add_base(style);
}

Properties* PropertyHolder::child_properties(const std::string& name, const std::string& default_value) {
  Properties* found = find_child_properties_(name, default_value);
  if (found || !record_) return found;
  PropertyPtr p = record_->find_property(name);
  std::string style = p ? p->value() : default_value;
  // A record that exists but was refused as a base (it would close a cycle) stays refused.
  if (manager_->find_properties(style)) return nullptr;
  // The first attempt stored the name but found no record for it. With a missing value and the
  // default "button", that attempt writes "button", this line creates the record "button", and the
  // second attempt makes it a base.
  manager_->create_properties(style);
  return find_child_properties_(name, style);
}

}  // namespace properties
}  // namespace zorel
