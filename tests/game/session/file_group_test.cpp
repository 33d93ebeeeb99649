// Files written as one group (the profile and the autosave): a stop at any step of the write
// leaves either every file as it was or, once the group is finished at the next start, every
// file new; never one new and the other old.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "game/state/SaveFileGroup.h"
#include "game/state/SaveFiles.h"
#include "platform/FileWrite.h"
#include "tests/game/session/ProfilesKit.h"

namespace gv = zorel::green_vale;
namespace fs = std::filesystem;

namespace {

struct FileGroup : sessiontest::ProfilesTest {
  fs::path folder, first, second, journal;
  void SetUp() override {
    ProfilesTest::SetUp();
    folder = profiles / "7";
    first = folder / "user.dat";
    second = folder / "saved_games" / "adventure" / "autosave.game";
    journal = folder / "progress.journal";
    ASSERT_TRUE(write("old", "old"));
  }
  static std::function<void(zorel::io::OStream&)> text(const std::string& value) {
    return [value](zorel::io::OStream& out) { zorel::io::write_string(out, value); };
  }
  std::vector<gv::GroupFile> group(const std::string& a, const std::string& b) {
    return {gv::GroupFile{first.string(), text(a)}, gv::GroupFile{second.string(), text(b)}};
  }
  bool write(const std::string& a, const std::string& b) { return gv::write_file_group(journal.string(), group(a, b)); }
  static std::string read(const fs::path& path) {
    std::string value = "(none)";
    gv::read_object_file(path.string(), [&value](zorel::io::IStream& in) { in.read_string(value); });
    return value;
  }
  std::vector<std::string> both() { return {read(first), read(second)}; }
  static bool temp_left(const fs::path& path) { return fs::exists(platform::TempPathFor(path.string())); }
};

TEST_F(FileGroup, AWholeWriteReplacesBothAndLeavesNothingBehind) {
  ASSERT_TRUE(write("new", "new"));
  EXPECT_EQ(both(), (std::vector<std::string>{"new", "new"}));
  EXPECT_FALSE(fs::exists(journal));
  EXPECT_FALSE(temp_left(first));
  EXPECT_FALSE(temp_left(second));
}

// Stopped once the group is staged (its journal written): the files are still the old ones,
// and the next start finishes the group, both new.
TEST_F(FileGroup, AStopAfterTheJournalIsFinishedAtTheNextStart) {
  ASSERT_TRUE(gv::stage_file_group(journal.string(), group("new", "new")));
  EXPECT_EQ(both(), (std::vector<std::string>{"old", "old"}));
  EXPECT_TRUE(fs::exists(journal));
  EXPECT_TRUE(gv::finish_file_group(journal.string()));
  EXPECT_EQ(both(), (std::vector<std::string>{"new", "new"}));
  EXPECT_FALSE(fs::exists(journal));
  EXPECT_TRUE(gv::finish_file_group(journal.string()));  // nothing left to do
  EXPECT_EQ(both(), (std::vector<std::string>{"new", "new"}));
}

// Stopped between the two renames: the first file is new, the second not yet; the next start
// puts the second in place too.
TEST_F(FileGroup, AStopBetweenTheRenamesIsFinishedAtTheNextStart) {
  ASSERT_TRUE(gv::stage_file_group(journal.string(), group("new", "new")));
  ASSERT_TRUE(platform::PutTempInPlace(platform::TempPathFor(first.string()), first.string()));
  EXPECT_EQ(both(), (std::vector<std::string>{"new", "old"}));
  EXPECT_TRUE(gv::finish_file_group(journal.string()));
  EXPECT_EQ(both(), (std::vector<std::string>{"new", "new"}));
  EXPECT_FALSE(fs::exists(journal));
}

// Stopped before the journal: a temporary file written then is never put in place, and the
// next group writes over it.
TEST_F(FileGroup, AStopBeforeTheJournalKeepsBothOld) {
  const std::string staged = gv::object_file_bytes(text("new"));
  ASSERT_TRUE(platform::WriteTempFile(first.string(), staged.data(), staged.size()));
  EXPECT_TRUE(gv::finish_file_group(journal.string()));
  EXPECT_EQ(both(), (std::vector<std::string>{"old", "old"}));
  ASSERT_TRUE(write("newer", "newer"));
  EXPECT_EQ(both(), (std::vector<std::string>{"newer", "newer"}));
}

// Decided before its files reached the disk, a group whose temporary file is not what the
// journal says (the machine stopped before the disk had it whole) is dropped at the next
// start: both files stay old, and nothing of the group is left.
TEST_F(FileGroup, AStagedFileThatDidNotReachTheDiskWholeKeepsBothOld) {
  struct Case {
    const char* name;
    bool second_file;
    std::function<std::string(const std::string&)> reached;
  };
  const std::vector<Case> cases = {
      {"empty", false, [](const std::string&) { return std::string(); }},
      {"cut short", true, [](const std::string& b) { return b.substr(0, b.size() - 1); }},
      {"zeros in place", true, [](const std::string& b) { return std::string(b.size(), '\0'); }},
      {"one byte changed", false,
       [](std::string b) {
         b.back() ^= 1;
         return b;
       }},
      {"one byte longer", true, [](const std::string& b) { return b + "x"; }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ASSERT_TRUE(gv::stage_file_group(journal.string(), group("new", "new")));
    const std::string temp = platform::TempPathFor((c.second_file ? second : first).string());
    sessiontest::write_file(temp, c.reached(sessiontest::read_file(temp)));
    EXPECT_TRUE(gv::finish_file_group(journal.string()));
    EXPECT_EQ(both(), (std::vector<std::string>{"old", "old"}));
    EXPECT_FALSE(fs::exists(journal));
    EXPECT_FALSE(temp_left(first));
    EXPECT_FALSE(temp_left(second));
  }
}

// A journal of the first version names its files alone (they were on the disk before it):
// it is still finished. One of a newer version is left as it is, with its files.
TEST_F(FileGroup, AJournalOfTheFirstVersionIsFinishedAndANewerOneLeftAlone) {
  for (const int32_t version : {0, 2}) {
    SCOPED_TRACE(version);
    ASSERT_TRUE(write("old", "old"));
    for (const fs::path& file : {first, second}) {
      const std::string staged = gv::object_file_bytes(text("new"));
      ASSERT_TRUE(platform::WriteTempFile(file.string(), staged.data(), staged.size()));
    }
    ASSERT_TRUE(gv::write_object_file(journal.string(), [this, version](zorel::io::OStream& out) {
      zorel::io::write_int32(out, version);
      zorel::io::write_int32(out, 2);
      zorel::io::write_string(out, first.string());
      zorel::io::write_string(out, second.string());
    }));
    const bool newer = version > 1;
    EXPECT_EQ(gv::finish_file_group(journal.string()), !newer);
    const std::string expected = newer ? "old" : "new";
    EXPECT_EQ(both(), (std::vector<std::string>{expected, expected}));
    EXPECT_EQ(fs::exists(journal), newer);
    EXPECT_EQ(temp_left(second), newer);
  }
}

// A body that throws or a file that cannot be written leaves both files old, with no
// temporary file and no journal.
TEST_F(FileGroup, AFailedWriteKeepsBothOld) {
  std::vector<gv::GroupFile> failing = group("new", "new");
  failing[1].body = [](zorel::io::OStream&) { throw std::runtime_error("no room"); };
  EXPECT_FALSE(gv::write_file_group(journal.string(), failing));
  EXPECT_EQ(both(), (std::vector<std::string>{"old", "old"}));
  EXPECT_FALSE(fs::exists(journal));
  EXPECT_FALSE(temp_left(first));

  // The second file's place is taken by a folder: its temporary file cannot be made there.
  fs::remove(second);
  fs::create_directories(platform::TempPathFor(second.string()));
  EXPECT_FALSE(write("new", "new"));
  EXPECT_EQ(read(first), "old");
  EXPECT_FALSE(fs::exists(journal));
  EXPECT_FALSE(temp_left(first));
}

}  // namespace
