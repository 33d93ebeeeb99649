#pragma once
// A fresh home for the profiles, the settings store and the logs of one played game; the
// environment and the working folder are put back afterwards.
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

namespace playtest {

namespace fs = std::filesystem;

class FreshHome {
 public:
  FreshHome() {
    char pattern[] = "/tmp/gv_play_XXXXXX";
    root_ = mkdtemp(pattern);
    for (const char* name : {"HOME", "XDG_CONFIG_HOME", "XDG_DATA_HOME"}) {
      const char* value = std::getenv(name);
      kept_.push_back({name, value ? value : "", value != nullptr});
    }
    setenv("HOME", root_.c_str(), 1);
    setenv("XDG_CONFIG_HOME", (root_ + "/config").c_str(), 1);
    setenv("XDG_DATA_HOME", (root_ + "/data").c_str(), 1);
    folder_ = fs::current_path();
  }
  ~FreshHome() {
    fs::current_path(folder_);
    for (const Kept& kept : kept_) {
      if (kept.set)
        setenv(kept.name.c_str(), kept.value.c_str(), 1);
      else
        unsetenv(kept.name.c_str());
    }
    std::error_code ignored;
    fs::remove_all(root_, ignored);
  }

  const std::string& path() const { return root_; }

 private:
  struct Kept {
    std::string name, value;
    bool set;
  };
  std::string root_;
  fs::path folder_;
  std::vector<Kept> kept_;
};

}  // namespace playtest
