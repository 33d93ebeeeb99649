// Where the crash report and dump go, and the report program's start.
#include "engine/app/CrashReport.h"

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>

#include "app_fixture.h"
#include "platform/CrashHandler.h"

// Checks where a crash leaves its files and how the dump gets its name. The first test forks, so
// the forced crash kills only the child, and the parent waits for it before looking for the files
// under the shared root. The second is a plain table check of the naming function.
TEST(CrashReport, TheReportLiesInTheProductsDataFolder) {
  gvtest::TestEnvironment env;
  const std::string work = env.root.path + "/work";
  std::filesystem::create_directories(work);
  pid_t child = fork();
  if (child == 0) {
    // The exit code 3 is a normal end, so a failed chdir shows up as a failed WIFSIGNALED in the
    // parent.
    if (chdir(work.c_str()) != 0) _exit(3);
    gvtest::TestApp app(env.root.path + "/registry");
    app.mCompanyName = "Zorel57";
    app.Init();
    platform::ForceCrash();
  }
  int status = 0;
  waitpid(child, &status, 0);
  EXPECT_TRUE(WIFSIGNALED(status));
  const std::string report = env.root.path + "/data/Zorel57/ShellTest/crash.txt";
  EXPECT_TRUE(std::filesystem::is_regular_file(report)) << report;
  EXPECT_FALSE(std::filesystem::exists(work + "/crash.txt"));
  // The dump lies beside it, named after this test program.
  EXPECT_TRUE(std::filesystem::is_regular_file(env.root.path + "/data/Zorel57/ShellTest/test_engine_app.dmp"));
}

TEST(CrashReport, TheDumpIsNamedAfterTheProgram) {
  // A dot counts as an extension only inside the last path component and not at its start; an
  // empty last component gives minidump.dmp.
  struct Case {
    const char* program;
    const char* dump;
  } cases[] = {
      {"/opt/greenvale/greenvale", "greenvale.dmp"},
      {"/opt/greenvale/greenvale.bin", "greenvale.dmp"},
      {"/opt/v1.2/game", "game.dmp"},
      {"/opt/greenvale/.hidden", ".hidden.dmp"},
      {"/opt/greenvale/", "minidump.dmp"},
      {"", "minidump.dmp"},
  };
  for (const Case& c : cases) EXPECT_EQ(Nimb::CrashDumpName(c.program), c.dump) << c.program;
}
