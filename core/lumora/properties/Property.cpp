/*
 * Stores a new text before telling the owning record, so an updater that reads the property
 * already sees it.
 */
#include "core/lumora/properties/Property.h"

#include "core/lumora/properties/Properties.h"
#include "core/lumora/properties/PropertyManager.h"

namespace zorel {
namespace properties {

Property::Property(const std::string& name, const std::string& value) : name_(name), value_(value) {}

void Property::set_value(const std::string& text) {
  if (text == value_) return;
  // The record needs the old text to know which base a changed link value leaves.
  std::string old = value_;
  value_ = text;
  if (owner_) owner_->notify_changed(*this, old);
}

void Property::set_transient(bool transient) {
  transient_ = transient;
  if (owner_ && owner_->manager()) owner_->manager()->set_modified();
}

}  // namespace properties
}  // namespace zorel
