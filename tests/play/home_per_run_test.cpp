// Games run one after another in one process (the play and replay tests), each in a fresh
// home that goes with its test: every run keeps its settings and its sound cache in its own
// home, and none writes into an earlier run's home once that is gone.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "engine/audio/DSoundManager.h"
#include "game/app/App.h"
#include "game/shell/GameShell.h"
#include "tests/play/FreshHome.h"

namespace {

namespace fs = std::filesystem;
namespace gv = zorel::green_vale;

struct RunFiles {
  std::string settings;     // the user's settings file
  std::string sound_cache;  // the folder the decoded sounds are kept in
};

// Starts the game on the bundled data and ends it before its first frame.
RunFiles run_game_that_quits_at_once() {
  RunFiles files;
  gv::ShellHooks hooks;
  hooks.before_loop = [&files](gv::GameSession&, gv::App& app) {
    files.settings = app.user_config_path();
    if (auto* sounds = dynamic_cast<Nimb::DSoundManager*>(app.mSoundManager))
      files.sound_cache = sounds->GetCacheFolder();
    app.Shutdown();
  };
  EXPECT_EQ(gv::game_main("greenvale -changedir=" + std::string(GV_SOURCE_DIR) + "/data", hooks), 0);
  return files;
}

bool inside(const std::string& path, const std::string& folder) { return path.rfind(folder + "/", 0) == 0; }

TEST(GameHome, EachRunInAProcessKeepsItsFilesInItsOwnHomeAndLeavesNoEarlierHomeBehind) {
  std::vector<std::string> earlier_homes;
  for (int run = 1; run <= 2; ++run) {
    SCOPED_TRACE("run " + std::to_string(run));
    playtest::FreshHome home;
    const RunFiles files = run_game_that_quits_at_once();
    EXPECT_TRUE(inside(files.settings, home.path())) << files.settings << " not in " << home.path();
    EXPECT_TRUE(fs::exists(files.settings)) << files.settings;
    EXPECT_TRUE(inside(files.sound_cache, home.path())) << files.sound_cache << " not in " << home.path();
    for (const std::string& earlier : earlier_homes) EXPECT_FALSE(fs::exists(earlier)) << earlier << " made again";
    earlier_homes.push_back(home.path());
  }
  for (const std::string& earlier : earlier_homes) EXPECT_FALSE(fs::exists(earlier)) << earlier << " left behind";
}

}  // namespace
