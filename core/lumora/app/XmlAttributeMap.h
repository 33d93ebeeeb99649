#pragma once
// A small XML file read into one flat map from attribute keys ("version/@ver",
// "path/@folder") to their texts. A key is the element's path below the root element (the
// root keeps its own name), "/@" and the attribute's name. Repeated elements are told apart
// by a trailing "." in their name: each such element with attributes gets its number, five
// digits, after the dot ("P.00001/@a", "P.00002/@a"), and the numbers below an element
// restart when it closes.
#include <map>
#include <string>

namespace zorel {
namespace lumora {

class XmlAttributeMap {
 public:
  using Values = std::map<std::string, std::string>;

  XmlAttributeMap() = default;
  explicit XmlAttributeMap(const std::string& path) { load(path); }

  // Empties the map and reads the file; false (and the map empty) when it cannot be opened.
  // A file that breaks off keeps the attributes read before the damage.
  bool load(const std::string& path);

  bool has(const char* key) const { return key != nullptr && values_.count(key) != 0; }
  bool has(const std::string& key) const { return values_.count(key) != 0; }
  // Every attribute of the element at the path, keyed by the attribute's name alone; the
  // target is emptied first.
  void extract(const std::string& element_path, Values& target) const;

  const Values& values() const { return values_; }
  bool loaded() const { return loaded_; }

 private:
  Values values_;
  bool loaded_ = false;
};

}  // namespace lumora
}  // namespace zorel
