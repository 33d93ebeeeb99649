#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <random>
#include <string>

#include "engine/app/AppDataPath.h"
#include "engine/base/Ratio.h"
#include "engine/app/SystemInfo.h"

namespace {

namespace fs = std::filesystem;

// Points the user's data folder at a fresh temporary folder for one test.
class AppDataPathTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The path is kept for the process: each test starts from none.
    Nimb::ResetAppDataPath();
    Save("HOME", savedHome_);
    Save("XDG_DATA_HOME", savedDataHome_);
    std::random_device random;
    root_ = fs::temp_directory_path() /
            ("appdata-test-" + std::to_string(random()) + "-" + std::to_string(random()));
    fs::create_directories(root_);
    dataHome_ = (root_ / "share").string();
    setenv("XDG_DATA_HOME", dataHome_.c_str(), 1);
    setenv("HOME", root_.string().c_str(), 1);
  }
  void TearDown() override {
    Nimb::ResetAppDataPath();
    std::error_code ec;
    fs::remove_all(root_, ec);
    Restore("HOME", savedHome_);
    Restore("XDG_DATA_HOME", savedDataHome_);
  }

  static void Save(const char* name, std::unique_ptr<std::string>& into) {
    const char* value = std::getenv(name);
    if (value) into = std::make_unique<std::string>(value);
  }
  static void Restore(const char* name, const std::unique_ptr<std::string>& from) {
    if (from) {
      setenv(name, from->c_str(), 1);
    } else {
      unsetenv(name);
    }
  }

  fs::path root_;
  std::string dataHome_;
  std::unique_ptr<std::string> savedHome_, savedDataHome_;
};

// The path is cached for the rest of the run, so its whole life is one test.
TEST_F(AppDataPathTest, BuiltOnceBothPartsAreKnown) {
  // No application object yet: empty, and nothing is made.
  Nimb::SetAppDataFolderName("\\Zorel57\\GreenValeGrand\\");
  EXPECT_EQ(Nimb::GetAppDataPath(), "");
  EXPECT_FALSE(fs::exists(dataHome_));

  // No user folder can be found (a home of "/" is nobody's; without HOME the password
  // database would name one): empty, and a later call tries again.
  Nimb::SetAppDataApplicationPresent(true);
  unsetenv("XDG_DATA_HOME");
  setenv("HOME", "/", 1);
  EXPECT_EQ(Nimb::GetAppDataPath(), "");
  setenv("XDG_DATA_HOME", dataHome_.c_str(), 1);

  // No sub-folder yet: empty and not cached, though the user's folder is made.
  Nimb::SetAppDataFolderName("");
  EXPECT_EQ(Nimb::GetAppDataPath(), "");
  EXPECT_TRUE(fs::is_directory(dataHome_));

  // The game names its sub-folder as its start-up does; the shell storing its own full
  // folder (as Init does) leaves the game's alone.
  Nimb::SetAppDataFolder("\\Zorel57\\GreenValeGrand\\");
  Nimb::SetCommonAppDataFolder("/var/shell/Company/Product/");
  EXPECT_EQ(Nimb::GetAppDataFolder(), "/var/shell/Company/Product/");
  // The user's folder followed directly by the game's sub-folder, backslashes as "/".
  const std::string expected = dataHome_ + "/Zorel57/GreenValeGrand/";
  EXPECT_EQ(Nimb::GetAppDataPath(), expected);
  Nimb::SetCommonAppDataFolder("");

  // Cached: neither a new name nor a new data folder changes it.
  Nimb::SetAppDataFolderName("/Other/");
  setenv("XDG_DATA_HOME", (root_ / "elsewhere").string().c_str(), 1);
  EXPECT_EQ(Nimb::GetAppDataPath(), expected);
  Nimb::SetAppDataApplicationPresent(false);
  EXPECT_EQ(Nimb::GetAppDataPath(), expected);
}

TEST(RatioTest, ReducesWithTruncatingRemainders) {
  struct Case {
    int32_t a, b, num, den;
  };
  const Case cases[] = {
      {1024, 768, 4, 3}, {800, 600, 4, 3},  {1920, 1080, 16, 9}, {5, 0, 1, 0},
      {0, 7, 0, 1},      {-4, 6, -2, 3},    {4, -6, -2, 3},      {-4, -6, 2, 3},
      {7, 7, 1, 1},      {13, 17, 13, 17},  {1366, 768, 683, 384}, {1, 1, 1, 1},
  };
  for (const Case& c : cases) {
    const Nimb::Ratio r(c.a, c.b);
    EXPECT_EQ(r.mNumerator, c.num) << c.a << " : " << c.b;
    EXPECT_EQ(r.mDenominator, c.den) << c.a << " : " << c.b;
  }
}

TEST(RatioTest, DefaultIsOneToOneAndSetReplaces) {
  Nimb::Ratio r;
  EXPECT_EQ(r, Nimb::Ratio(1, 1));
  r.Set(640, 480);
  EXPECT_EQ(r, Nimb::Ratio(4, 3));
  EXPECT_NE(r, Nimb::Ratio(16, 9));
}

TEST(RatioTest, ExtremeValuesDoNotFault) {
  const Nimb::Ratio zero(0, 0);
  EXPECT_EQ(zero.mNumerator, 0);
  EXPECT_EQ(zero.mDenominator, 0);
  const Nimb::Ratio r(INT32_MIN, 2);
  EXPECT_EQ(r.mNumerator, INT32_MIN / 2);
  EXPECT_EQ(r.mDenominator, 1);
  const Nimb::Ratio m(INT32_MIN, -1);  // the reduction divides by -1
  EXPECT_EQ(m.mDenominator, 1);
}

}  // namespace
