// User profiles: the list file, the last user, "user.dat" of every version, deleting that
// reaches nothing outside the profile's own folder, and damaged files set aside, never lost.
#include <gtest/gtest.h>

#include <chrono>

#include "game/state/SaveFiles.h"
#include "game/session/UserList.h"
#include "tests/game/session/ProfilesKit.h"

using namespace zorel::green_vale;
using sessiontest::ProfilesTest;
using sessiontest::read_file;
using sessiontest::write_file;
using streamtest::Bytes;
namespace fs = std::filesystem;

namespace {

Bytes users_id(int32_t next, const std::vector<std::pair<std::string, std::string>>& entries) {
  Bytes b;
  b.header().word(static_cast<uint32_t>(next)).word(static_cast<uint32_t>(entries.size()));
  for (const auto& e : entries) b.str(e.first).str(e.second);
  return b;
}

std::size_t medal_kinds() {
  MedalList all;
  add_missing_medals(all);
  return all.size();
}

}  // namespace

TEST_F(ProfilesTest, TheFirstProfileGetsFolderZeroAndTheListFileSaysSo) {
  UserList users;
  std::shared_ptr<User> user = users.create_user("Ann");
  EXPECT_EQ(user->get_folder(), "0");
  EXPECT_EQ(user->get_medals().size(), medal_kinds());
  EXPECT_EQ(read_file(profiles / "users.id"), users_id(1, {{"Ann", "0"}}).data);
}

TEST_F(ProfilesTest, DeletingTheFirstOfThreeMovesTheLastIntoItsPlace) {
  UserList users;
  users.create_user("Cid");
  users.create_user("Bea");
  users.create_user("Abe");
  users.delete_user("Cid");
  EXPECT_EQ(read_file(profiles / "users.id"), users_id(3, {{"Abe", "2"}, {"Bea", "1"}}).data);
  EXPECT_EQ(users.get_users(), (std::set<std::string>{"Abe", "Bea"}));
  UserList again;
  EXPECT_EQ(again.get_users(), (std::set<std::string>{"Abe", "Bea"}));
}

TEST_F(ProfilesTest, CreateDeleteCreateNeverReusesAFolderNumber) {
  UserList users;
  std::shared_ptr<User> first = users.create_user("Ann");
  users.save_user(*first);
  EXPECT_TRUE(fs::exists(profiles / "0" / "user.dat"));
  users.delete_user("Ann");
  EXPECT_FALSE(fs::exists(profiles / "0"));
  EXPECT_EQ(users.create_user("Ann")->get_folder(), "1");
}

TEST_F(ProfilesTest, AFolderLeftOnDiskIsNeverTakenByANewProfile) {
  write_file(profiles / "0" / "saved_games" / "adventure" / "autosave.game", "old game");
  UserList users;  // no users.id: the list was lost
  EXPECT_EQ(users.create_user("Ann")->get_folder(), "1");
  EXPECT_EQ(read_file(profiles / "0" / "saved_games" / "adventure" / "autosave.game"), "old game");
}

TEST_F(ProfilesTest, AProfileRoundTripsItsFlagsModesAndMedals) {
  UserList users;
  std::shared_ptr<User> user = users.create_user("Ann");
  user->set_flag("can_buy_water");
  user->add_played_mode("adventure");
  find_medal(user->get_medals(), "game_win")->increase_level();
  ASSERT_TRUE(users.save_user(*user));
  std::shared_ptr<User> loaded = UserList().load_user("Ann");
  ASSERT_TRUE(loaded);
  EXPECT_EQ(loaded->get_folder(), "0");
  EXPECT_EQ(loaded->flags(), user->flags());
  EXPECT_EQ(loaded->played_modes(), user->played_modes());
  ASSERT_EQ(loaded->get_medals().size(), medal_kinds());
  EXPECT_EQ(find_medal(loaded->get_medals(), "game_win")->get_level(), 1u);
}

