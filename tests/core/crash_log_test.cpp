// A crash writes the failing thread's call stack, with each function's parameters and their
// values, into the program's log; the crash path goes on to its end when the writing hangs.
#include "core/CrashLog.h"

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>

#include "core/Log.h"
#include "platform/CrashHandler.h"

#if defined(__clang__)
#define GV_PLAIN_FRAME noinline, optnone
#else
#define GV_PLAIN_FRAME noinline, optimize("O0")
#endif
// Kept unoptimised, so that its parameters lie where the debug information says.
__attribute__((GV_PLAIN_FRAME)) void CrashLogProbe(int marker, const char* crop) {
  if (marker && crop) platform::ForceCrash();
}

namespace {

std::string ReadAll(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

struct CrashDir {
  std::string path;
  CrashDir() {
    char tmpl[] = "/tmp/gv_crashlog_XXXXXX";
    path = mkdtemp(tmpl);
  }
  ~CrashDir() { std::system(("rm -rf '" + path + "'").c_str()); }
};

// The names come from the program's debug information, read on first use: on a busy machine
// that can take longer than the crash path's own limit, which is not what these tests are about.
constexpr int kPatientLimitMs = 120000;

// Crashes a child with the log writer installed; its exit status.
int CrashChild(const std::string& folder, int marker, void (*writer)(uintptr_t)) {
  const pid_t child = fork();
  if (child == 0) {
    platform::CrashHandlerSettings settings;
    settings.reportPath = folder + "/crash.txt";
    if (!platform::InstallCrashHandler(settings)) _exit(3);
    if (writer) platform::SetCrashLogWriter(writer, 300);
    else zorel::install_crash_log(kPatientLimitMs);
    CrashLogProbe(marker, "carrot");
    _exit(4);
  }
  int status = 0;
  waitpid(child, &status, 0);
  return status;
}

}  // namespace

TEST(CrashLog, TheCrashWritesTheStackWithParametersToTheLog) {
  CrashDir dir;
  const int marker = 100000 + static_cast<int>(getpid() % 100000);
  // The log is open before the crash, as in a running program; the crash's lines follow.
  zorel::log_write(zorel::default_info_log(), "before the crash\n");
  zorel::default_log().flush();
  const std::string path = zorel::default_log().buffer()->opened_path();
  ASSERT_FALSE(path.empty());
  const int status = CrashChild(dir.path, marker, nullptr);
  EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGSEGV);
  const std::string log = ReadAll(path);
  // The lines continue the log's last entry; the stack begins at the faulting function, with
  // no frame of the crash path before it.
  const std::string expected = "   CallStack:\n   \n   platform::ForceCrash();\n   CrashLogProbe(int marker = " +
                               std::to_string(marker) + ", char* crop = \"carrot\");\n";
  EXPECT_NE(log.find(expected), std::string::npos) << log.substr(log.size() > 4000 ? log.size() - 4000 : 0);
  // The report was written before, whatever the log writer did.
  EXPECT_NE(ReadAll(dir.path + "/crash.txt").find("Exception: Access Violation"), std::string::npos);
}

namespace {
void HangingWriter(uintptr_t) {
  for (;;) pause();
}
}  // namespace

TEST(CrashLog, AWriterThatHangsIsEndedAndTheCrashGoesOn) {
  CrashDir dir;
  const int status = CrashChild(dir.path, 1, HangingWriter);
  EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGSEGV);
}
