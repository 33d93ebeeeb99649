#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <iterator>
#include <string>
#include <vector>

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

namespace {

// The player's options with no value at its default, as a save writes them.
const char kPlayersOptions[] =
    "<?xml version=\"1.0\" encoding=\"windows-1251\"?>\r\n\r\n<root>\r\n  <options\r\n"
    "    music_volume=\"7\"\r\n    sound_volume=\"33\"\r\n    full_screen=\"false\"\r\n"
    "    acceleration=\"false\"\r\n    custom_cursor=\"false\"\r\n    game_warnings=\"false\"\r\n"
    "    show_capacity=\"0\"\r\n    debug_fast_upgrade=\"true\"\r\n  />\r\n</root>\r\n";

struct PlayerKey {
  const char* name;
  const char* kept;
  const char* fallback;  // the default
};
const PlayerKey kPlayerKeys[] = {
    {"music_volume", "7", "50"},          {"sound_volume", "33", "100"},    {"full_screen", "false", "true"},
    {"acceleration", "false", "true"},    {"custom_cursor", "false", "true"}, {"game_warnings", "false", "true"},
    {"show_capacity", "0", "1"},          {"debug_fast_upgrade", "true", "false"},
};

std::string stored_text(const Config& store, const std::string& attribute) {
  auto element = store.elements().find("options");
  if (element == store.elements().end()) return "";
  for (const auto& pair : element->second)
    if (pair.first == attribute) return pair.second.text();
  return "";
}

}  // namespace

// Every prefix of the player's file: an attribute followed by the first character of what
// comes after it was read whole and keeps its value; a cut file is kept as ".bad" byte for
// byte and the player is told once; the file written afterwards holds the kept values.
TEST(ConfigFiles, ACutUserFileKeepsEveryOptionWrittenBeforeTheCut) {
  const std::string whole = kPlayersOptions;
  const size_t header_end = whole.find("?>") + 2;
  const size_t root_at = whole.find("<root>");
  const size_t root_end = whole.find("</root>") + 7;
  for (size_t cut = 0; cut < whole.size(); ++cut) {
    coretest::TempFolder folder;
    const ConfigFilePaths paths = paths_in(folder);
    coretest::fs::create_directories(coretest::fs::path(paths.user).parent_path());
    const std::string prefix = whole.substr(0, cut);
    coretest::write_file(paths.user, prefix);
    Config::user().take_notices();
    zorel::lumora::load_config_files(paths);
    // Whole: nothing, the header alone (white space after it) or the document up to its end.
    const bool damaged = (cut > 0 && cut < header_end) || (cut > root_at && cut < root_end);
    EXPECT_EQ(coretest::fs::exists(paths.user + ".bad"), damaged) << cut;
    if (damaged) {
      EXPECT_EQ(coretest::read_file(paths.user + ".bad"), prefix) << cut;
    }
    EXPECT_EQ(Config::user().take_notices().size(), damaged ? 1u : 0u) << cut;
    Config reread;
    ASSERT_TRUE(reread.load(paths.user)) << cut;
    for (size_t k = 0; k < std::size(kPlayerKeys); ++k) {
      const size_t after = k + 1 < std::size(kPlayerKeys) ? whole.find(std::string(kPlayerKeys[k + 1].name) + "=")
                                                           : whole.find("/>");
      const bool kept = cut > after;
      const char* expected = kept ? kPlayerKeys[k].kept : kPlayerKeys[k].fallback;
      EXPECT_EQ(stored_text(Config::user(), kPlayerKeys[k].name), expected) << cut << " " << kPlayerKeys[k].name;
      EXPECT_EQ(stored_text(reread, kPlayerKeys[k].name), expected) << cut << " " << kPlayerKeys[k].name;
    }
  }
}

// One flipped bit in the element's name ("options" to "optionr") leaves valid XML that holds
// no options: the file is not the player's options any more, so it is kept as ".bad" byte for
// byte, the player is told once, and the options start from their defaults in a file of their
// own, without the foreign element.
TEST(ConfigFiles, AUserFileWithoutTheOptionsElementIsSetAsideAndTold) {
  coretest::TempFolder folder;
  const ConfigFilePaths paths = paths_in(folder);
  coretest::fs::create_directories(coretest::fs::path(paths.user).parent_path());
  std::string flipped = kPlayersOptions;
  flipped[flipped.find("<options") + 7] = 'r';
  coretest::write_file(paths.user, flipped);
  Config::user().take_notices();
  zorel::lumora::load_config_files(paths);
  EXPECT_EQ(coretest::read_file(paths.user + ".bad"), flipped);
  const std::vector<std::string> notices = Config::user().take_notices();
  ASSERT_EQ(notices.size(), 1u);
  EXPECT_NE(notices[0].find("is not an options file"), std::string::npos) << notices[0];
  for (const PlayerKey& key : kPlayerKeys) EXPECT_EQ(stored_text(Config::user(), key.name), key.fallback) << key.name;
  const std::string written = coretest::read_file(paths.user);
  EXPECT_NE(written.find("<options"), std::string::npos) << written;
  EXPECT_EQ(written.find("optionr"), std::string::npos) << written;
}

// Something in the user file's place that cannot be read as a file is the player's: it is
// set aside (a pipe or a folder as it stands, a file with its bytes), never overwritten with
// defaults, and the player is told.
TEST(ConfigFiles, AUserFileThatCannotBeReadIsSetAsideNotOverwritten) {
  struct Case {
    const char* name;
    void (*make)(const std::string& path);
    bool (*kept)(const std::string& aside);
  } cases[] = {
      {"pipe", [](const std::string& p) { ASSERT_EQ(mkfifo(p.c_str(), 0600), 0); },
       [](const std::string& a) {
         struct stat st;
         return stat(a.c_str(), &st) == 0 && S_ISFIFO(st.st_mode);
       }},
      {"folder",
       [](const std::string& p) {
         coretest::fs::create_directory(p);
         coretest::write_file(p + "/inside", "x");
       },
       [](const std::string& a) { return coretest::read_file(a + "/inside") == "x"; }},
      {"no permission",
       [](const std::string& p) {
         coretest::write_file(p, kPlayersOptions);
         chmod(p.c_str(), 0);
       },
       [](const std::string& a) {
         chmod(a.c_str(), 0600);
         return coretest::read_file(a) == kPlayersOptions;
       }},
  };
  for (const Case& c : cases) {
    if (std::string(c.name) == "no permission" && geteuid() == 0) continue;  // root reads it
    coretest::TempFolder folder;
    const ConfigFilePaths paths = paths_in(folder);
    coretest::fs::create_directories(coretest::fs::path(paths.user).parent_path());
    c.make(paths.user);
    Config::user().take_notices();
    coretest::LogTail log;
    zorel::lumora::load_config_files(paths);
    EXPECT_TRUE(c.kept(paths.user + ".bad")) << c.name;
    EXPECT_EQ(coretest::read_file(paths.user), golden("config_user.cfg.xml")) << c.name;
    const std::vector<std::string> notices = Config::user().take_notices();
    ASSERT_EQ(notices.size(), 1u) << c.name;
    EXPECT_NE(notices[0].find(paths.user + ".bad"), std::string::npos) << notices[0];
    EXPECT_NE(log.text().find("cannot be read"), std::string::npos) << c.name << log.text();
  }
}