TEST_F(ProfilesTest, OlderProfileVersionsLoadWithAMedalOfEveryKind) {
  write_file(profiles / "users.id", users_id(8, {{"Old", "7"}}).data);
  // Version 0: the flags only; version 1: flags and played modes.
  write_file(profiles / "7" / "user.dat", Bytes().header().word(1).word(2).str("a").str("b").word(1).str("adventure").data);
  std::shared_ptr<User> user = UserList().load_user("Old");
  ASSERT_TRUE(user);
  EXPECT_EQ(user->flags(), (std::set<std::string>{"a", "b"}));
  EXPECT_EQ(user->played_modes(), (std::set<std::string>{"adventure"}));
  EXPECT_EQ(user->get_medals().size(), medal_kinds());
  for (const auto& medal : user->get_medals()) EXPECT_EQ(medal->get_level(), 0u);

  write_file(profiles / "7" / "user.dat", Bytes().header().word(0).word(1).str("x").data);
  user = UserList().load_user("Old");
  ASSERT_TRUE(user);
  EXPECT_EQ(user->flags(), (std::set<std::string>{"x"}));
  EXPECT_TRUE(user->played_modes().empty());
}

TEST_F(ProfilesTest, ANameOfOtherLetterCaseIsNoProfile) {
  UserList users;
  users.create_user("Ann");
  EXPECT_EQ(users.load_user("ann"), nullptr);
}

TEST_F(ProfilesTest, AMissingProfileFileGivesAFreshProfileInTheSameFolderAndKeepsTheSaves) {
  write_file(profiles / "users.id", users_id(4, {{"Ann", "3"}}).data);
  write_file(profiles / "3" / "saved_games" / "adventure" / "autosave.game", "the game");
  UserList users;
  std::shared_ptr<User> user = users.load_user("Ann");
  ASSERT_TRUE(user);
  EXPECT_EQ(user->get_folder(), "3");
  EXPECT_TRUE(user->flags().empty());
  EXPECT_EQ(user->get_medals().size(), medal_kinds());
  EXPECT_EQ(users.get_users(), std::set<std::string>{"Ann"});
  EXPECT_EQ(read_file(profiles / "3" / "saved_games" / "adventure" / "autosave.game"), "the game");
  EXPECT_TRUE(fs::exists(profiles / "3" / "user.dat"));
}

TEST_F(ProfilesTest, ANewerProfileIsLeftAsItIsAndNotLoaded) {
  write_file(profiles / "users.id", users_id(4, {{"Ann", "3"}}).data);
  const std::string newer = Bytes().header().word(3).word(0).word(0).data;
  write_file(profiles / "3" / "user.dat", newer);
  EXPECT_EQ(UserList().load_user("Ann"), nullptr);
  EXPECT_EQ(read_file(profiles / "3" / "user.dat"), newer);
  EXPECT_EQ(take_save_notices().size(), 1u);
}

// Every prefix of a valid profile file fails cleanly; on the disk a cut file gives a fresh
// profile in the same folder, the damaged file is set aside whole and the saves stay.
TEST_F(ProfilesTest, EveryPrefixOfAProfileFileFailsAndOnDiskIsSetAsideWithTheSavesKept) {
  UserList users;
  std::shared_ptr<User> user = users.create_user("Ann");
  user->set_flag("seen");
  user->add_played_mode("adventure");
  ASSERT_TRUE(users.save_user(*user));
  const fs::path file = profiles / "0" / "user.dat";
  const std::string whole = read_file(file);
  for (std::size_t n = 0; n < whole.size(); ++n) {
    User partial("Ann", "0");
    ASSERT_EQ(read_object_bytes(whole.substr(0, n), [&](zorel::io::IStream& in) { partial.load(in); }),
              ReadOutcome::damaged)
        << n;
  }
  User full("Ann", "0");
  ASSERT_EQ(read_object_bytes(whole, [&](zorel::io::IStream& in) { full.load(in); }), ReadOutcome::read);
  EXPECT_TRUE(full.has_flag("seen"));

  write_file(profiles / "0" / "saved_games" / "adventure" / "slot_1.game", "slot");
  // In the header, in the flags, in the medals, one byte short.
  for (std::size_t n : {std::size_t{5}, std::size_t{30}, whole.size() / 2, whole.size() - 1}) {
    SCOPED_TRACE(n);
    write_file(file, whole.substr(0, n));
    std::error_code ec;
    fs::remove(profiles / "0" / "user.dat.bad", ec);
    std::shared_ptr<User> loaded = users.load_user("Ann");
    ASSERT_TRUE(loaded);
    EXPECT_EQ(loaded->get_folder(), "0");
    EXPECT_FALSE(loaded->has_flag("seen"));
    EXPECT_EQ(read_file(profiles / "0" / "user.dat.bad"), whole.substr(0, n));
    EXPECT_EQ(read_file(profiles / "0" / "saved_games" / "adventure" / "slot_1.game"), "slot");
    EXPECT_FALSE(take_save_notices().empty());
  }
}

