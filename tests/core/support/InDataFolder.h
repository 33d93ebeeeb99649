#pragma once
// Runs a test in the bundled data folder, as the program runs in its own folder, and goes
// back to the folder it came from at the end.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <string>

namespace coretest {

struct InDataFolder {
  std::string old;
  InDataFolder() {
    char* here = getcwd(nullptr, 0);
    old = here ? here : ".";
    std::free(here);
    EXPECT_EQ(chdir(GV_SOURCE_DIR "/data"), 0);
  }
  ~InDataFolder() { EXPECT_EQ(chdir(old.c_str()), 0); }
};

}  // namespace coretest
