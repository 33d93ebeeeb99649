// Archive lookups and reads: opening by any spelling and copying out of the mapping.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/res/PakInterface.h"
#include "engine/res/PakWriter.h"

namespace {

// Builds a throwaway archive of 2,000 small entries and one of 4 MiB, which both benchmarks share
// through Shared. It is made on the first call, ahead of the timed loops, and its folder is
// deleted at exit.
struct Archive {
  std::string folder, path;
  Nimb::PakInterface pak;
  Archive() {
    // mkdtemp overwrites the X's in place, so it needs a writable string.
    std::string tmpl = (std::filesystem::temp_directory_path() / "bench_pak_XXXXXX").string();
    folder = mkdtemp(&tmpl[0]);
    path = folder + "/bench.pak";
    std::vector<Nimb::PakWriterEntry> entries;
    for (int i = 0; i < 2000; ++i)
      entries.push_back({"data\\images\\item" + std::to_string(i) + ".png", std::string(4096, char(i)), 0});
    entries.push_back({"data\\big.bin", std::string(1 << 22, 'x'), 0});
    Nimb::WritePakFile(path, entries);
    pak.AddPakFile(path);
  }
  ~Archive() { std::filesystem::remove_all(folder); }
};

Archive& Shared() {
  static Archive archive;
  return archive;
}

void OpenByAnySpelling(benchmark::State& state) {
  Nimb::PakInterface& pak = Shared().pak;
  int i = 0;
  for (auto _ : state) {
    // For i = 7 this reduces to data/images/item7.png, stored with backslashes and in lower case.
    // Building the name is part of the measured time.
    std::string name = "Data/Images//../images/ITEM" + std::to_string(i++ % 2000) + ".png";
    Nimb::PFILE* f = pak.FOpen(name.c_str(), "rb");
    benchmark::DoNotOptimize(f);
    pak.FClose(f);
  }
}
BENCHMARK(OpenByAnySpelling);

void ReadWholeEntry(benchmark::State& state) {
  Nimb::PakInterface& pak = Shared().pak;
  std::vector<char> buffer(1 << 22);
  for (auto _ : state) {
    Nimb::PFILE* f = pak.FOpen("data/big.bin", "rb");
    benchmark::DoNotOptimize(pak.FRead(buffer.data(), 1, static_cast<int>(buffer.size()), f));
    pak.FClose(f);
  }
  // Computed from the iteration count, not from FRead's result, so this size, the buffer's and the
  // entry's must stay equal.
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * (1 << 22));
}
BENCHMARK(ReadWholeEntry);

}  // namespace
