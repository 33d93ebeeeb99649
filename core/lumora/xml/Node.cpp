#include "core/lumora/xml/Node.h"

#include <cwchar>

namespace zorel {
namespace lumora {
namespace xml {

int Attribute::as_int() const {
  long value = std::wcstol(value_.c_str(), nullptr, 10);
  // The wide conversion saturates at long; an int keeps the nearest end of its own range.
  if (value > 2147483647L) return 2147483647;
  if (value < -2147483647L - 1) return -2147483647 - 1;
  return static_cast<int>(value);
}

float Attribute::as_float() const { return static_cast<float>(std::wcstod(value_.c_str(), nullptr)); }

bool Attribute::as_bool() const { return value_ == L"true"; }

NodePtr Node::add_child(const std::string& child_name) {
  auto child = std::make_shared<Node>();
  child->name = child_name;
  children.push_back(child);
  return child;
}

const Attribute* Node::attribute(const std::string& attribute_name) const {
  auto it = attributes.find(Attribute(attribute_name));
  return it == attributes.end() ? nullptr : &*it;
}

bool Node::remove_attribute(const std::string& attribute_name) {
  return attributes.erase(Attribute(attribute_name)) > 0;
}

}  // namespace xml
}  // namespace lumora
}  // namespace zorel
