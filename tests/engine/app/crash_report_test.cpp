// The report window's text: the report as written (CR LF lines become plain lines), and where
// the report is kept; nothing else is added.
#include "engine/app/CrashReport.h"

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>

#include "app_fixture.h"
#include "platform/CrashHandler.h"

TEST(CrashReport, WindowShowsTheReportAndWhereItIsKept) {
  std::string report = "Exception: Access Violation (code 0xc0000005) at address 0 in thread 1F\r\n\r\nframe\r\n";
  EXPECT_EQ(Nimb::CrashWindowText(report, "/games/gv/crash.txt"),
            "An unexpected error has occured!\n\n"
            "Exception: Access Violation (code 0xc0000005) at address 0 in thread 1F\n\nframe\n\n"
            "This report is kept on this computer only, in:\n/games/gv/crash.txt");
  EXPECT_EQ(Nimb::CrashWindowText("", "crash.txt"),
            "An unexpected error has occured!\n\nThis report is kept on this computer only, in:\ncrash.txt");
}

// A crash after the start writes its report among the product's files in the player's data
// folder, not in the working folder (which is the game's data, or wherever it was started).
TEST(CrashReport, TheReportLiesInTheProductsDataFolder) {
  gvtest::TestEnvironment env;
  const std::string work = env.root.path + "/work";
  std::filesystem::create_directories(work);
  pid_t child = fork();
  if (child == 0) {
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
}

TEST(CrashReport, TheDumpIsNamedAfterTheProgram) {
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
