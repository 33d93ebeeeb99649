#pragma once
// The game's tests run in a fresh folder holding the game's own skills document at
// "xml/locations/skills.xml", where the configuration reader looks for it.
#include <gtest/gtest.h>

#include <filesystem>

#include "tests/core/support/CoreTestEnv.h"

namespace gametest {

class WorkFolder : public ::testing::Environment {
 public:
  void SetUp() override {
    namespace fs = std::filesystem;
    folder_ = coretest::make_temp_folder("gv_game_");
    fs::create_directories(folder_ / "xml" / "locations");
    fs::copy_file(fs::path(GV_SOURCE_DIR) / "data" / "xml" / "locations" / "skills.xml",
                  folder_ / "xml" / "locations" / "skills.xml");
    fs::current_path(folder_);
  }
  void TearDown() override {
    std::error_code ec;
    std::filesystem::current_path(std::filesystem::temp_directory_path(), ec);
    std::filesystem::remove_all(folder_, ec);
  }

 private:
  std::filesystem::path folder_;
};

inline ::testing::Environment* const work_folder = ::testing::AddGlobalTestEnvironment(new WorkFolder);

}  // namespace gametest
