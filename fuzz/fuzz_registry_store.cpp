// The settings store's file from the input: a damaged file is refused (never a crash), and a
// good one reads back to the same canonical text it writes.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "platform/RegistryStore.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::string text(reinterpret_cast<const char*>(data), size);
  std::string canonical;
  int badLine = 0;
  if (!platform::RegistryStore::ParseText(text, &canonical, &badLine)) return 0;
  std::string again;
  if (!platform::RegistryStore::ParseText(canonical, &again, &badLine) || again != canonical) std::abort();
  return 0;
}
