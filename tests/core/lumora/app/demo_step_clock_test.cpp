// While a demo records or plays, the application's steps follow the engine's updates (10 ms
// each), never the wall clock: 320 updates are 3200 ms, 100 steps of the default 32 ms, in
// the recording and in its replay alike, however fast the machine ran them.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>

#include "core/lumora/app/App.h"
#include "core/lumora/app/PathManager.h"
#include "core/lumora/screens/LumoraScreenSystem.h"
#include "engine/app/app_fixture.h"
#include "tests/core/lumora/app/LumoraTestApp.h"
#include "platform/WinMessages.h"

namespace fs = std::filesystem;
using namespace zorel::lumora;

namespace {

class CountingScreens : public ScreenSystem {
 public:
  CountingScreens() : ScreenSystem(nullptr) {}
  void on_frame() override { ++steps; }
  int steps = 0;
};

// Closes its window after 320 updates; no update clock of its own.
class DemoApp : public lumoratest::TestAppBase {
 public:
  explicit DemoApp(const std::string& store_path)
      : TestAppBase(store_path, "Tests\\LumoraDemoClock", "LumoraDemoClockTest", "lumora_demo_step_clock_test") {}
  bool is_ready() override { return false; }
  ScreenSystem* get_screen_system() override { return &screens; }
  void UpdateFrames() override {
    App::UpdateFrames();
    if (++updates == 320) App::window_proc(mHWnd, platform::WM_CLOSE, 0, 0);
  }
  CountingScreens screens;
  int updates = 0;
};

TEST(DemoStepClock, RecordingAndReplayStepWithTheUpdates) {
  reset_paths();
  set_path_postfix("Zorel57/Lumora Demo Clock Test");
  gvtest::TestEnvironment env;
  const std::string file = env.root.path + "/steps.dmo";
  auto run = [&](const std::string& mode, const std::string& store) {
    DemoApp app(env.root.path + store);
    app.SetCommandLine("greenvale " + mode + " -demofile=" + file);
    app.Init();
    app.clock.stepPerRead = 1;
    app.Start();
    return app.screens.steps;
  };
  const int recorded = run("-record", "/registry");
  const int played = run("-play", "/played/registry");
  // The step that falls on the update of the close may or may not be made before it.
  EXPECT_GE(recorded, 99);
  EXPECT_LE(recorded, 100);
  EXPECT_EQ(played, recorded);
  std::error_code ignored;
  fs::remove(fs::read_symlink("/proc/self/exe").parent_path() / "config" / "lumora_demo_step_clock_test.cfg.xml",
             ignored);
  reset_paths();
}

}  // namespace
