// A whole first farm day, recorded in a window by the game's own demo recording (every click
// went once through the engine's dispatch into the screens), replayed headless on the game's
// own data: the replay must come to what the recorded day came to, and to the same last
// picture.
//
// The recording: a new gardener on the farm of "location_1", one daisy planted; clicks over
// the daisy and its bed while the snails came; the day ran out and the end-of-day prompt
// showed, then the window was closed. The window at that moment showed Gold 60, Crates 0/24,
// Water 12/15, Day 1, the daisy eaten, the prompt "Back to the village" over the farm.
//
// The reference picture farm_day_1_end.png was written by the first replay, looked at and
// judged right against that window (the HUD figures above, the empty beds, the snails, the
// prompt) before it was committed.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <map>
#include <memory>
#include <string>

#include "engine/res/ImageLib.h"
#include "tools/demo/FarmDayDemo.h"

namespace fs = std::filesystem;

namespace {

const std::string kFolder = std::string(GV_SOURCE_DIR) + "/tests/demo/farm_day";

// A fresh home for the profiles, the settings store and the logs; the working folder and the
// environment come back afterwards.
class FreshHome {
 public:
  FreshHome() {
    char pattern[] = "/tmp/gv_demo_XXXXXX";
    root_ = mkdtemp(pattern);
    keep_("HOME");
    keep_("XDG_CONFIG_HOME");
    keep_("XDG_DATA_HOME");
    setenv("HOME", root_.c_str(), 1);
    setenv("XDG_CONFIG_HOME", (root_ + "/config").c_str(), 1);
    setenv("XDG_DATA_HOME", (root_ + "/data").c_str(), 1);
    folder_ = fs::current_path();
  }
  ~FreshHome() {
    fs::current_path(folder_);
    for (const auto& kept : kept_) {
      if (kept.second.first)
        setenv(kept.first.c_str(), kept.second.second.c_str(), 1);
      else
        unsetenv(kept.first.c_str());
    }
    std::error_code ignored;
    fs::remove_all(root_, ignored);
  }
  const std::string& root() const { return root_; }

 private:
  void keep_(const char* name) {
    const char* value = std::getenv(name);
    kept_[name] = {value != nullptr, value ? value : ""};
  }
  std::string root_;
  fs::path folder_;
  std::map<std::string, std::pair<bool, std::string>> kept_;
};

demo::FarmDayEnd replay(const std::string& demo_file) {
  FreshHome home;
  demo::FarmDayHost host(demo::Pace::fast_forward);
  const int status = zorel::green_vale::game_main(
      "greenvale -changedir=" + std::string(GV_SOURCE_DIR) + "/data -play -demofile=" + demo_file, host.hooks());
  EXPECT_EQ(status, 0);
  return host.end();
}

TEST(FarmDayReplay, TheRecordedDayComesToTheSameEndAndPicture) {
  const demo::FarmDayEnd end = replay(kFolder + "/farm_day_1.dmo");
  ASSERT_TRUE(end.reached);
  EXPECT_EQ(end.day, 1);
  EXPECT_EQ(end.money, 60);  // nothing was sold: the gold of a new game
  EXPECT_EQ(end.experience, 0);  // not one snail was struck down
  EXPECT_EQ(end.level, 0);
  // No daisy gathered, nor is the eaten plant kept; twelve water of the fifteen the barrel
  // holds, and the sword every game begins with.
  const std::map<std::string, int> inventory = {{"farm/water/water", 12}, {"player/weapon/simple_sword", 1}};
  EXPECT_EQ(end.inventory, inventory);

  std::unique_ptr<Nimb::ImageLib::Image> reference(Nimb::ImageLib::GetImage(kFolder + "/farm_day_1_end.png", false));
  int differing = -1;
  if (reference != nullptr && reference->mWidth == end.width && reference->mHeight == end.height) {
    differing = 0;
    // Each channel within 3 levels: two replays on a loaded machine drew the experience bar's
    // blend up to 2 levels apart (it does not follow the replayed updates alone); anything that
    // moves, appears or changes colour differs by far more.
    auto channel = [](uint32_t c, int shift) { return static_cast<int>((c >> shift) & 0xFFu); };
    for (size_t i = 0; i < end.picture.size(); ++i)
      for (int shift : {0, 8, 16})
        if (std::abs(channel(end.picture[i], shift) - channel(reference->mBits[i], shift)) > 3) {
          ++differing;
          break;
        }
  }
  if (differing != 0) {
    Nimb::ImageLib::Image got(end.width, end.height);
    std::copy(end.picture.begin(), end.picture.end(), got.GetBits());
    const std::string path = fs::temp_directory_path().string() + "/farm_day_1_end_got.png";
    Nimb::ImageLib::WritePNGImage(path, &got);
    ADD_FAILURE() << "the last picture differs from the reference (" << differing
                  << " pixels; -1: no reference of that size); the replay's picture is " << path;
  }
}

}  // namespace
