// Writes the small demo tune used as menu music: modwrite <output file>.
#include <cstdio>

#include "tools/ModuleWriter.h"

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: modwrite <output.mod>\n");
    return 2;
  }
  using namespace gvtools;
  ModSample lead{"lead", SquareWave(64, 8, 48), 48, true};
  ModSample bass{"bass", SquareWave(128, 32, 40), 56, true};
  // A four-bar phrase: a rising lead over a steady bass, then its answer.
  const int leadPeriods[] = {428, 381, 339, 320, 285, 320, 339, 381};
  ModPattern first, second;
  for (int i = 0; i < 8; ++i) {
    first.notes.push_back({i * 8, 0, leadPeriods[i], 1, 0, 0});
    second.notes.push_back({i * 8, 0, leadPeriods[7 - i], 1, 0, 0});
  }
  for (int row = 0; row < 64; row += 16) {
    first.notes.push_back({row, 1, 856, 2, 0, 0});
    second.notes.push_back({row, 1, row < 32 ? 762 : 856, 2, 0, 0});
  }
  std::vector<uint8_t> bytes = WriteModule("green vale", {lead, bass}, {first, second}, {0, 1, 0, 1});
  std::FILE* f = std::fopen(argv[1], "wb");
  if (!f || std::fwrite(bytes.data(), 1, bytes.size(), f) != bytes.size() || std::fclose(f) != 0) {
    std::fprintf(stderr, "modwrite: cannot write %s\n", argv[1]);
    return 1;
  }
  return 0;
}
