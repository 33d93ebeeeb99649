#pragma once
// The profiles folder of the session's tests: the application-data folder is a fresh
// temporary folder for the whole process, and each test starts with no profiles in it.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "engine/app/AppDataPath.h"
#include "game/app/DataPaths.h"
#include "game/state/SaveFiles.h"
#include "tests/core/support/CoreTestEnv.h"
#include "tests/core/support/StreamBytes.h"

namespace sessiontest {

namespace fs = std::filesystem;

inline const fs::path& data_home() {
  static const fs::path home = [] {
    fs::path folder = coretest::make_temp_folder("gv_profiles_");
    setenv("XDG_DATA_HOME", folder.string().c_str(), 1);
    Nimb::SetAppDataApplicationPresent(true);
    Nimb::SetAppDataFolder("\\Zorel57\\GreenValeGrand\\");
    return folder;
  }();
  return home;
}

inline std::string read_file(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

inline void write_file(const fs::path& path, const std::string& bytes) {
  fs::create_directories(path.parent_path());
  std::ofstream(path, std::ios::binary) << bytes;
}

struct ProfilesTest : ::testing::Test {
  fs::path profiles;
  void SetUp() override {
    data_home();
    zorel::green_vale::reset_data_paths();
    zorel::green_vale::set_profiles_publisher("greenvale");
    profiles = zorel::green_vale::profiles_folder();
    std::error_code ec;
    fs::remove_all(fs::path(Nimb::GetAppDataPath()), ec);
    fs::create_directories(profiles);
    zorel::green_vale::take_save_notices();
  }
  void TearDown() override {
    std::error_code ec;
    fs::remove_all(fs::path(Nimb::GetAppDataPath()), ec);
  }
  // The names in a folder, for "nothing else was touched" checks.
  static std::set<std::string> names_in(const fs::path& folder) {
    std::set<std::string> names;
    std::error_code ec;
    for (const auto& entry : fs::directory_iterator(folder, ec)) names.insert(entry.path().filename().string());
    return names;
  }
};

}  // namespace sessiontest
