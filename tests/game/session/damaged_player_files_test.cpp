// Every file the game reads from the player's folders, damaged in turn (cut short at several
// lengths, overwritten with random bytes, emptied, or a folder standing in its place), then the
// road a returning player takes: the profile list, the last player's automatic log-in, the
// profile, Play with its continue choice, the score table, and the save at the end of the run.
// Nothing may crash, the damaged bytes are set aside or left where they were (never replaced by
// an empty file), and every good save the damage did not touch is still there and loads.
#include <gtest/gtest.h>

#include <random>

#include "core/lumora/app/ConfigFiles.h"
#include "core/lumora/config/Config.h"
#include "core/lumora/config/ConfigKeys.h"
#include "core/lumora/skins/SkinSetup.h"
#include "game/session/GameRoot.h"
#include "game/session/GameSession.h"
#include "game/session/HighScores.h"
#include "game/state/SaveFiles.h"
#include "game/state/SavedClasses.h"
#include "game/session/SavedGames.h"
#include "game/session/SessionScreens.h"
#include "game/session/User.h"
#include "game/session/UserList.h"
#include "tests/game/session/GameFileKit.h"
#include "tests/game/session/ProfilesKit.h"
#include "tests/game/session/RecordingScreensKit.h"
#include "tests/game/support/GameWorkFolder.h"

using namespace zorel::green_vale;
using sessiontest::read_file;
using sessiontest::write_file;
namespace fs = std::filesystem;

namespace {

using sessiontest::RecordingScreens;

// What the road came to.
struct RoadEnd {
  std::string user;        // who got logged in
  int continued_day = -1;  // the day of the continued game; -1: none was continued
  bool flag_kept = false;  // the profile still holds the flag set before the damage
};

constexpr int saved_day = 4;     // the autosave's day
constexpr int slot_day = 2;      // the day kept in save slot 1
constexpr char score_key[] = "adventure_casual";

struct DamagedPlayerFilesTest : sessiontest::ProfilesTest {
  farmtest::CommonTree tree{sessiontest::game_properties};
  sessiontest::SavingServices services;
  fs::path saves;
  std::map<fs::path, std::string> good;  // every file of the player's folders, by path

  void SetUp() override {
    ProfilesTest::SetUp();
    register_saved_classes();
    zorel::lumora::set_skin_language("en");
    HighScores::reset();
    fs::create_directories("xml/en");
    fs::copy_file(fs::path(GV_SOURCE_DIR) / "data/xml/en/default_scores_en.xml", "xml/en/default_scores_en.xml",
                  fs::copy_options::overwrite_existing);
    saves = profiles / "0" / "saved_games" / "adventure";
    make_good_folders();
  }
  void TearDown() override {
    HighScores::reset();
    ProfilesTest::TearDown();
  }

  // Ann has played four days, kept day 2 in slot 1 and played last; Bob has only a profile.
  void make_good_folders() {
    RecordingScreens screens;
    {
      GameSession session(nullptr, screens);
      session.set_user(session.get_user_list().create_user("Ann"));
      ASSERT_TRUE(session.get_user_list().save_user(*session.get_user_list().create_user("Bob")));
      session.play("adventure");
      ASSERT_TRUE(screens.difficulty);
      screens.difficulty();
      for (int day = 0; day < slot_day; ++day) session.get_game()->next_day();
      ASSERT_TRUE(session.get_saved_games()->save_slot(1));
      for (int day = slot_day; day < saved_day; ++day) session.get_game()->next_day();
      session.get_user()->set_flag("kept");
      session.get_user_list().set_last_user("Ann");
      session.save_on_exit();
    }
    HighScores::reset();
    take_save_notices();
    for (const auto& entry : fs::recursive_directory_iterator(Nimb::GetAppDataPath()))
      if (entry.is_regular_file()) good[entry.path()] = read_file(entry.path());
  }

  void restore_good_folders() {
    std::error_code ec;
    fs::remove_all(Nimb::GetAppDataPath(), ec);
    for (const auto& file : good) write_file(file.first, file.second);
    HighScores::reset();
    take_save_notices();
  }

