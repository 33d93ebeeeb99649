// Checks the game's data folder: every picture, font, sound and text the skins, property
// files, text file and the game's code name must be found.
//   checkdata [DATA_FOLDER]   (default "data"); prints "file: node: what" for each missing
//                             one and exits with 1 when there is any
#include <cstdio>

#include "game/app/DataCheck.h"

int main(int argc, char** argv) {
  if (argc > 2) {
    std::fprintf(stderr, "usage: checkdata [DATA_FOLDER]\n");
    return 2;
  }
  zorel::green_vale::DataCheck check(argc == 2 ? argv[1] : "data");
  const auto problems = check.check_all();
  for (const auto& problem : problems) std::printf("%s\n", zorel::green_vale::to_string(problem).c_str());
  if (!problems.empty()) {
    std::printf("check-data: %zu missing of %d checked\n", problems.size(), check.checked());
    return 1;
  }
  std::printf("check-data: all %d found\n", check.checked());
  return 0;
}
