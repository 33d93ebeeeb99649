#include <gtest/gtest.h>

#include <string>

#include "core/lumora/app/ConfigFiles.h"
#include "core/lumora/config/Config.h"
#include "core/lumora/config/ConfigKeys.h"
#include "core/support/CoreTestEnv.h"

using zorel::lumora::Config;
using zorel::lumora::ConfigFilePaths;
namespace keys = zorel::lumora::config_keys;

namespace {

std::string golden(const std::string& name) { return coretest::read_file(std::string(GV_TEST_FIXTURES) + "/config/" + name); }

ConfigFilePaths paths_in(const coretest::TempFolder& folder) {
  ConfigFilePaths paths;
  paths.application = folder / "program/config/config.cfg.xml";
  paths.seed_user = folder / "program/config/config_user.cfg.xml";
  paths.user = folder / "product/config/config_user.cfg.xml";
  return paths;
}

}  // namespace

TEST(ConfigFiles, FirstRunWritesBothFilesWithEveryKeyAtItsDefault) {
  coretest::TempFolder folder;
  const ConfigFilePaths paths = paths_in(folder);
  coretest::LogTail log;
  zorel::lumora::load_config_files(paths);
  EXPECT_EQ(coretest::read_file(paths.application), golden("config.cfg.xml"));
  EXPECT_EQ(coretest::read_file(paths.user), golden("config_user.cfg.xml"));
  EXPECT_FALSE(coretest::fs::exists(paths.seed_user));
  const std::string text = log.text();
  EXPECT_NE(text.find("Cannot load application configuration file"), std::string::npos) << text;
  EXPECT_NE(text.find("Cannot load user configuration file"), std::string::npos) << text;

  EXPECT_FLOAT_EQ(keys::dt.get(), 0.032f);
  EXPECT_TRUE(keys::show_load_progress.get());
  EXPECT_TRUE(keys::use_patches.get());
  EXPECT_FALSE(keys::create_path_in_language_xml.get());
  EXPECT_EQ(keys::mouse_hover_time.get(), -1);
  EXPECT_EQ(keys::music_volume.get(), 50);
  EXPECT_TRUE(keys::full_screen.get());
}

TEST(ConfigFiles, ACompleteApplicationFileIsNotRewritten) {
  coretest::TempFolder folder;
  const ConfigFilePaths paths = paths_in(folder);
  coretest::fs::create_directories(coretest::fs::path(paths.application).parent_path());
  std::string edited = golden("config.cfg.xml");
  edited.replace(edited.find("debug_quests=\"false\""), 20, "debug_quests=\"true\" ");
  edited += "<!-- the developer's note -->\r\n";
  coretest::write_file(paths.application, edited);
  zorel::lumora::load_config_files(paths);
  EXPECT_EQ(coretest::read_file(paths.application), edited);
  EXPECT_TRUE(keys::debug_quests.get());
}

TEST(ConfigFiles, TheSeedFillsAMissingUserFileCompletedWithDefaults) {
  coretest::TempFolder folder;
  const ConfigFilePaths paths = paths_in(folder);
  coretest::fs::create_directories(coretest::fs::path(paths.seed_user).parent_path());
  coretest::write_file(paths.seed_user, "<root><options sound_volume=\"30\" full_screen=\"false\"/></root>");
  zorel::lumora::load_config_files(paths);
  EXPECT_EQ(keys::sound_volume.get(), 30);
  EXPECT_FALSE(keys::full_screen.get());
  EXPECT_EQ(keys::music_volume.get(), 50);
  const std::string written = coretest::read_file(paths.user);
  // The seed's keys come first, by name; the missing ones follow in declaration order.
  EXPECT_NE(written.find("    full_screen=\"false\"\r\n    sound_volume=\"30\"\r\n    music_volume=\"50\"\r\n"),
            std::string::npos)
      << written;

  keys::music_volume.set(80);
  ASSERT_TRUE(zorel::lumora::save_user_config(paths));
  Config reread;
  ASSERT_TRUE(reread.load(paths.user));
  EXPECT_EQ(reread.get("options/@music_volume", 0), 80);
}

TEST(ConfigFiles, ATypoInTheApplicationFileDoesNotStopTheStart) {
  coretest::TempFolder folder;
  const ConfigFilePaths paths = paths_in(folder);
  coretest::fs::create_directories(coretest::fs::path(paths.application).parent_path());
  std::string edited = golden("config.cfg.xml");
  edited.replace(edited.find("dt=\"0.0320000015\""), 17, "dt=\"0.02s\"");
  coretest::write_file(paths.application, edited);
  coretest::LogTail log;
  EXPECT_NO_THROW(zorel::lumora::load_config_files(paths));
  EXPECT_FLOAT_EQ(keys::dt.get(), 0.032f);
  EXPECT_NE(log.text().find("app/@dt"), std::string::npos);
}
