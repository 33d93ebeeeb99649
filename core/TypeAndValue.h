#pragma once
// The text of one parameter in a call stack: its type and name, and its value read from
// memory. A pointer shows its own value and, in parentheses, what it points to; a C string
// (narrow or wide) shows the text it points to; the maker's 3-D vectors and points show their
// coordinates; memory that cannot be read shows "<bad ptr>" or "<bad string>".
#include <cstddef>
#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "platform/FrameParameters.h"

namespace zorel {

class TypeAndValue {
 public:
  // Copies size bytes at an address; false when they cannot all be read.
  using MemoryReader = std::function<bool(uintptr_t address, void* into, size_t size)>;
  using Aliases = std::map<std::string, std::string>;

  // The short names the stack prints for long type names.
  static const Aliases& default_aliases();

  TypeAndValue(const platform::FrameParameter& parameter, const Aliases& aliases, const MemoryReader& read);

  const std::string& description() const { return description_; }
  const std::vector<std::string>& values() const { return values_; }
  // "type* name = value(pointed-to value)".
  std::string text() const;

 private:
  void add_values(int depth, uintptr_t address);
  bool add_basic_value(uintptr_t address);
  bool add_class_value(uintptr_t address);
  bool read_text(uintptr_t address, bool wide, std::string& text) const;

  const platform::FrameParameter parameter_;
  const MemoryReader& read_;
  std::string description_;
  std::vector<std::string> values_;
};

}  // namespace zorel