  // The road of a returning player, as the main menu's automatic log-in, Play and the
  // continue choice take it; the run ends well and saves.
  static RoadEnd start_and_continue() {
    RoadEnd end;
    RecordingScreens screens;
    GameSession session(nullptr, screens);
    UserList& users = session.get_user_list();
    const std::set<std::string>& names = users.get_users();
    if (names.empty()) {
      // The list is gone: the player makes a profile again.
      session.set_user(users.create_user("Ann"));
    } else {
      // One profile logs in by itself; of several, the last player's; if that is not in the
      // list the player picks the first one.
      std::string name = names.size() == 1 ? *names.begin() : users.get_last_user();
      if (names.count(name) == 0) name = *names.begin();
      users.set_last_user(name);
      session.set_user(users.load_user(name));
    }
    if (!session.has_user()) return end;
    end.user = session.get_user()->get_name();
    end.flag_kept = session.get_user()->has_flag("kept");
    HighScores::get_table(score_key);
    session.play("adventure");
    if (screens.choice) screens.choice(1);
    if (screens.difficulty) screens.difficulty();
    if (Game* game = session.get_game()) end.continued_day = screens.choice ? game->get_day() : -1;
    session.save_on_exit();
    return end;
  }
};

struct Damage {
  const char* name;
  std::function<void(const fs::path&, const std::string&)> apply;
};

void cut_to(const fs::path& path, const std::string& bytes, std::size_t size) {
  write_file(path, bytes.substr(0, std::min(size, bytes.size())));
}

const std::vector<Damage>& damages() {
  static const std::vector<Damage> list = {
      {"empty", [](const fs::path& p, const std::string&) { write_file(p, ""); }},
      {"one byte", [](const fs::path& p, const std::string& b) { cut_to(p, b, 1); }},
      {"header only", [](const fs::path& p, const std::string& b) { cut_to(p, b, 22); }},
      {"half", [](const fs::path& p, const std::string& b) { cut_to(p, b, b.size() / 2); }},
      {"one byte short", [](const fs::path& p, const std::string& b) { cut_to(p, b, b.size() - 1); }},
      {"random bytes",
       [](const fs::path& p, const std::string& b) {
         std::mt19937 random(62);
         std::string noise(b.size(), '\0');
         for (char& c : noise) c = static_cast<char>(random());
         write_file(p, noise);
       }},
      {"a folder",
       [](const fs::path& p, const std::string&) {
         fs::remove(p);
         fs::create_directories(p / "inside");
       }},
  };
  return list;
}

// The damaged thing is still on the disk, at its own path or set aside beside it.
bool damage_kept(const fs::path& path, bool was_folder, const std::string& damaged) {
  for (const char* suffix : {"", ".bad", ".bad2"}) {
    const fs::path candidate = path.string() + suffix;
    if (was_folder ? fs::is_directory(candidate / "inside")
                   : fs::is_regular_file(candidate) && read_file(candidate) == damaged)
      return true;
  }
  return false;
}

}  // namespace

TEST_F(DamagedPlayerFilesTest, TheUndamagedRoadContinuesAnnsGame) {
  const RoadEnd end = start_and_continue();
  EXPECT_EQ(end.user, "Ann");
  EXPECT_TRUE(end.flag_kept);
  EXPECT_EQ(end.continued_day, saved_day);
}

