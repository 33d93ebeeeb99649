#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <memory>
#include <thread>

#include "core/lumora/app/PathManager.h"
#include "core/lumora/screens/LumoraScreenSystem.h"
#include "engine/app/app_fixture.h"
#include "engine/widget/WidgetManager.h"
#include "game/app/GreenValeApp.h"

namespace fs = std::filesystem;

namespace {

class TestGame : public gvtest::TestAppParts, public zorel::green_vale::GreenValeApp {
 public:
  explicit TestGame(const std::string& store_path) : gvtest::TestAppParts(store_path) {
    SetClock(&clock);
    SetRegistryStore(&store);
    mNoSoundNeeded = true;
    mChangeDirTo.clear();
    set_update_clock([this] { return now_ms; });
  }
  int64_t now_ms = 0;
};

TEST(GreenValeApp, StartsWithItsScreenLoadsCommonAndEndsWhenNoScreenIsLeft) {
  gvtest::TestEnvironment env;
  zorel::lumora::reset_paths();
  {
    TestGame game(env.root.path + "/registry");
    game.SetCommandLine("greenvale");
    game.Init();
    // The configuration the player changes lands in the game's own folder.
    EXPECT_EQ(zorel::lumora::product_path(), env.root.path + "/data/Zorel57/Green Vale/");
    EXPECT_TRUE(fs::exists(zorel::lumora::product_path() + "config/config_user.cfg.xml"));
    ASSERT_NE(game.get_screen_system(), nullptr);
    EXPECT_FALSE(game.is_ready());  // the first screen is queued
    const size_t widgets_before = game.mWidgetManager->widgets.size();
    game.now_ms = 32;
    game.tick();
    EXPECT_EQ(game.get_screen_system()->stack().size(), 1u);
    EXPECT_EQ(game.mWidgetManager->widgets.size(), widgets_before + 1);
    EXPECT_FALSE(game.is_ready());
    EXPECT_FALSE(game.mShutdown);
    // Nothing left to run: the tick after the last screen went ends the program.
    game.get_screen_system()->pop_screen();
    game.now_ms = 64;
    game.tick();
    EXPECT_TRUE(game.is_ready());
    EXPECT_TRUE(game.mShutdown);
  }
  // The application's own file was written beside the test program.
  std::error_code ec;
  fs::remove(zorel::lumora::process_path() + "config/config.cfg.xml", ec);
  fs::remove(zorel::lumora::process_path() + "config", ec);
  zorel::lumora::reset_paths();
}

}  // namespace
