#include <gtest/gtest.h>

#include <filesystem>
#include <regex>
#include <string>

#include "engine/app/LeakTracker.h"
#include "engine/app/SystemInfo.h"
#include "engine/base/DebugOutput.h"
#include "temp_folder.h"

using namespace Nimb;

// Keeps the switch as the test found it.
struct DebugOutputOn {
  bool was = DebugOutputEnabled();
  explicit DebugOutputOn(bool on) { SetDebugOutputEnabled(on); }
  ~DebugOutputOn() { SetDebugOutputEnabled(was); }
};

TEST(DebugOutput, WritesTheWholeFormattedText) {
  DebugOutputOn on(true);
  std::wstring longName(300, L'n');
  testing::internal::CaptureStderr();
  OutputDebug(L"mode %dx%d %ls\n", 800, 600, longName.c_str());
  OutputDebug(L"\u0416\n");
  std::string out = testing::internal::GetCapturedStderr();
  EXPECT_EQ(out, "mode 800x600 " + std::string(300, 'n') + "\n\xc6\n");
}

// The developers' statistics (the run's timing at its end, the display's sizes at a mode
// change) are debug output: a release build keeps a player's terminal quiet, a debug build
// writes them.
TEST(DebugOutput, IsWrittenInDebugBuildsOnly) {
#ifdef NDEBUG
  EXPECT_FALSE(DebugOutputEnabled());
#else
  EXPECT_TRUE(DebugOutputEnabled());
#endif
  DebugOutputOn off(false);
  testing::internal::CaptureStderr();
  OutputDebug(L"Seconds       = %g\r\n", 1.5);
  OutputDebugText("Avg FPS       = 60\r\n");
  EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
}

TEST(DebugOutput, ResultCodeNames) {
  struct Case {
    uint32_t code;
    const char* name;
  } cases[] = {
      {0, "S_OK"},
      {0x80004005u, "E_FAIL"},
      {0x80070057u, "E_INVALIDARG"},
      {0x887601C2u, "DDERR_SURFACELOST"},
      {0x8876017Cu, "DDERR_OUTOFVIDEOMEMORY"},
      {0x88760868u, "D3DERR_DEVICELOST"},
      {0x8876086Cu, "D3DERR_INVALIDCALL"},
      {0x88780096u, "DSERR_BUFFERLOST"},
      {10061, "WSAECONNREFUSED"},
      {0x12345678u, "Unknown"},
      {0xFFFFFFFFu, "Unknown"},
  };
  for (const Case& c : cases) EXPECT_EQ(GetDirectXErrorString(c.code), c.name) << std::hex << c.code;
}

TEST(LeakTracker, EmptyReport) {
  DebugOutputOn on(true);  // the report is shown on the debug output
  testutil::TempFolder t;
  SetCommonAppDataFolder(t.path + "/");
  testing::internal::CaptureStderr();
  DumpUnfreed();
  std::string debug = testing::internal::GetCapturedStderr();
  std::string file = testutil::ReadFile(t / "mem_leaks.txt");
  // asctime's own line end follows the date, then the header's.
  std::regex expected(
      "Memory Leak Report for \\w{3} \\w{3} [ \\d]\\d \\d\\d:\\d\\d:\\d\\d \\d{4}\n\n"
      "-{59}\n"
      "Total Unfreed: 0 bytes \\(0KB\\)\n\n");
  EXPECT_TRUE(std::regex_match(file, expected)) << file;
  EXPECT_EQ(debug, "\n" + file);
  SetCommonAppDataFolder("");
}

TEST(LeakTracker, ReportsRecordsInAddressOrder) {
  DebugOutputOn on(true);  // the report is shown on the debug output
  testutil::TempFolder t;
  SetCommonAppDataFolder(t.path + "/");
  AddTrack(0x2000, 2, "b.cpp", 20);
  AddTrack(0x1000, 1, "a.cpp", 10);
  AddTrack(0x3000, 2048, "c.cpp", 30);
  AddTrack(0x4000, 5, "gone.cpp", 40);
  RemoveTrack(0x4000);
  testing::internal::CaptureStderr();
  DumpUnfreed();
  testing::internal::GetCapturedStderr();
  RemoveTrack(0x1000);
  RemoveTrack(0x2000);
  RemoveTrack(0x3000);

  std::string file = testutil::ReadFile(t / "mem_leaks.txt");
  size_t body = file.find("\n\n") + 2;
  EXPECT_EQ(file.substr(body),
            "a.cpp(10) : Leak 1 byte\n"
            "b.cpp(20) : Leak 2 bytes\n"
            "c.cpp(30) : Leak 2048 bytes\n"
            "-----------------------------------------------------------\n"
            "Total Unfreed: 2051 bytes (2KB)\n\n");
  SetCommonAppDataFolder("");
}

TEST(LeakTracker, WithoutAUserFolderTheReportIsOnlyShown) {
  DebugOutputOn on(true);  // the report is shown on the debug output
  testutil::TempFolder t;
  testutil::ScopedCurrentFolder here(t.path);
  ASSERT_TRUE(here.ok());
  SetCommonAppDataFolder("");
  testing::internal::CaptureStderr();
  DumpUnfreed();
  std::string debug = testing::internal::GetCapturedStderr();
  EXPECT_NE(debug.find("Memory Leak Report for"), std::string::npos);
  EXPECT_NE(debug.find("no user folder is known"), std::string::npos);
  // Nothing lands in the working folder.
  EXPECT_TRUE(testutil::ReadFile(t / "mem_leaks.txt").empty());
  EXPECT_TRUE(std::filesystem::is_empty(t.path));
}
