#pragma once
// One named text value of a property record. Values are always text; they are converted
// only when a holder reads them, so that a property file keeps exactly what was written.
#include <memory>
#include <string>

namespace zorel {
namespace properties {

class Properties;

class Property {
 public:
  Property(const std::string& name, const std::string& value);
  Property(const Property&) = delete;
  Property& operator=(const Property&) = delete;

  const std::string& name() const { return name_; }
  const std::string& value() const { return value_; }
  // A different text replaces the value and is announced by the owning record (its
  // bound updaters, its derived records and the listeners); the same text does nothing.
  void set_value(const std::string& text);

  // A transient value is never written to a property file.
  void set_transient(bool transient);
  bool is_transient() const { return transient_; }

  // A link value names another record, which is a base of the owner.
  bool is_link() const { return link_; }
  void set_link(bool link) { link_ = link; }

  // The record holding the property; null once removed.
  Properties* owner() const { return owner_; }

 private:
  friend class Properties;

  std::string name_;
  std::string value_;
  Properties* owner_ = nullptr;
  bool transient_ = false;
  bool link_ = false;
};

using PropertyPtr = std::shared_ptr<Property>;

}  // namespace properties
}  // namespace zorel
