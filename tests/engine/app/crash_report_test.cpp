// The report window's text: the report as written (CR LF lines become plain lines), and where
// the report is kept; nothing else is added.
#include "engine/app/CrashReport.h"

#include <gtest/gtest.h>

TEST(CrashReport, WindowShowsTheReportAndWhereItIsKept) {
  std::string report = "Exception: Access Violation (code 0xc0000005) at address 0 in thread 1F\r\n\r\nframe\r\n";
  EXPECT_EQ(Nimb::CrashWindowText(report, "/games/gv/crash.txt"),
            "An unexpected error has occured!\n\n"
            "Exception: Access Violation (code 0xc0000005) at address 0 in thread 1F\n\nframe\n\n"
            "This report is kept on this computer only, in:\n/games/gv/crash.txt");
  EXPECT_EQ(Nimb::CrashWindowText("", "crash.txt"),
            "An unexpected error has occured!\n\nThis report is kept on this computer only, in:\ncrash.txt");
}
