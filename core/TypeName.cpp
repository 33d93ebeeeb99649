/*
 * Turns a type's runtime name into readable text with the C++ ABI demangler, keeping the raw name
 * if that fails.
 */
#include "core/TypeName.h"

#include <cxxabi.h>

#include <cstdlib>

namespace zorel {

std::string type_name(const std::type_info& type) {
  int status = 0;
  char* readable = abi::__cxa_demangle(type.name(), nullptr, nullptr, &status);
  std::string result = (status == 0 && readable) ? std::string(readable) : std::string(type.name());
  std::free(readable);
  return result;
}

}  // namespace zorel
