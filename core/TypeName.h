#pragma once
// Readable names of dynamic types ("std::runtime_error", "zorel::io::Failure").
#include <string>
#include <typeinfo>

namespace zorel {

std::string type_name(const std::type_info& type);

template <typename T>
std::string type_name_of(const T& object) {
  return type_name(typeid(object));
}

}  // namespace zorel
