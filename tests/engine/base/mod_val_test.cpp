/*
 * Exercises values that can be edited in a source file while the program runs. A site is
 * registered with a path, a sequence number and a line; ReparseModVals reads the files again,
 * finds the markers and puts the parsed literals into the sites' records, which ModValRead then
 * returns. The set of sites is shared state, so the fixture clears it before and after each of its
 * tests. Problems reach the tests through a reporter that collects messages, and the return value
 * tells whether changed files were read without error.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/base/ModVal.h"
#include "temp_folder.h"

using namespace Nimb;

namespace {

struct Box {
  std::string text, caption;
  uint32_t flags;
};

// Gives each test its own folder and message list. The reporter captures this and appends to boxes
// in call order, so a test can check both the count and the wording.
struct ModValTest : ::testing::Test {
  testutil::TempFolder temp;
  std::vector<Box> boxes;
  ModValReporter report = [this](const std::string& t, const std::string& c, uint32_t f) { boxes.push_back({t, c, f}); };

  void SetUp() override { ModValClearSites(); }
  void TearDown() override { ModValClearSites(); }

  // Writes the source and moves its write time on, so that every write counts as an edit.
  std::string Source(const std::string& name, const std::string& text, int secondsAhead = 10) {
    const std::string path = temp / name;
    testutil::WriteFile(path, text);
    // Two quick writes could otherwise carry the same time and pass for no edit. A test that
    // writes the same file twice passes a larger offset the second time, 20 against 10.
    auto t = std::filesystem::file_time_type::clock::now() + std::chrono::seconds(secondsAhead);
    std::filesystem::last_write_time(path, t);
    return path;
  }
};

}  // namespace

TEST_F(ModValTest, NoSiteGivesTheWarningListingNone) {
  EXPECT_FALSE(ReparseModVals(report));
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_EQ(boxes[0].text, "WARNING: No file changes detected.  Files parsed: \r\n  none");
  EXPECT_EQ(boxes[0].caption, "MODVAL WARNING!");
  EXPECT_EQ(boxes[0].flags, 0x30u);
}

TEST_F(ModValTest, SitesTakeTheLiteralsWrittenOnTheirLines) {
  const std::string path = Source("a.cpp",
                                  "int a = M(2);\n"
                                  "float b = M(2.5f), c = M1(-3);\n"
                                  "// M(99) in a comment is no site\n"
                                  "const char* s = M(\"x\\ty\");\n");
  ModValSite a(path.c_str(), 0, 1), b(path.c_str(), 1, 2), c(path.c_str(), 2, 2), s(path.c_str(), 3, 4);
  // The file already says 2, but nothing has been parsed yet, so the caller's own 7 comes back.
  EXPECT_EQ(ModValRead(a, 7), 7);  // the literal until a re-read
  EXPECT_TRUE(ReparseModVals(report)) << (boxes.empty() ? "" : boxes[0].text);
  EXPECT_EQ(a.record.intValue, 2);
  // An integer literal fills the integer field and leaves the real one at zero.
  EXPECT_EQ(a.record.realValue, 0.0);
  EXPECT_EQ(ModValRead(a, 7), 2);
  EXPECT_EQ(b.record.realValue, 2.5);
  EXPECT_FLOAT_EQ(ModValRead(b, 0.0f), 2.5f);
  EXPECT_EQ(c.record.intValue, -3);  // the second site of the line, in sequence order
  // In the source file the tab is a backslash and a t; the parser turns the pair into one
  // character.
  EXPECT_EQ(s.record.textValue, "x\ty");
  EXPECT_STREQ(ModValRead(s, "old"), "x\ty");
  EXPECT_TRUE(boxes.empty());
}

TEST_F(ModValTest, ASecondReadWithoutEditsWarnsYetAppliesTheValues) {
  const std::string path = Source("b.cpp", "x = M(1);\n");
  ModValSite site(path.c_str(), 0, 1);
  EXPECT_TRUE(ReparseModVals(report));
  // Spoiling the record shows that the next call writes the value again although it returns false
  // for want of an edit.
  site.record.intValue = 0;
  EXPECT_FALSE(ReparseModVals(report));
  EXPECT_EQ(site.record.intValue, 1);
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_EQ(boxes[0].text, "WARNING: No file changes detected.  Files parsed: \r\n  " + path);
  Source("b.cpp", "x = M(5);\n", 20);
  EXPECT_TRUE(ReparseModVals(report));
  EXPECT_EQ(site.record.intValue, 5);
}

TEST_F(ModValTest, ProblemsNameTheFileAndLine) {
  struct Case {
    const char* text;
    int siteLine;
    const char* message;
  } cases[] = {
      {"a = M(1);\n/* open\nstill open\n", 1, " on line 3: Error parsing c comment"},
      {"a = M(1);\nb = \"open\n", 1, " on line 2: Error parsing quotes"},
      {"a = M(1);\n// carried \\\n", 1, " on line 2: Error parsing c++ comment"},
      {"a = M(1 + 2);\n", 1, " on line 1.  Parsing Error."},
      {"a = M(\"bad \\q\");\n", 1, " on line 1.  Parsing Error."},
  };
  for (const Case& c : cases) {
    // Each round reuses the same file name, so old sites and messages have to go or the count of
    // one box would not hold.
    ModValClearSites();
    boxes.clear();
    const std::string path = Source("c.cpp", c.text);
    ModValSite site(path.c_str(), 0, c.siteLine);
    EXPECT_FALSE(ReparseModVals(report)) << c.text;
    ASSERT_EQ(boxes.size(), 1u) << c.text;
    EXPECT_EQ(boxes[0].text, "ERROR in " + path + c.message);
    EXPECT_EQ(boxes[0].caption, "MODVAL ERROR");
  }
  ModValClearSites();
  boxes.clear();
  ModValSite gone((temp / "missing.cpp").c_str(), 0, 1);
  EXPECT_FALSE(ReparseModVals(report));
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_EQ(boxes[0].text, "ERROR: Unable to open " + temp / "missing.cpp" + " for reparsing.");
  // A file that cannot be opened has a caption with an exclamation mark; the parse errors above
  // have none.
  EXPECT_EQ(boxes[0].caption, "MODVAL ERROR!");
}

TEST_F(ModValTest, SitesAreOnlyWhereTheMarkerStandsAlone) {
  // Not at the line's start, not after a letter; strings and block comments hide sites.
  const std::string path = Source("d.cpp",
                                  "M(1); XM(2); _M(3)\n"
                                  "\"M(4)\" /* M(5) */ M(6)\n");
  // On the first line M(1) stands at the very start and XM follows a letter, so the first site is
  // M(3): an underscore before the marker does not hide it.
  ModValSite first(path.c_str(), 0, 1), second(path.c_str(), 1, 2);
  EXPECT_TRUE(ReparseModVals(report));
  EXPECT_EQ(first.record.intValue, 3);
  EXPECT_EQ(second.record.intValue, 6);
}

