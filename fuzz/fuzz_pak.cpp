// Archives of any bytes: the directory must never lead a read outside the mapped file.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine/res/PakInterface.h"
#include "fuzz/FuzzFile.h"

namespace {

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string path = fuzzing::WriteInput(data, size, "f.pak");
  Nimb::PakInterface pak;
  pak.AddPakFile(path);
  std::vector<std::string> names;
  for (const auto& entry : pak.GetPakRecordMap()) names.push_back(entry.first);
  char buffer[300];
  for (const std::string& name : names) {
    Nimb::PFILE* f = pak.FOpen(name.c_str(), "rb");
    if (!f) continue;
    while (pak.FRead(buffer, 3, 50, f) > 0) {
    }
    pak.FSeek(f, 1, SEEK_SET);
    while (pak.FGetS(buffer, 17, f)) {
    }
    pak.FSeek(f, -5, SEEK_END);
    while (pak.FGetWC(f) != 0xFFFF) {
    }
    pak.UnGetC('a', f);
    pak.FGetC(f);
    pak.FClose(f);
    pak.IsStemInPak(name);
  }
  // Searches inside the archive's first folder; the disk rarely has a folder of that name,
  // so the disk part stays cheap.
  if (!names.empty()) {
    std::string folder = names.front().substr(0, names.front().rfind('\\') + 1);
    for (const std::string& pattern : {folder + "*", folder + "*.*", folder + "*" + names.back().substr(names.back().size() / 2)}) {
      Nimb::PakFindFileData found;
      Nimb::PakFindHandle h = pak.FindFirstFile(pattern.c_str(), &found);
      if (h == Nimb::InvalidFindHandle()) continue;
      while (pak.FindNextFile(h, &found)) {
      }
      pak.FindClose(h);
    }
  }
  return 0;
}
