#pragma once
// Test set-up for the runtime's tests: every folder the runtime may write to (home, XDG
// folders, the temporary folder) points into one fresh temporary folder, and so does the
// default log, before any test runs.
#include <gtest/gtest.h>

#include <cstdlib>
#include <random>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>

#include "core/Log.h"

namespace coretest {

namespace fs = std::filesystem;

inline fs::path make_temp_folder(const std::string& stem) {
  fs::path base = fs::temp_directory_path();
  for (int i = 0;; ++i) {
    fs::path candidate = base / (stem + std::to_string(std::random_device{}() % 1000000) + "_" + std::to_string(i));
    std::error_code ec;
    if (fs::create_directory(candidate, ec)) return candidate;
  }
}

inline std::string read_file(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

inline void write_file(const fs::path& path, const std::string& bytes) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out << bytes;
}

class Environment : public ::testing::Environment {
 public:
  void SetUp() override {
    root_ = make_temp_folder("gv_core_");
    for (const char* sub : {"home", "data", "config", "tmp", "log"}) fs::create_directories(root_ / sub);
    setenv("HOME", (root_ / "home").c_str(), 1);
    setenv("XDG_DATA_HOME", (root_ / "data").c_str(), 1);
    setenv("XDG_CONFIG_HOME", (root_ / "config").c_str(), 1);
    setenv("TMPDIR", (root_ / "tmp").c_str(), 1);
    zorel::default_log().buffer()->set_file((root_ / "log" / "run.log").c_str(),
                                            zorel::open_mode::out | zorel::open_mode::trunc);
  }
  void TearDown() override {
    std::error_code ec;
    fs::remove_all(root_, ec);
  }
  static const fs::path& root() { return root_; }

 private:
  static inline fs::path root_;
};

inline ::testing::Environment* const environment = ::testing::AddGlobalTestEnvironment(new Environment);

// A fresh folder under the test root, removed when the test ends.
struct TempFolder {
  fs::path path;
  TempFolder() : path(make_temp_folder((Environment::root() / "t").string())) {}
  ~TempFolder() {
    std::error_code ec;
    fs::remove_all(path, ec);
  }
  std::string operator/(const std::string& name) const { return (path / name).string(); }
};

// The default log's text written from now on.
class LogTail {
 public:
  LogTail() : start_(current().size()) {}
  std::string text() const {
    std::string all = current();
    return all.size() >= start_ ? all.substr(start_) : all;
  }

 private:
  static std::string current() {
    std::string path = zorel::default_log().buffer()->opened_path();
    if (path.empty()) return std::string();
    return read_file(path);
  }
  size_t start_;
};

}  // namespace coretest
