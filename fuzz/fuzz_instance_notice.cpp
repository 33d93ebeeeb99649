// Any bytes as a notice from another copy of the program: the parser accepts only a whole
// notice line, and what it accepts is sent again in the same form.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "platform/SingleInstance.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::string text(reinterpret_cast<const char*>(data), size);
  std::string name;
  uintptr_t w = 0;
  intptr_t l = 0;
  if (!platform::ParseInstanceNotice(text, name, w, l)) return 0;
  if (name.empty() || name.size() > 128 || name.find('\n') != std::string::npos) std::abort();
  std::string again;
  uintptr_t w2 = 0;
  intptr_t l2 = 0;
  const std::string rebuilt = "notice " + std::to_string(w) + " " + std::to_string(l) + " " + name + "\n";
  if (!platform::ParseInstanceNotice(rebuilt, again, w2, l2) || again != name || w2 != w || l2 != l) std::abort();
  return 0;
}
