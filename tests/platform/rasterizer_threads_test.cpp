// The software rasterizer's thread count, settled from the cores the process may run on before
// the OpenGL driver starts.
#include <gtest/gtest.h>
#include <sched.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <string>

#include "platform/RasterizerThreads.h"

using namespace platform;

namespace {

// Runs the settling in a child held to `cores` of the cores this process may use, with
// LP_NUM_THREADS as given beforehand (null: unset); answers what the child then holds
// ("(unset)" when nothing), or "(skipped)" when this machine lends fewer cores.
std::string SettledIn(int cores, const char* before) {
  cpu_set_t allowed;
  CPU_ZERO(&allowed);
  if (sched_getaffinity(0, sizeof allowed, &allowed) != 0 || CPU_COUNT(&allowed) < cores) return "(skipped)";
  int fds[2];
  if (pipe(fds) != 0) return "(no pipe)";
  const pid_t child = fork();
  if (child == 0) {
    close(fds[0]);
    cpu_set_t held;
    CPU_ZERO(&held);
    for (int cpu = 0, taken = 0; cpu < CPU_SETSIZE && taken < cores; ++cpu)
      if (CPU_ISSET(cpu, &allowed)) CPU_SET(cpu, &held), ++taken;
    if (sched_setaffinity(0, sizeof held, &held) != 0) _exit(1);
    if (before) setenv("LP_NUM_THREADS", before, 1);
    else unsetenv("LP_NUM_THREADS");
    // Not the once-a-process settling: an earlier test of this program may have settled it,
    // and the child inherits that.
    SetRasterizerThreadsForAllowedCores();
    const char* now = std::getenv("LP_NUM_THREADS");
    const std::string answer = now ? now : "(unset)";
    _exit(write(fds[1], answer.data(), answer.size()) == ssize_t(answer.size()) ? 0 : 1);
  }
  close(fds[1]);
  char buffer[64] = {};
  const ssize_t got = child > 0 ? read(fds[0], buffer, sizeof buffer - 1) : -1;
  close(fds[0]);
  int status = 0;
  if (child > 0) waitpid(child, &status, 0);
  if (got < 0 || !WIFEXITED(status) || WEXITSTATUS(status) != 0) return "(child failed)";
  return std::string(buffer, size_t(got));
}

}  // namespace

TEST(RasterizerThreads, OneOrTwoCoresDrawOnTheCallingThreadMoreKeepTheDriversChoice) {
  struct Case {
    int cores;
    const char* expected;
  };
  for (const Case& c : {Case{0, nullptr}, Case{1, "0"}, Case{2, "0"}, Case{3, nullptr}, Case{64, nullptr}}) {
    const char* got = SoftwareRasterizerThreadsFor(c.cores);
    EXPECT_STREQ(got, c.expected) << c.cores << " cores";
  }
}

TEST(RasterizerThreads, AProcessHeldToFewCoresGetsNoThreadsUnlessItsSettingIsThere) {
  struct Case {
    int cores;
    const char* before;
    const char* expected;
  };
  const Case cases[] = {
      {1, nullptr, "0"}, {2, nullptr, "0"}, {3, nullptr, "(unset)"},  // just past the limit
      {1, "4", "4"},     {2, "", ""},                                  // the player's own value stays
  };
  for (const Case& c : cases) {
    const std::string got = SettledIn(c.cores, c.before);
    if (got == "(skipped)") continue;
    EXPECT_EQ(got, c.expected) << c.cores << " cores, before " << (c.before ? c.before : "(unset)");
  }
}
