// At the process's end the driver's threads are gone before the last exit work runs: that work
// (the sanitizers' leak check among it) meets the main thread alone.
#include <gtest/gtest.h>

#include <dirent.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <memory>
#include <string>

#include "platform/GLContext.h"

namespace {

constexpr int kNoContext = 100, kNoDriverThread = 101;

int ThreadCount() {
  DIR* tasks = opendir("/proc/self/task");
  if (tasks == nullptr) return -1;
  int count = 0;
  while (dirent* entry = readdir(tasks))
    if (entry->d_name[0] != '.') ++count;
  closedir(tasks);
  return count;
}

void ExitWithThreadCount() { _exit(ThreadCount()); }

void UseTheDriverThenExit() {
  std::atexit(ExitWithThreadCount);  // before the driver is loaded, so it runs after its end
  std::string error;
  std::shared_ptr<platform::GLContext> context = platform::GLContext::CreateSurfaceless(&error);
  if (!context) _exit(kNoContext);
  const int running = ThreadCount();
  context.reset();
  if (running < 2) _exit(kNoDriverThread);
  std::exit(0);
}

}  // namespace

TEST(DriverAtExit, ItsThreadsEndBeforeTheLastExitWork) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  EXPECT_EXIT(UseTheDriverThenExit(),
              [](int status) {
                // One thread left; a machine without OpenGL, or a driver that draws on the
                // calling thread, has nothing to show.
                const int code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
                return code == 1 || code == kNoContext || code == kNoDriverThread;
              },
              "");
}
