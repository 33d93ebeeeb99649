// A missing data file is named once on the error stream, with who asked for it.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/base/DataFileReport.h"

TEST(DataFileReport, EachFileIsNamedOnceWithWhoAskedUntilTheListIsTaken) {
  // The list is shared by the whole program; a file reported by an earlier test would otherwise be
  // passed over here.
  Nimb::TakeReportedDataFiles();
  testing::internal::CaptureStderr();
  Nimb::ReportMissingDataFile("data/sounds/tick", "a sound of the game");
  // The path alone decides what counts as a repeat, so a different asker adds no second line.
  Nimb::ReportMissingDataFile("data/sounds/tick", "the skin");
  Nimb::ReportMissingDataFile("data/music/menu_list.txt", "the music player");
  const std::string said = testing::internal::GetCapturedStderr();
  EXPECT_EQ(said,
            "[data] warning: data/sounds/tick (asked for by a sound of the game) is missing or cannot be read; going "
            "on without it\n"
            "[data] warning: data/music/menu_list.txt (asked for by the music player) is missing or cannot be read; "
            "going on without it\n");
  // Taking returns the paths in the order they were reported and empties the list.
  EXPECT_EQ(Nimb::TakeReportedDataFiles(), (std::vector<std::string>{"data/sounds/tick", "data/music/menu_list.txt"}));
  testing::internal::CaptureStderr();
  // With the list emptied, the same file is named again, now with its new asker.
  Nimb::ReportMissingDataFile("data/sounds/tick", "the skin");
  EXPECT_NE(testing::internal::GetCapturedStderr().find("tick (asked for by the skin)"), std::string::npos);
}
