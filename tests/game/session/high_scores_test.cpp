// High scores: ranking by days then money, the ten-row cut, the file, the default rows of
// the language and a damaged file set aside before the defaults replace it.
#include <gtest/gtest.h>

#include <stdexcept>

#include "core/lumora/skins/SkinSetup.h"
#include "game/session/HighScores.h"
#include "game/state/SaveFiles.h"
#include "tests/game/session/ProfilesKit.h"

using namespace zorel::green_vale;
using sessiontest::read_file;
using sessiontest::write_file;
using streamtest::Bytes;
namespace fs = std::filesystem;

namespace {

// Checks how a ScoreTable ranks and reads its rows, and how HighScores serves a table by key. The
// ranking tests insert rows straight into a table and look at the index that insert returns. The
// file tests build a file byte by byte, put it in the profiles folder and ask get_table for its
// key. HighScores holds its tables between calls, so a test resets it before it expects a changed
// file to be read.
ScoreEntry row(const std::string& name, int days, int money, bool replace = false) {
  ScoreEntry e;
  e.name = name;
  e.days = days;
  e.money = money;
  e.replace = replace;
  return e;
}

std::vector<std::string> names(const ScoreTable& table) {
  std::vector<std::string> out;
  for (int i = 0; i < table.size(); ++i) out.push_back(table.entry(i).name);
  return out;
}

// The layout of one row in a score file. It serves both ways: to build files that are read, and to
// match the bytes that HighScores writes.
Bytes score_row(const std::string& name, uint32_t days, uint32_t money, uint8_t replace = 0) {
  return Bytes().word(0).str(name).word(days).word(money).byte(replace);
}

struct HighScoresTest : sessiontest::ProfilesTest {
  void SetUp() override {
    ProfilesTest::SetUp();
    HighScores::reset();
    zorel::lumora::set_skin_language("en");
    fs::create_directories("xml/en");
    // The copy goes to a path relative to the current folder. Without overwrite_existing,
    // copy_file would throw if a file were already there.
    fs::copy_file(fs::path(GV_SOURCE_DIR) / "data/xml/en/default_scores_en.xml", "xml/en/default_scores_en.xml",
                  fs::copy_options::overwrite_existing);
  }
  void TearDown() override {
    HighScores::reset();
    ProfilesTest::TearDown();
  }
};

}  // namespace

TEST_F(HighScoresTest, FewerDaysRankFirstAndMoreMoneyBreaksATie) {
  const std::vector<ScoreEntry> rows = {row("A", 30, 500), row("B", 30, 800), row("C", 25, 100)};
  // The same rows in three orders of insertion must give one ranking: C leads on 25 days although
  // it has the least money, and B's 800 beats A's 500 at 30 days each.
  for (const auto& order : std::vector<std::vector<int>>{{0, 1, 2}, {2, 1, 0}, {1, 2, 0}}) {
    ScoreTable table;
    for (int i : order) table.insert(rows[i]);
    EXPECT_EQ(names(table), (std::vector<std::string>{"C", "B", "A"}));
    // Equal in days and money to B: below it.
    EXPECT_EQ(table.insert(row("D", 30, 800)), 2);
  }
}

TEST_F(HighScoresTest, TenRowsAtMostAndAReplaceableRowMakesWayForItsName) {
  ScoreTable table;
  // Days run from 10 to 19, so each row is worse than those before it and lands at the end, at
  // index i.
  for (int i = 0; i < 10; ++i) EXPECT_EQ(table.insert(row("p" + std::to_string(i), 10 + i, 0)), i);
  EXPECT_EQ(table.size(), 10);
  EXPECT_EQ(table.insert(row("worse", 99, 0)), -1);  // one past the table
  EXPECT_EQ(table.size(), 10);
  // p9 also has 19 days but no money, so one coin takes its place and p9 drops out.
  EXPECT_EQ(table.insert(row("tenth", 19, 1)), 9);  // better than the tenth by money
  EXPECT_EQ(table.entry(9).name, "tenth");
  // A new first row pushes the others down by one: "tenth" falls off and p8, with 18 days, becomes
  // the last.
  EXPECT_EQ(table.insert(row("best", 1, 0)), 0);
  EXPECT_EQ(table.entry(9).name, "p8");

  ScoreTable replace;
  replace.insert(row("Ann", 50, 0, true));
  replace.insert(row("Bob", 40, 0));
  // Ann's replaceable row goes even though its 50 days beat the new 60. Had it stayed, the new row
  // would come third, at index 2.
  EXPECT_EQ(replace.insert(row("Ann", 60, 0)), 1);
  EXPECT_EQ(names(replace), (std::vector<std::string>{"Bob", "Ann"}));
  EXPECT_THROW(replace.entry(2), std::out_of_range);
  EXPECT_THROW(replace.entry(-1), std::out_of_range);
}

