#pragma once
// Listener of a property manager (the developer property window is one); every handler is
// empty by default.
namespace zorel {
namespace properties {

class Properties;
class Property;
class PropertyHolder;

class PropertyManagerEvents {
 public:
  virtual ~PropertyManagerEvents() = default;
  virtual void on_properties_added(Properties& /*record*/) {}
  virtual void on_property_changed(Property& /*property*/) {}
  virtual void on_holder_added(PropertyHolder& /*holder*/) {}
  virtual void on_holder_removed(PropertyHolder& /*holder*/) {}
};

}  // namespace properties
}  // namespace zorel
