// Packs files into a pak archive.
//   pakpack ARCHIVE ROOT [PATH...]
// Every file under ROOT (or under each PATH, taken relative to ROOT) is stored under its
// path relative to ROOT, with "\" separators, in sorted order, with its modification time,
// after the member "members.crc" with their checksums.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "engine/res/PakWriter.h"

namespace fs = std::filesystem;

namespace {

uint64_t FileTimeOf(const fs::path& path) {
  // The archive keeps Windows file times: 100 ns units since 1601.
  auto t = fs::last_write_time(path);
  auto sys = std::chrono::time_point_cast<std::chrono::nanoseconds>(
      t - fs::file_time_type::clock::now() + std::chrono::system_clock::now());
  int64_t ns = sys.time_since_epoch().count();
  return static_cast<uint64_t>(ns / 100 + 11644473600LL * 10000000LL);
}

bool AddFile(const fs::path& root, const fs::path& file, std::vector<Nimb::PakWriterEntry>* entries) {
  std::ifstream in(file, std::ios::binary);
  if (!in) {
    std::fprintf(stderr, "pakpack: cannot read %s\n", file.c_str());
    return false;
  }
  Nimb::PakWriterEntry e;
  e.mName = fs::relative(file, root).generic_string();
  e.mData.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  e.mFileTime = FileTimeOf(file);
  entries->push_back(std::move(e));
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 3) {
    std::fprintf(stderr, "usage: pakpack ARCHIVE ROOT [PATH...]\n");
    return 2;
  }
  const fs::path archive = argv[1];
  const fs::path root = argv[2];
  std::vector<fs::path> inputs;
  for (int i = 3; i < argc; ++i) inputs.push_back(root / argv[i]);
  if (inputs.empty()) inputs.push_back(root);

  std::vector<Nimb::PakWriterEntry> entries;
  try {
    for (const fs::path& input : inputs) {
      if (fs::is_regular_file(input)) {
        if (!AddFile(root, input, &entries)) return 1;
      } else if (fs::is_directory(input)) {
        for (const auto& item : fs::recursive_directory_iterator(input))
          if (item.is_regular_file() && !AddFile(root, item.path(), &entries)) return 1;
      } else {
        std::fprintf(stderr, "pakpack: no such file or folder %s\n", input.c_str());
        return 1;
      }
    }
  } catch (const fs::filesystem_error& e) {
    std::fprintf(stderr, "pakpack: %s\n", e.what());
    return 1;
  }
  std::sort(entries.begin(), entries.end(),
            [](const Nimb::PakWriterEntry& a, const Nimb::PakWriterEntry& b) { return a.mName < b.mName; });
  // The reader checks every member against these before it serves one.
  Nimb::AddPakChecksums(&entries);
  if (!Nimb::WritePakFile(archive.string(), entries)) {
    std::fprintf(stderr, "pakpack: cannot write %s (a name over 255 bytes, or too much data?)\n",
                 archive.c_str());
    return 1;
  }
  return 0;
}