TEST_F(DamagedPlayerFilesTest, EachFileDamagedInTurnCrashesNothingAndLosesNoGoodSave) {
  const fs::path autosave = saves / "autosave.game";
  const fs::path slot = saves / "slot_1.game";
  const fs::path ann_profile = profiles / "0" / "user.dat";
  const fs::path user_list = profiles / "users.id";
  // The road reads every one of them: a file added to the folders is a file to damage here.
  const std::set<fs::path> expected = {user_list,   profiles / "last_logged_user.dat", ann_profile,
                                       profiles / "1" / "user.dat", autosave,        slot,
                                       saves / "slots.dat", profiles / (std::string(score_key) + ".hs")};
  std::set<fs::path> written;
  for (const auto& file : good) written.insert(file.first);
  ASSERT_EQ(written, expected);

  for (const auto& target : good) {
    for (const Damage& damage : damages()) {
      const fs::path& path = target.first;
      SCOPED_TRACE(path.string() + ": " + damage.name);
      restore_good_folders();
      damage.apply(path, target.second);
      const bool folder = fs::is_directory(path);
      const std::string damaged = folder ? std::string() : read_file(path);

      RoadEnd end;
      ASSERT_NO_THROW(end = start_and_continue());
      // The damaged bytes (or folder) are never lost: set aside beside the file or left alone.
      EXPECT_TRUE(damage_kept(path, folder, damaged));

      // Somebody is logged in and plays on.
      EXPECT_FALSE(end.user.empty());
      if (path == autosave) {
        // The autosave alone was damaged: nothing is continued and slot 1 still loads.
        EXPECT_EQ(end.continued_day, -1);
        SavedGames store((profiles / "0").string());
        ASSERT_TRUE(store.load_slot("adventure", 1));
        EXPECT_EQ(store.get_game()->get_day(), slot_day);
        continue;
      }
      // The autosave and the slot were not damaged: whatever else was, they are on the disk
      // as they were, or were continued and written again with the same day.
      if (path != slot) {
        EXPECT_TRUE(read_file(slot) == good[slot]);
      }
      if (end.continued_day == -1) {
        EXPECT_TRUE(read_file(autosave) == good[autosave]);
      } else {
        EXPECT_EQ(end.continued_day, saved_day);
      }
      // Only the profile list, Ann's profile and the last player's name decide who plays and
      // what the profile holds.
      if (path != user_list && path != ann_profile && path != profiles / "last_logged_user.dat") {
        EXPECT_EQ(end.user, "Ann");
        EXPECT_TRUE(end.flag_kept);
        EXPECT_EQ(end.continued_day, saved_day);
      }
    }
  }
}

// The settings store (the options the player chose), damaged in each way, then the program's
// start step over its configuration files: the damage is set aside or left alone, the options
// read as stored or at their defaults, and the application file beside the program is left
// as it was.
TEST_F(DamagedPlayerFilesTest, TheSettingsStoreDamagedInEachWayStartsOnDefaultsAndKeepsTheDamage) {
  namespace lumora = zorel::lumora;
  namespace keys = zorel::lumora::config_keys;
  const fs::path folder = fs::path(Nimb::GetAppDataPath()) / "settings";
  lumora::ConfigFilePaths paths;
  paths.application = (folder / "program" / "config.cfg.xml").string();
  paths.seed_user = (folder / "program" / "config_user.cfg.xml").string();
  paths.user = (folder / "user" / "config_user.cfg.xml").string();
  write_file(paths.application, read_file(fs::path(GV_SOURCE_DIR) / "game/config/config.cfg.xml"));
  lumora::load_config_files(paths);
  const std::string application = read_file(paths.application);
  lumora::Config::user().set("options/@music_volume", 25);
  ASSERT_TRUE(lumora::save_user_config(paths));
  const std::string good_settings = read_file(paths.user);

  for (const Damage& damage : damages()) {
    SCOPED_TRACE(damage.name);
    std::error_code ec;
    fs::remove_all(folder / "user", ec);
    write_file(paths.user, good_settings);
    damage.apply(paths.user, good_settings);
    const bool was_folder = fs::is_directory(paths.user);
    const std::string damaged = was_folder ? std::string("folder") : read_file(paths.user);
    ASSERT_NO_THROW(lumora::load_config_files(paths));
    const int volume = keys::music_volume.get();
    EXPECT_TRUE(volume == 25 || volume == 50) << volume;
    // A cut that still reads whole (only the last line end lost) is read and written again
    // whole; an empty file holds nothing to keep. Anything else stays on the disk.
    const bool read_whole = volume == 25 && !was_folder;
    if (!read_whole && !damaged.empty()) {
      EXPECT_TRUE(damage_kept(paths.user, was_folder, damaged));
    }
    EXPECT_TRUE(read_file(paths.application) == application);
  }
}
