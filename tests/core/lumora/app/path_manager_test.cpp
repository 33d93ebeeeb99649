/*
 * Checks how data paths are built from the data root and the skin language, and how user files are
 * placed under the product folder. These settings outlive a test, so each test calls reset_paths
 * before it asks for a path and puts back what it changed. The postfix has to be set before the
 * first call of product_path, which fixes the result.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "core/lumora/app/PathManager.h"
#include "core/lumora/skins/DataPath.h"
#include "core/lumora/skins/SkinSetup.h"
#include "core/support/CoreTestEnv.h"

namespace lumora = zorel::lumora;

TEST(PathManager, MakeDataPathPutsTheLanguageAfterDataAndLowersTheRest) {
  lumora::reset_paths();
  lumora::set_data_root("");
  lumora::set_skin_language("en");
  EXPECT_EQ(lumora::make_data_path("Data/Sounds/A.wav"), "data/en/sounds/a.wav");
  EXPECT_EQ(lumora::make_data_path("data/images/logo.png"), "data/en/images/logo.png");
  // No "data" in the path: left as it is.
  EXPECT_EQ(lumora::make_data_path("xml/resource.xml"), "xml/resource.xml");
  lumora::set_data_root("local/");
  EXPECT_EQ(lumora::data_root(), "local");
  // The language is still "en" here, yet it is not inserted: a data root replaces "data" and the
  // language folder together.
  EXPECT_EQ(lumora::make_data_path("data/Fonts/f.txt"), "local/fonts/f.txt");
  lumora::set_data_root("");
  lumora::set_skin_language("");
}

TEST(PathManager, ProductPathEndsWithOneSlashAndIsMadeOnce) {
  lumora::reset_paths();
  lumora::set_path_postfix("Zorel57/Green Vale/");
  const std::string product = lumora::product_path();
  ASSERT_FALSE(product.empty());
  EXPECT_EQ(product, lumora::user_path() + "Zorel57/Green Vale/");
  EXPECT_TRUE(coretest::fs::is_directory(product));
  // A postfix set after the first call has no effect until reset_paths.
  lumora::set_path_postfix("Other");
  EXPECT_EQ(lumora::product_path(), product);
  EXPECT_EQ(lumora::user_file_path("config/x.xml"), product + "config/x.xml");
  lumora::reset_paths();
  // No postfix is set after the reset, so there is no product folder and user files fall back to
  // the program's own folder.
  lumora::init_paths();
  EXPECT_TRUE(lumora::product_path().empty());
  EXPECT_EQ(lumora::user_file_path("x"), lumora::process_path() + "x");
  lumora::reset_paths();
}

TEST(PathManager, WithoutAnyUserFolderNothingOfTheUsersIsPlacedAtTheRootOrBesideTheProgram) {
  // The runtime's tests run with XDG_DATA_HOME set; a home of "/" stands for a user who has
  // no home at all (HOME "/" is nobody's folder, whatever the password database says).
  const std::string data = std::getenv("XDG_DATA_HOME");
  // Copied into a string because the pointer from getenv may not survive the changes below.
  const std::string home = std::getenv("HOME");
  unsetenv("XDG_DATA_HOME");
  setenv("HOME", "/", 1);
  lumora::reset_paths();
  lumora::set_path_postfix("Zorel57/Green Vale/");
  EXPECT_EQ(lumora::user_path(), "");
  EXPECT_EQ(lumora::product_path(), "");
  // Here a postfix is set but no user folder exists, so the answer is empty instead of the
  // fallback to the program's folder.
  EXPECT_EQ(lumora::user_file_path("config/config_user.cfg.xml"), "");
  EXPECT_FALSE(coretest::fs::exists("/Zorel57"));
  // The environment is restored before the last reset, so later tests work out their paths from
  // the real values.
  setenv("XDG_DATA_HOME", data.c_str(), 1);
  setenv("HOME", home.c_str(), 1);
  lumora::reset_paths();
}
