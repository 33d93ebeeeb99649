// Archives of any bytes: the directory must never lead a read outside the mapped file.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine/res/PakInterface.h"

namespace {

const std::string& WorkFolder() {
  static const std::string folder = [] {
    std::string tmpl = (std::filesystem::temp_directory_path() / "fuzz_pak_XXXXXX").string();
    std::string made = mkdtemp(&tmpl[0]);
    std::filesystem::current_path(made);  // keeps the disk part of a find small
    return made;
  }();
  return folder;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string path = WorkFolder() + "/f.pak";
  {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
  }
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
  Nimb::PakFindFileData found;
  Nimb::PakFindHandle h = pak.FindFirstFile("*", &found);
  if (h != Nimb::InvalidFindHandle()) {
    while (pak.FindNextFile(h, &found)) {
    }
    pak.FindClose(h);
  }
  return 0;
}
