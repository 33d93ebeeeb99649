// A program killed at any moment while saving leaves the last good save loadable: a child
// process saves its game and profile over and over and is killed at a random moment, a
// hundred times; after each kill the autosave and the profile load whole, and the autosave
// is one the child actually wrote: the last one it finished, or the one it was writing when
// it was killed (its rename done, its report not yet sent).
#include <gtest/gtest.h>

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <random>
#include <thread>

#include "game/session/GameRoot.h"
#include "game/state/SaveFiles.h"
#include "game/state/SavedClasses.h"
#include "game/session/SavedGames.h"
#include "game/session/UserList.h"
#include "tests/game/session/GameFileKit.h"
#include "tests/game/session/ProfilesKit.h"
#include "tests/game/support/GameWorkFolder.h"

using namespace zorel::green_vale;
namespace fs = std::filesystem;

namespace {

struct KillTest : sessiontest::ProfilesTest {
  farmtest::CommonTree tree{sessiontest::game_properties};
  sessiontest::SavingServices services;
  void SetUp() override {
    ProfilesTest::SetUp();
    register_saved_classes();
  }
};

// Saves without end: the day and a flag named after it move on with every save. Each autosave
// finished is reported by its day on the pipe.
[[noreturn]] void save_forever(SavedGames& store, UserList& users, User& user, int report) {
  for (;;) {
    store.get_game()->next_day();
    if (store.autosave()) {
      const int32_t day = store.get_game()->get_day();
      if (write(report, &day, sizeof day) != sizeof day) _exit(3);
    }
    user.set_flag("day_" + std::to_string(store.get_game()->get_day()));
    users.save_user(user);
  }
}

}  // namespace

TEST_F(KillTest, TheLastGoodSaveLoadsAfterEveryKill) {
  UserList users;
  std::shared_ptr<User> user = users.create_user("Ann");
  SavedGames store((profiles / "0").string());
  store.new_game("adventure");
  for (const char* location : {"location_1", "location_2", "location_3", "location_4", "location_5"}) {
    store.get_game()->enable_farm(location);
    store.get_game()->get_farm(location);
  }
  store.get_game()->set_location("location_1");  // days start on a farm
  ASSERT_TRUE(store.autosave());
  ASSERT_TRUE(users.save_user(*user));

  std::mt19937 random(47);
  // A save with its flushes to the disk takes some tens of milliseconds.
  std::uniform_int_distribution<int> wait_us(0, 80000);
  int last_day = 0;
  for (int round = 0; round < 100; ++round) {
    SCOPED_TRACE(round);
    int report[2];
    ASSERT_EQ(pipe(report), 0);
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      close(report[0]);
      save_forever(store, users, *user, report[1]);
    }
    close(report[1]);
    std::this_thread::sleep_for(std::chrono::microseconds(wait_us(random)));
    kill(child, SIGKILL);
    int status = 0;
    waitpid(child, &status, 0);
    ASSERT_TRUE(WIFSIGNALED(status));
    // The days of the saves the child finished; the write end closed with the child.
    int finished = last_day;
    int32_t reported = 0;
    while (read(report[0], &reported, sizeof reported) == sizeof reported) {
      EXPECT_EQ(reported, finished + 1);
      finished = reported;
    }
    close(report[0]);

    SavedGames after((profiles / "0").string());
    ASSERT_TRUE(after.load_autosave("adventure"));
    const int day = after.get_game()->get_day();
    EXPECT_TRUE(day == finished || day == finished + 1) << "loaded day " << day << ", last finished " << finished;
    EXPECT_EQ(after.get_game()->farms().size(), 5u);
    last_day = day;
    // The child went on from the saved day: the next child starts there.
    store.load_autosave("adventure");
    std::shared_ptr<User> loaded = UserList().load_user("Ann");
    ASSERT_TRUE(loaded);
    EXPECT_EQ(loaded->get_folder(), "0");
    user = loaded;
    EXPECT_FALSE(fs::exists(profiles / "0" / "user.dat.bad"));
    EXPECT_FALSE(fs::exists(profiles / "0" / "saved_games" / "adventure" / "autosave.game.bad"));
  }
  EXPECT_GT(last_day, 0);
}
