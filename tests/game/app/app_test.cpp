// The game's application object: the end of the program on an empty stack, the shutdown
// callbacks and the pause request.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <memory>
#include <stdexcept>
#include <vector>

#include "core/lumora/app/PathManager.h"
#include "core/lumora/screens/Screen.h"
#include "engine/app/app_fixture.h"
#include "engine/widget/WidgetManager.h"
#include "game/app/App.h"

namespace fs = std::filesystem;

namespace {

// The parts are the first base, so they are built before the application and destroyed after it;
// the clock and store pointers handed over here stay valid throughout its life.
class TestGame : public gvtest::TestAppParts, public zorel::green_vale::App {
 public:
  explicit TestGame(const std::string& store_path) : gvtest::TestAppParts(store_path) {
    SetClock(&clock);
    SetRegistryStore(&store);
    mNoSoundNeeded = true;
    mChangeDirTo.clear();
    // Time stands still until a test changes now_ms.
    set_update_clock([this] { return now_ms; });
  }
  int64_t now_ms = 0;
};

struct PlainScreen : zorel::screens::Screen {
  using zorel::screens::Screen::Screen;
};

// The environment is declared before the game, because the game's registry store lies inside the
// environment's folder.
struct GameFixture : ::testing::Test {
  gvtest::TestEnvironment env;
  std::unique_ptr<TestGame> game;
  void SetUp() override {
    zorel::lumora::reset_paths();
    game = std::make_unique<TestGame>(env.root.path + "/registry");
    game->SetCommandLine("greenvale");
    game->Init();
  }
  // The game goes first, while its folders still exist. The config folder is then removed before
  // the paths are reset, since its place is worked out from them. The error code keeps a failed
  // removal from throwing.
  void TearDown() override {
    game.reset();
    std::error_code ec;
    fs::remove_all(zorel::lumora::process_path() + "config", ec);
    zorel::lumora::reset_paths();
  }
  // The clock moves before the tick, so successive ticks see 32, 64, 96.
  void tick() {
    game->now_ms += 32;
    game->tick();
  }
};

TEST_F(GameFixture, HasTheGamesIdentity) {
  EXPECT_EQ(game->mCompanyName, "Zorel57");
  EXPECT_EQ(game->mProductName, "GreenValeGrand");
  EXPECT_EQ(game->mProductVersion, "1.76");
  EXPECT_EQ(game->mRegKey, "Zorel57\\GreenValeGrand");
  // Both getters give the same object, so a screen pushed through one is seen through the other.
  EXPECT_EQ(game->get_screen_system(), &game->farm_screen_system());
}

TEST_F(GameFixture, TheLastPopEndsTheProgramUnlessAPushCameInTheSameTick) {
  // The screens are locals and die before TearDown destroys the game; both have been popped by
  // then.
  PlainScreen first(&game->farm_screen_system()), second(&game->farm_screen_system());
  EXPECT_TRUE(game->is_finished());  // nothing pushed yet: a program without screens ends
  game->farm_screen_system().push_screen(&first);
  EXPECT_FALSE(game->is_finished());  // queued
  tick();
  EXPECT_FALSE(game->mShutdown);
  // A pop and a push in one tick: the stack is never left empty at the tick's end.
  game->farm_screen_system().pop_screen();
  game->farm_screen_system().push_screen(&second);
  tick();
  EXPECT_FALSE(game->mShutdown);
  // One screen, not two: the pop removed the first as well as the push adding the second.
  EXPECT_EQ(game->farm_screen_system().stack().size(), 1u);
  game->farm_screen_system().pop_screen();
  tick();
  EXPECT_TRUE(game->is_finished());
  EXPECT_TRUE(game->mShutdown);
}

TEST_F(GameFixture, ShutdownCallbacksRunOnceInIdOrderEvenWhenOneRemovesItselfAndAnother) {
  std::vector<int> ran;
  int second = -1, third = -1;
  // The ids are captured by reference: second is still -1 here but holds 1 by the time the
  // callback runs.
  const int first = game->add_shutdown_callback([&] {
    ran.push_back(0);
    game->remove_shutdown_callback(second);  // already in the pass: still runs once
  });
  second = game->add_shutdown_callback([&] {
    ran.push_back(1);
    game->remove_shutdown_callback(second);
  });
  third = game->add_shutdown_callback([&] { ran.push_back(2); });
  EXPECT_EQ(first, 0);
  EXPECT_EQ(second, 1);
  EXPECT_EQ(third, 2);
  game->remove_shutdown_callback(99);  // unknown: nothing happens
  game->ShutdownHook();
  // Removing a callback during a pass takes effect only from the next pass. Callback 0 removes id
  // 1, yet 1 still runs and removes itself again, which does nothing.
  EXPECT_EQ(ran, (std::vector<int>{0, 1, 2}));
  ran.clear();
  game->ShutdownHook();
  // Id 1 is gone now, and callback 0 asking once more to remove it changes nothing.
  EXPECT_EQ(ran, (std::vector<int>{0, 2}));
}

TEST_F(GameFixture, AnEmptyShutdownCallbackIsABadFunctionCall) {
  game->add_shutdown_callback(std::function<void()>());
  // An empty function is accepted when it is added; the exception appears only when the hook calls
  // it, and the hook lets it through.
  EXPECT_THROW(game->ShutdownHook(), std::bad_function_call);
}

TEST_F(GameFixture, LosingTheFocusRequestsAPause) {
  EXPECT_FALSE(game->is_pause_requested());
  game->LostFocus();
  EXPECT_TRUE(game->is_pause_requested());
  // The request stays set after being read, so whoever acts on it has to clear it.
  game->set_pause_requested(false);
  EXPECT_FALSE(game->is_pause_requested());
}

}  // namespace
