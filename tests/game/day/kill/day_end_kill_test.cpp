// A program killed while the day's end is being saved: the profile and the autosave of the
// finished day are on disk before the day's prompt shows, and a kill before any step of their
// save (each wait for the disk, each rename) leaves the two agreeing at the next start. Once
// the save first waits for the disk (which takes up to a good part of a second when the disk
// is busy) the day is kept: a kill there continues after it.
//
// The steps are counted by this program's own fsync and rename, which stand in for the C
// library's in this test program alone; a forked child ends the day and is killed before the
// step asked for.
#include <fcntl.h>
#include <signal.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>

#include "game/day/GameScreen.h"
#include "game/hud/ContinueDayScreen.h"
#include "game/session/SavedGames.h"
#include "game/session/UserList.h"
#include "tests/game/hud/DayScreenKit.h"

namespace {

// The steps taken so far in the child, one letter each ('s': a wait for the disk, 'r': a
// rename), and the step before which it is killed (-1: none). Counted in the child alone.
constexpr int kMaxSteps = 256;
char steps[kMaxSteps];
std::atomic<int> step_count{0};
std::atomic<bool> counting{false};
int kill_before = -1;

void step(char kind) {
  if (!counting) return;
  const int at = step_count++;
  if (at == kill_before) kill(getpid(), SIGKILL);
  if (at < kMaxSteps) steps[at] = kind;
}

}  // namespace

extern "C" int fsync(int fd) {
  step('s');
  return static_cast<int>(syscall(SYS_fsync, fd));
}

extern "C" int rename(const char* from, const char* to) noexcept {
  step('r');
  return renameat(AT_FDCWD, from, AT_FDCWD, to);
}

namespace {

namespace gv = zorel::green_vale;
namespace fs = std::filesystem;

constexpr char kProfileMark[] = "ended_the_day";

struct DayEndKill : daytest::DayWorld {
  gv::AppGameServices saving;  // the program's own records, so that a game can be written
  std::unique_ptr<gv::GameScreen> screen;
  fs::path folder, kept;

  void SetUp() override {
    DayWorld::SetUp();
    play_with_program_services(saving);
    screen = std::make_unique<gv::GameScreen>(session.get());
    system().push_screen(screen.get());
    frame();
    // The day's start as the game saves it: on the farm, the profile without the mark the day
    // gives it below.
    ASSERT_TRUE(session->save_progress());
    session->get_user()->set_flag(kProfileMark);
    folder = gv::UserList::user_folder_path(session->get_user()->get_folder());
    kept = fs::path(folder).concat(".kept");
    fs::copy(folder, kept, fs::copy_options::recursive);
  }
  void TearDown() override {
    gv::GameServices::install(&services);
    system().pop_all_screens();
    frame();
    screen.reset();
    DayWorld::TearDown();
  }

  // Ends the day in a child process killed before step kill_at (-1: never): the steps it took
  // come back when it was not killed.
  std::string end_day_in_child(int kill_at, bool& killed) {
    int pipe_ends[2];
    EXPECT_EQ(pipe(pipe_ends), 0);
    const pid_t child = fork();
    if (child == 0) {
      close(pipe_ends[0]);
      kill_before = kill_at;
      counting = true;
      farm->end_day_now();
      frame();  // the day ends, and is saved, in this frame; its prompt comes up over it
      counting = false;
      const std::string taken = !screen->continue_day_screen() ? "no prompt"
                                : step_count > kMaxSteps       ? "too many steps"
                                                               : std::string(steps, step_count);
      _exit(write(pipe_ends[1], taken.data(), taken.size()) == static_cast<ssize_t>(taken.size()) ? 0 : 1);
    }
    close(pipe_ends[1]);
    std::string taken;
    char chunk[256];
    for (ssize_t n; (n = read(pipe_ends[0], chunk, sizeof chunk)) > 0;) taken.append(chunk, static_cast<size_t>(n));
    close(pipe_ends[0]);
    int status = 0;
    waitpid(child, &status, 0);
    killed = WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL;
    return taken;
  }

  // What the next start reads: the profile and whether the autosave is the day's end (off the
  // farm) or its start.
  struct Read {
    bool profile_ended = false;
    bool game_ended = false;
  };
  Read next_start() {
    Read read;
    std::shared_ptr<gv::User> user = gv::UserList().load_user("Ann");
    EXPECT_TRUE(user);
    if (user) read.profile_ended = user->has_flag(kProfileMark);
    gv::SavedGames saved(folder.string());
    EXPECT_TRUE(saved.load_autosave(gv::GameSession::mode_name));
    if (saved.get_game()) read.game_ended = !saved.get_game()->get_current_location().on_farm;
    return read;
  }
  void restore_day_start() {
    fs::remove_all(folder);
    fs::copy(kept, folder, fs::copy_options::recursive);
  }
};

TEST_F(DayEndKill, TheDayIsOnDiskBeforeItsPromptAndAKillAtAnyStepOfItsSaveLeavesBothFilesAgreeing) {
  bool killed = false;
  const std::string all = end_day_in_child(-1, killed);
  ASSERT_FALSE(killed);
  ASSERT_NE(all, "no prompt");
  ASSERT_NE(all, "too many steps");
  ASSERT_NE(all.find('s'), std::string::npos) << all;
  // The prompt showed over a save finished on disk: nothing of it is left to do.
  EXPECT_FALSE(fs::exists(gv::progress_journal_path(folder.string())));
  Read whole = next_start();
  EXPECT_TRUE(whole.profile_ended);
  EXPECT_TRUE(whole.game_ended);

  const size_t first_wait = all.find('s');
  for (size_t at = 0; at < all.size(); ++at) {
    SCOPED_TRACE("killed before step " + std::to_string(at) + " of " + all);
    restore_day_start();
    end_day_in_child(static_cast<int>(at), killed);
    ASSERT_TRUE(killed);
    const Read read = next_start();
    EXPECT_EQ(read.profile_ended, read.game_ended);
    // From its first wait for the disk on, the save was decided: the day is kept.
    if (at >= first_wait) EXPECT_TRUE(read.game_ended);
    for (const fs::path& aside :
         {fs::path(folder) / "user.dat.bad", fs::path(folder) / "saved_games" / "adventure" / "autosave.game.bad"})
      EXPECT_FALSE(fs::exists(aside)) << aside;
  }
}

}  // namespace
