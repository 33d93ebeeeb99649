// Arbitrary bytes as a quest folder's "version.dat": the version text is read, and a text
// that qualifies begins with a finite number no later than the game's.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "fuzz/FuzzQuiet.h"
#include "game/app/XmlPatches.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzzing::QuietMakerOnce();
  const std::string text = zorel::green_vale::version_from_xml(data, size);
  if (zorel::green_vale::version_qualifies(text, zorel::green_vale::patches_version)) {
    char* end = nullptr;
    const double value = std::strtod(text.c_str(), &end);
    if (end == text.c_str() || !std::isfinite(value) || value > zorel::green_vale::patches_version) __builtin_trap();
  }
  return 0;
}
