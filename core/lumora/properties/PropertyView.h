#pragma once
// What type a value was read as, for the developer property window. The registry exists
// only once something installs it; until then reads record nothing.
#include <map>
#include <memory>
#include <string>
#include <utility>

namespace zorel {
namespace properties {

class PropertyView {
 public:
  PropertyView(const std::string& type, const std::string& extra) : type_(type), extra_(extra) {}
  virtual ~PropertyView() = default;
  const std::string& type() const { return type_; }
  const std::string& extra() const { return extra_; }

 private:
  std::string type_;
  std::string extra_;
};

class PropertyViews {
 public:
  void store(const std::string& holder_name, const std::string& property_name, std::shared_ptr<PropertyView> view);
  std::shared_ptr<PropertyView> find(const std::string& holder_name, const std::string& property_name) const;

 private:
  std::map<std::pair<std::string, std::string>, std::shared_ptr<PropertyView>> views_;
};

// The installed registry, or null.
PropertyViews* property_views();
// Installs a registry (not owned) or removes it with null.
void set_property_views(PropertyViews* views);

}  // namespace properties
}  // namespace zorel