TEST_F(HighScoresTest, ATableWithoutAFileStartsFromTheLanguagesDefaultRowsAndWritesThem) {
  ScoreTable& table = HighScores::get_table("adventure_casual");
  ASSERT_EQ(table.size(), 10);
  EXPECT_EQ(table.entry(0).name, "Clover");
  EXPECT_EQ(table.entry(0).days, 30);
  EXPECT_EQ(table.entry(9).name, "Basil");
  EXPECT_EQ(table.entry(9).money, 600);
  EXPECT_EQ(HighScores::get_table("adventure_hardcore").entry(4).days, 54);
  // No save was asked for: get_table itself has written the default rows.
  const std::string file = read_file(profiles / "adventure_casual.hs");
  // The last zero word is the start of the second row, so the first row must end exactly after its
  // replace byte.
  const std::string start = Bytes().header().word(10).text(score_row("Clover", 30, 1600).data).word(0).data;
  EXPECT_EQ(file.substr(0, start.size()), start);
}

TEST_F(HighScoresTest, ATableOfAFileKeepsItsRowsAndAnUnknownKeyIsEmpty) {
  write_file(profiles / "adventure_casual.hs",
             Bytes().header().word(2).text(score_row("Ann", 3, 10).data).text(score_row("Bob", 4, 5, 1).data).data);
  ScoreTable& table = HighScores::get_table("adventure_casual");
  ASSERT_EQ(table.size(), 2);
  EXPECT_TRUE(table.entry(1).replace);
  // This key has no default rows, and asking for it creates no file. The empty table is still
  // held, so save_all writes it with a count of 0.
  ScoreTable& none = HighScores::get_table("nothing_here");
  EXPECT_EQ(none.size(), 0);
  EXPECT_FALSE(fs::exists(profiles / "nothing_here.hs"));
  HighScores::save_all();  // the session's save at the end of the run
  EXPECT_EQ(read_file(profiles / "nothing_here.hs"), Bytes().header().word(0).data);
  // The -2 marker before the real count.
  HighScores::reset();
  // 0xFFFFFFFE is -2 as a signed word, so the next word, 1, is the row count.
  write_file(profiles / "adventure_casual.hs", Bytes().header().word(0xFFFFFFFEu).word(1).text(score_row("Cy", 1, 1).data).data);
  EXPECT_EQ(names(HighScores::get_table("adventure_casual")), std::vector<std::string>{"Cy"});
}

// Every prefix of a score file falls back to the defaults, and the cut file is kept aside.
TEST_F(HighScoresTest, EveryPrefixOfAScoreFileIsSetAsideAndTheDefaultsServe) {
  const std::string whole =
      Bytes().header().word(2).text(score_row("Ann", 3, 10).data).text(score_row("Bob", 4, 5).data).data;
  for (std::size_t n = 0; n < whole.size(); ++n) {
    // A cut inside Bob's row comes after Ann's is complete, yet the table must stay empty: rows
    // read before the damage are not kept.
    ScoreTable table;
    EXPECT_EQ(read_object_bytes(whole.substr(0, n), [&](zorel::io::IStream& in) { table.read(in); }),
              ReadOutcome::damaged)
        << n;
    EXPECT_EQ(table.size(), 0) << n;
  }
  for (std::size_t n : {std::size_t{3}, std::size_t{24}, whole.size() - 1}) {
    SCOPED_TRACE(n);
    HighScores::reset();
    std::error_code ec;
    // Clears the copy set aside in the round before, so that the comparison below sees this
    // round's bytes.
    fs::remove(profiles / "adventure_casual.hs.bad", ec);
    write_file(profiles / "adventure_casual.hs", whole.substr(0, n));
    EXPECT_EQ(HighScores::get_table("adventure_casual").entry(0).name, "Clover");
    EXPECT_EQ(read_file(profiles / "adventure_casual.hs.bad"), whole.substr(0, n));
    EXPECT_FALSE(take_save_notices().empty());
  }
}

TEST_F(HighScoresTest, TheRowCountIsBoundedByTheBytesLeft) {
  const std::string rows = score_row("Ann", 3, 10).data + score_row("Bob", 4, 5).data;
  struct Case {
    uint32_t count;
    int size;
  };
  // The file holds two rows. A count of 1 reads the first and ignores the rest; 3 is one past the
  // bytes. 0xFFFFFFFD is -3, negative but not the -2 marker, so it too gives the ten defaults.
  for (const Case& c : {Case{2, 2}, Case{1, 1}, Case{3, 10}, Case{0x7FFFFFFF, 10}, Case{0xFFFFFFFD, 10}}) {
    SCOPED_TRACE(c.count);
    HighScores::reset();
    write_file(profiles / "adventure_casual.hs", Bytes().header().word(c.count).text(rows).data);
    EXPECT_EQ(HighScores::get_table("adventure_casual").size(), c.size);  // 10: the defaults
  }
}