// The parsers get the text behind the opening bracket. A number must be followed directly by the
// closing bracket, so "12 )" fails on its space, while a string ends at its closing quote and
// ignores what follows.
TEST(ModValParsers, Literals) {
  int32_t n = 0;
  EXPECT_TRUE(ModValParseInt("0x1F)", n));
  EXPECT_EQ(n, 31);
  EXPECT_TRUE(ModValParseInt("-12)", n));
  EXPECT_EQ(n, -12);
  EXPECT_TRUE(ModValParseInt("4294967295)", n));  // wraps as the 32-bit value
  EXPECT_EQ(n, -1);
  EXPECT_FALSE(ModValParseInt("12 )", n));
  EXPECT_FALSE(ModValParseInt(")", n));
  EXPECT_FALSE(ModValParseInt("UNKNOWN)", n));
  ModValNamedConstants()["WIDTH"] = 640;
  EXPECT_TRUE(ModValParseInt("WIDTH)", n));
  EXPECT_EQ(n, 640);
  // The table of names is shared by the whole process, so the entry is taken out again for later
  // tests.
  ModValNamedConstants().clear();
  double d = 0;
  EXPECT_TRUE(ModValParseReal("-0.25f)", d));
  EXPECT_EQ(d, -0.25);
  // A point needs a digit beside it: "3." passes and "." does not. Exponents are not accepted.
  EXPECT_TRUE(ModValParseReal("3.)", d));
  EXPECT_EQ(d, 3.0);
  EXPECT_FALSE(ModValParseReal("1e3)", d));
  EXPECT_FALSE(ModValParseReal(".)", d));
  std::string s;
  EXPECT_TRUE(ModValParseString("\"a\\\"b\\\\\\n\" trailing", s));
  EXPECT_EQ(s, "a\"b\\\n");
  EXPECT_FALSE(ModValParseString("\"open", s));
  EXPECT_FALSE(ModValParseString("x\"", s));
}

TEST_F(ModValTest, TheMacroReadsItsLiteralAndRegistersItsSite) {
#ifndef NDEBUG
  // No re-read has happened for this site, so the macro yields the literal it was given.
  // Registration is checked in builds without NDEBUG only.
  EXPECT_EQ(M(42), 42);
  // The result is ignored because it depends on whether the path compiled into the macro can be
  // opened from the current folder.
  ReparseModVals(report);  // reads this file or fails to find it; either box names it
  ASSERT_FALSE(boxes.empty());
  EXPECT_NE(boxes.back().text.find("mod_val_test.cpp"), std::string::npos) << boxes.back().text;
#else
  EXPECT_EQ(M(42), 42);
#endif
}