TEST_F(ProfilesTest, EveryPrefixOfTheListKeepsTheEntriesReadWholeAndSetsTheFileAside) {
  const std::string whole = users_id(3, {{"Ann", "0"}, {"Bob", "1"}, {"Cy", "2"}}).data;
  for (std::size_t n = 0; n < whole.size(); ++n) {
    SCOPED_TRACE(n);
    std::error_code ec;
    fs::remove(profiles / "users.id.bad", ec);
    write_file(profiles / "users.id", whole.substr(0, n));
    UserList users;
    EXPECT_LE(users.entries().size(), 2u);
    for (std::size_t i = 0; i < users.entries().size(); ++i)
      EXPECT_EQ(users.entries()[i].folder, std::to_string(i));
    EXPECT_FALSE(fs::exists(profiles / "users.id"));
    EXPECT_EQ(read_file(profiles / "users.id.bad"), whole.substr(0, n));
  }
}

// A damaged list loses no gardener: the profile folders holding a readable "user.dat" that it
// no longer names are listed again (the last logged-in user's name goes to the profile written
// last, the others are named by their folder), the list is written, the player is told, and
// a new gardener takes no folder that is on the disk.
TEST_F(ProfilesTest, ADamagedListIsMadeAgainFromTheProfileFolders) {
  {
    UserList users;
    for (const char* name : {"Ann", "Bob", "Cy"}) users.save_user(*users.create_user(name));
  }
  write_file(profiles / "2" / "user.dat", "not a profile");           // Cy's: unreadable
  fs::create_directories(profiles / "3" / "saved_games");              // no profile file
  write_file(profiles / "x7" / "user.dat", read_file(profiles / "0" / "user.dat"));  // no number
  const std::string whole = users_id(3, {{"Ann", "0"}, {"Bob", "1"}, {"Cy", "2"}}).data;
  const std::size_t bob_at = whole.find("Bob") - 4;
  struct Case {
    const char* name;
    std::string list;
    const char* newest;  // the folder whose profile was written last
    std::vector<std::pair<std::string, std::string>> listed;
  } cases[] = {
      {"cut in Bob's entry", whole.substr(0, bob_at + 5), "1", {{"Ann", "0"}, {"Bob", "1"}}},
      {"cut in Ann's entry", whole.substr(0, whole.find("Ann") + 1), "1", {{"Gardener 0", "0"}, {"Bob", "1"}}},
      {"random bytes", "\x13\x99garbage", "0", {{"Bob", "0"}, {"Gardener 1", "1"}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::error_code ec;
    fs::remove(profiles / "users.id.bad", ec);
    UserList().set_last_user("Bob");
    write_file(profiles / "users.id", c.list);
    const auto now = fs::file_time_type::clock::now();
    for (const char* folder : {"0", "1"})
      fs::last_write_time(profiles / folder / "user.dat", now - std::chrono::hours(std::string(folder) == c.newest ? 1 : 2));
    take_save_notices();
    UserList users;
    std::vector<std::pair<std::string, std::string>> listed;
    for (const UserListEntry& e : users.entries()) listed.emplace_back(e.name, e.folder);
    EXPECT_EQ(listed, c.listed);
    EXPECT_EQ(read_file(profiles / "users.id.bad"), c.list);
    // Told: the damaged file set aside, then the list made again.
    const std::vector<std::string> notices = take_save_notices();
    ASSERT_EQ(notices.size(), 2u);
    EXPECT_NE(notices[1].find("made again"), std::string::npos) << notices[1];
    // The list is on the disk again and reads without a word.
    UserList again;
    EXPECT_EQ(again.entries().size(), c.listed.size());
    EXPECT_TRUE(take_save_notices().empty());
    EXPECT_NE(users.load_user(c.listed[1].first), nullptr);
    EXPECT_EQ(users.create_user("Dee")->get_folder(), "4");
    fs::remove(profiles / "4", ec);
  }
}

// A list deleted while the profile folders stay is made again from them the same way, and the
// player is told; a first start, with no folders, makes none and says nothing.
TEST_F(ProfilesTest, AMissingListIsMadeAgainFromTheProfileFolders) {
  take_save_notices();
  EXPECT_TRUE(UserList().entries().empty());
  EXPECT_TRUE(take_save_notices().empty());
  {
    UserList users;
    for (const char* name : {"Ann", "Bob"}) users.save_user(*users.create_user(name));
    users.set_last_user("Bob");
  }
  const auto now = fs::file_time_type::clock::now();
  fs::last_write_time(profiles / "0" / "user.dat", now - std::chrono::hours(2));
  fs::last_write_time(profiles / "1" / "user.dat", now - std::chrono::hours(1));
  fs::remove(profiles / "users.id");
  take_save_notices();
  UserList users;
  std::vector<std::pair<std::string, std::string>> listed;
  for (const UserListEntry& e : users.entries()) listed.emplace_back(e.name, e.folder);
  const std::vector<std::pair<std::string, std::string>> expected{{"Gardener 0", "0"}, {"Bob", "1"}};
  EXPECT_EQ(listed, expected);
  EXPECT_FALSE(fs::exists(profiles / "users.id.bad"));
  const std::vector<std::string> notices = take_save_notices();
  ASSERT_EQ(notices.size(), 1u);
  EXPECT_NE(notices[0].find("was missing and has been made again"), std::string::npos) << notices[0];
  EXPECT_TRUE(fs::exists(profiles / "users.id"));
  EXPECT_EQ(users.create_user("Dee")->get_folder(), "2");
}

TEST_F(ProfilesTest, TheEntryCountIsBoundedByTheBytesOfTheFile) {
  const std::string entries = Bytes().str("Ann").str("0").str("Bob").str("1").data;
  struct Case {
    uint32_t count;
    std::size_t listed;
    bool damaged;
  };
  // At the two entries the file holds, one short and one past; a count far past them reads
  // the two that are there (nothing is reserved for it) and the file is set aside.
  for (const Case& c : {Case{2, 2, false}, Case{1, 1, false}, Case{3, 2, true}, Case{0x7FFFFFFF, 2, true}}) {
    SCOPED_TRACE(c.count);
    std::error_code ec;
    fs::remove(profiles / "users.id.bad", ec);
    write_file(profiles / "users.id", Bytes().header().word(2).word(c.count).text(entries).data);
    UserList users;
    EXPECT_EQ(users.entries().size(), c.listed);
    EXPECT_EQ(fs::exists(profiles / "users.id.bad"), c.damaged);
  }
}

TEST_F(ProfilesTest, AFolderNameIsADecimalNumberOfAtMostNineDigits) {
  EXPECT_TRUE(UserList::is_valid_folder("12345678"));
  EXPECT_TRUE(UserList::is_valid_folder("123456789"));
  EXPECT_FALSE(UserList::is_valid_folder("1234567890"));
  for (const char* bad : {"", ".", "..", "../0", "0/..", "/tmp", "1a", " 1", "-1"}) EXPECT_FALSE(UserList::is_valid_folder(bad)) << bad;
}

// A list naming "", "..", a path or a link deletes nothing outside that user's own folder.
TEST_F(ProfilesTest, DeletingReachesNothingOutsideTheProfilesOwnFolder) {
  const fs::path outside = sessiontest::data_home() / "outside";
  write_file(outside / "precious.txt", "keep me");
  write_file(profiles / "9" / "user.dat", "other user");
  fs::create_directory_symlink(outside, profiles / "5");
  write_file(profiles / "users.id",
             users_id(10, {{"Empty", ""}, {"Up", ".."}, {"Path", "../../outside"}, {"Abs", outside.string()},
                           {"Link", "5"}, {"Other", "9"}})
                 .data);
  UserList users;
  EXPECT_EQ(users.get_users(), (std::set<std::string>{"Link", "Other"}));
  for (const char* name : {"Empty", "Up", "Path", "Abs", "Link"}) users.delete_user(name);
  EXPECT_EQ(read_file(outside / "precious.txt"), "keep me");
  EXPECT_FALSE(fs::exists(fs::symlink_status(profiles / "5")));
  EXPECT_EQ(read_file(profiles / "9" / "user.dat"), "other user");
  EXPECT_EQ(users.get_users(), std::set<std::string>{"Other"});
  fs::remove_all(outside);
}

TEST_F(ProfilesTest, TheLastUserIsRememberedAndADamagedFileGivesNoName) {
  UserList users;
  EXPECT_EQ(users.get_last_user(), "");
  users.set_last_user("Ann");
  EXPECT_EQ(read_file(profiles / "last_logged_user.dat"), Bytes().header().str("Ann").data);
  EXPECT_EQ(UserList().get_last_user(), "Ann");
  const std::string whole = read_file(profiles / "last_logged_user.dat");
  write_file(profiles / "last_logged_user.dat", whole.substr(0, whole.size() - 1));
  EXPECT_EQ(users.get_last_user(), "");
  EXPECT_TRUE(fs::exists(profiles / "last_logged_user.dat.bad"));
}

// Writing the last name over a damaged file that nobody read (one gardener logs in without
// asking for it) sets the damaged file aside first.
TEST_F(ProfilesTest, TheLastUserIsNeverWrittenOverADamagedFileUnread) {
  UserList users;
  users.set_last_user("Ann");
  const std::string whole = read_file(profiles / "last_logged_user.dat");
  for (std::size_t cut = 1; cut < whole.size(); ++cut) {
    SCOPED_TRACE(cut);
    std::error_code ec;
    fs::remove(profiles / "last_logged_user.dat.bad", ec);
    write_file(profiles / "last_logged_user.dat", whole.substr(0, cut));
    take_save_notices();
    users.set_last_user("Bob");
    EXPECT_EQ(read_file(profiles / "last_logged_user.dat.bad"), whole.substr(0, cut));
    EXPECT_EQ(take_save_notices().size(), 1u);
    EXPECT_EQ(users.get_last_user(), "Bob");
  }
  // A whole file is replaced without a word.
  users.set_last_user("Cy");
  EXPECT_TRUE(take_save_notices().empty());
  EXPECT_EQ(users.get_last_user(), "Cy");
}

TEST_F(ProfilesTest, AProfileThatCannotBeWrittenKeepsThePreviousFile) {
  UserList users;
  std::shared_ptr<User> user = users.create_user("Ann");
  ASSERT_TRUE(users.save_user(*user));
  const std::string before = read_file(profiles / "0" / "user.dat");
  fs::permissions(profiles / "0", fs::perms::owner_read | fs::perms::owner_exec);
  if (std::ofstream(profiles / "0" / "probe")) {
    fs::remove(profiles / "0" / "probe");
    fs::permissions(profiles / "0", fs::perms::owner_all);
    GTEST_SKIP() << "folder permissions do not bind this user";
  }
  user->set_flag("new");
  EXPECT_FALSE(users.save_user(*user));
  fs::permissions(profiles / "0", fs::perms::owner_all);
  EXPECT_EQ(read_file(profiles / "0" / "user.dat"), before);
  EXPECT_EQ(ProfilesTest::names_in(profiles / "0"), std::set<std::string>{"user.dat"});
}
