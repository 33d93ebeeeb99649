// Any bytes as the log settings file: every line is taken or reported, never a crash, and
// the channel records made from it answer as settings do.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <sstream>
#include <string>

#include "core/LogSettings.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  zorel::LogSettingsTable table;
  std::istringstream in(std::string(reinterpret_cast<const char*>(data), size));
  const std::vector<std::string> problems = table.read(in);
  for (const std::string& p : problems) {
    if (p.compare(0, 5, "line ") != 0) std::abort();
  }
  for (int level = zorel::log_level_error; level <= zorel::log_level_info; ++level) {
    table.global().allows(level, 0);
    table.defaults().allows(level, 1);
  }
  return 0;
}
