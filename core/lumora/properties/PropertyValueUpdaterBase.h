#pragma once
// What a property read can bind to a value: it is called with the value's text when it is
// bound and again after every change.
#include <memory>
#include <string>

namespace zorel {
namespace properties {

class PropertyValueUpdaterBase {
 public:
  virtual ~PropertyValueUpdaterBase() = default;
  virtual void update(const std::string& text) = 0;
};

using UpdaterPtr = std::shared_ptr<PropertyValueUpdaterBase>;

}  // namespace properties
}  // namespace zorel
