/*
 * Checks how the user, product, process and data paths are built from process-wide settings: the
 * postfix, the data root, the skin language and XDG_DATA_HOME. The fixture points the user path at
 * its own temporary folder and clears the settings before and after each test, since a value left
 * behind would change the paths the next test gets. Each test then sets what it needs and compares
 * results as whole strings, so a missing or doubled separator shows.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

#include "core/lumora/app/PathManager.h"
#include "core/lumora/skins/DataPath.h"
#include "core/lumora/skins/SkinSetup.h"
#include "core/support/CoreTestEnv.h"

namespace fs = std::filesystem;
using namespace zorel::lumora;

namespace {

class PathsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    reset_paths();
    set_data_root("");
    set_skin_language("en");
    setenv("XDG_DATA_HOME", home.path.c_str(), 1);
  }
  void TearDown() override {
    reset_paths();
    set_data_root("");
    set_skin_language("");
    // The variable goes to the shared test root here, because the folder it named until now
    // belongs to this fixture and ends with it.
    setenv("XDG_DATA_HOME", (coretest::Environment::root() / "data").c_str(), 1);
  }
  coretest::TempFolder home;
};

TEST_F(PathsTest, ProductFolderEndsWithOneSeparatorAndIsMade) {
  // A postfix with or without its last slash must give the same product path, so that a file name
  // can be appended directly.
  for (const char* postfix : {"Zorel57/Green Vale", "Zorel57/Green Vale/"}) {
    reset_paths();
    set_path_postfix(postfix);
    EXPECT_EQ(user_path(), home.path.string() + "/");
    EXPECT_EQ(product_path(), home.path.string() + "/Zorel57/Green Vale/") << postfix;
    // Nothing in the test makes this folder, so it is there only if the path calls above made it.
    EXPECT_TRUE(fs::is_directory(home.path / "Zorel57" / "Green Vale"));
    EXPECT_EQ(user_file_path("config/a.xml"), product_path() + "config/a.xml");
  }
}

TEST_F(PathsTest, ProcessPathIsTheProgramsFolder) {
  init_paths();
  const fs::path program = fs::read_symlink("/proc/self/exe");
  EXPECT_EQ(process_path(), program.parent_path().string() + "/");
}

TEST_F(PathsTest, LogsTheFourPaths) {
  coretest::LogTail tail;
  set_path_postfix("Zorel57/Green Vale");
  zorel::default_log().flush();
  const std::string text = tail.text();
  EXPECT_NE(text.find("[LumoraWrapper.PathManager]"), std::string::npos);
  for (const std::string& line : {std::string("Postfix: Zorel57/Green Vale"), "Process path: " + process_path(),
                                   "System's user path: " + user_path(), "System's product path: " + product_path()})
    EXPECT_NE(text.find(line), std::string::npos) << line;
}

// Text before the first "data" is dropped, the language folder goes in right after it and the rest
// is lowercased, while backslashes stay: "DATA\Fonts\Big" gives "data/en\fonts\big".
TEST_F(PathsTest, DataPathTable) {
  struct Case {
    const char* path;
    const char* expected;
  } cases[] = {
      {"data/images/logo.png", "data/en/images/logo.png"},
      {"Data/Sounds/A.wav", "data/en/sounds/a.wav"},
      {"DATA\\Fonts\\Big", "data/en\\fonts\\big"},
      {"data", "data/en"},
      {"./data/x.png", "data/en/x.png"},
      {"images/metadata/a.png", "data/en/a.png"},  // the first "data" counts, even inside a name
      // Without "data" the path is not a data path: it comes back as it was.
      {"images/logo.png", "images/logo.png"},
      {"", ""},
      {"dat/a.png", "dat/a.png"},
  };
  init_paths();
  ASSERT_EQ(process_path().find("data"), std::string::npos) << "the table assumes no data in the program's folder";
  for (const Case& c : cases) EXPECT_EQ(make_data_path(c.path), c.expected) << c.path;
}

// A root given by the caller stands in for the whole "data/en" part and loses its last slash or
// backslash. An empty root brings the language folder back.
TEST_F(PathsTest, DataRootReplacesTheLanguageFolder) {
  set_data_root("/mods/green/");
  EXPECT_EQ(data_root(), "/mods/green");
  EXPECT_EQ(make_data_path("data/Images/Logo.png"), "/mods/green/images/logo.png");
  set_data_root("C:\\mods\\");
  EXPECT_EQ(data_root(), "C:\\mods");
  set_data_root("");
  set_skin_language("de");
  EXPECT_EQ(make_data_path("data/a"), "data/de/a");
}

}  // namespace
