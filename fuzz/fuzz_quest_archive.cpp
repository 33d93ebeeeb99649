// Arbitrary bytes as a quest archive: its version file is found and read from the archive
// itself, and its XML files are listed under paths below their root; nothing is mounted.
#include <cstddef>
#include <cstdint>
#include <string>

#include "fuzz/FuzzFile.h"
#include "fuzz/FuzzQuiet.h"
#include "game/app/XmlPatches.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzzing::QuietMakerOnce();
  const std::string path = fuzzing::WriteInput(data, size, "quest.pak");
  const std::string version = zorel::green_vale::read_archive_version(path);
  zorel::green_vale::version_qualifies(version, zorel::green_vale::patches_version);
  zorel::green_vale::PatchMap patches;
  zorel::green_vale::list_pak_xml_files(path, patches);
  for (const auto& entry : patches) {
    if (entry.first.empty() || entry.second.empty()) __builtin_trap();
    for (const std::string& file : entry.second) {
      // The key is the path below the root component.
      if (file.size() <= entry.first.size() || file.compare(file.size() - entry.first.size(), std::string::npos, entry.first) != 0) {
        __builtin_trap();
      }
    }
  }
  return 0;
}
