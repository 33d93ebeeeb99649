#pragma once
// The maker's XML tree: element nodes with narrow names, wide attribute values and texts,
// attributes unique by name and kept in name order, children in document order.
#include <list>
#include <memory>
#include <set>
#include <string>

namespace zorel {
namespace lumora {
namespace xml {

class Attribute {
 public:
  // A name alone (an empty value) serves as the key of a lookup.
  explicit Attribute(const std::string& name, const std::wstring& value = std::wstring()) : name_(name), value_(value) {}

  const std::string& name() const { return name_; }
  const std::wstring& value() const { return value_; }
  // The value is not part of the ordering, so it may change inside a node's set.
  void set_value(const std::wstring& value) const { value_ = value; }

  // As the C library's wide conversions read it: leading blanks, sign, digits; 0 without.
  int as_int() const;
  float as_float() const;
  // True exactly for "true".
  bool as_bool() const;

  bool operator<(const Attribute& other) const { return name_ < other.name_; }

 private:
  std::string name_;
  mutable std::wstring value_;
};

class Node;
using NodePtr = std::shared_ptr<Node>;

class Node {
 public:
  std::string name;
  std::wstring text;
  std::set<Attribute> attributes;
  std::list<NodePtr> children;

  // Appends a new empty element of that name.
  NodePtr add_child(const std::string& child_name);
  // The attribute, or null.
  const Attribute* attribute(const std::string& attribute_name) const;
  // False when there was none.
  bool remove_attribute(const std::string& attribute_name);
};

}  // namespace xml
}  // namespace lumora
}  // namespace zorel
