// The game file: the bytes of a small game worked out by hand from the layout, the files of
// older versions, a newer version refused, every prefix failing cleanly, and the round trip
// of a game in progress with several farms.
#include <gtest/gtest.h>

#include "game/state/DifficultParams.h"
#include "game/session/GameRoot.h"
#include "game/state/GameHolder.h"
#include "game/state/SaveFiles.h"
#include "game/state/SavedClasses.h"
#include "tests/game/session/GameFileKit.h"
#include "tests/game/support/GameWorkFolder.h"

using namespace zorel::green_vale;
using sessiontest::SavingServices;
using streamtest::Bytes;

namespace {

// A namespace-scope object, built before any test runs, so the kit's item class has its factory by
// the time the round trip test reads farm items back.
zorel::Factory<sessiontest::SavedKitItem> saved_kit_item_factory(sessiontest::saved_kit_item_class);

// Each test builds its game in a local pointer, so the game goes away before the property tree and
// the services held here. SetUp registers the saved classes before any bytes are read or written.
struct GameFileTest : ::testing::Test {
  farmtest::CommonTree tree{sessiontest::game_properties};
  SavingServices services;
  void SetUp() override { register_saved_classes(); }

  std::string saved(const GameRoot& game) {
    return object_file_bytes([&](zorel::io::OStream& out) { GameRoot::save(out, game); });
  }
  // Reads into a newly made game and hands it to the caller whatever the outcome, so after a
  // failed read the pointer holds a partly filled game and only the outcome is meaningful.
  ReadOutcome load(const std::string& bytes, std::unique_ptr<GameRoot>& game) {
    game = std::make_unique<GameRoot>();
    return read_object_bytes(bytes, [&](zorel::io::IStream& in) { GameRoot::load(in, *game); });
  }
};

// The game holder, first object of the file: identity 2, its count block 3.
Bytes holder() {
  // The closing pair word(4), word(0) is the size of the count block and then its value.
  // ACountRecordOfAnySizeButFourFails finds that pair behind the text "long" and overwrites the 4.
  return Bytes()
      .record(2)
      .new_name("class zorel::green_vale::GameHolder")
      .word(4)
      .word(0)
      .record(3)
      .new_name("long")
      .word(4)
      .word(0);
}

// Takes 4 bytes for the leading word, 4 plus the name's length for the string, and one byte per
// flag: 20 bytes for "location_2". The farm count offset further down relies on this size.
Bytes location(const std::string& name, bool on_farm, bool in_town) {
  return Bytes().word(0).str(name).byte(on_farm).byte(in_town);
}

// A farm record of the test services, with an empty inventory.
Bytes farm(const std::string& name, uint32_t day_starts) { return Bytes().word(0).str(name).word(day_starts).word(0).word(0); }
Bytes town(const std::string& name) { return Bytes().word(0).str(name).byte(1); }

// The fields of a small game, version by version.
struct SmallGame {
  // The newest version is the default. A larger number here would only change the version word,
  // since no field depends on more than 7.
  int version = 8;
  // The order of these lines is the file layout itself. A test such as version > 4 means that the
  // field first appears in version 5, so a new field needs its own condition or the older files
  // built here change too.
  Bytes bytes() const {
    Bytes b;
    b.header().word(static_cast<uint32_t>(version)).text(holder().data).str("adventure");
    // The location is written exactly once: ahead of the farms from version 5 on, behind the towns
    // before that.
    if (version > 4) b.text(location("location_2", true, false).data);
    b.word(2).text(farm("location_1", 3).data).text(farm("location_2", 1).data);
    b.word(1).text(town("location_1").data);
    if (version < 5) b.text(location("location_2", true, false).data);
    b.word(0).word(0);                           // global inventory: version, no groups
    b.record(0).record(0);                       // no weapon
    b.word(120);                                 // gold
    if (version > 0) b.word(300);                // earned gold
    b.word(7).word(55).word(2).word(1);          // day, experience, level, skill points
    b.word(1).str("location_1");                 // enabled towns
    b.word(2).str("location_1").str("location_2");  // enabled farms
    b.word(1).str("seed").word(2);               // task items left
    b.word(0);                                   // spare names
    b.word(0).word(0).word(0).word(0);           // skills
    b.word(0).word(0).word(0);                   // skill events
    // Marks stand in name order, the order of the set the game keeps them in; the comparison of
    // saved bytes depends on it. Versions up to 2 carry the difficulty only as this mark, later
    // ones also as a number below.
    b.word(2).str(version > 2 ? "hardcore" : "casual").str("win");  // marks
    b.word(1).word(0).word(0).byte(1);           // tutorials
    b.byte(1);                                   // intro shown
    if (version > 1) b.word(1).str("seed").word(5);
    if (version > 2) b.word(1);                  // hardcore
    if (version > 3) b.word(1).str("game_win");  // gained medals
    b.byte(0);                                   // no helper
    if (version > 5) b.word(0);                  // quest information
    if (version > 6) b.word(4).word(9);          // crystals, earned crystals
    if (version > 7) b.str("g1");
    return b;
  }
};

}  // namespace

// Loading and saving are checked against the same hand-made bytes, so a mistake made alike in both
// directions still shows, which a round trip alone would miss.
TEST_F(GameFileTest, ASmallGameLoadsFromItsHandWrittenBytesAndSavesTheSameBytes) {
  const std::string bytes = SmallGame().bytes().data;
  std::unique_ptr<GameRoot> game;
  ASSERT_EQ(load(bytes, game), ReadOutcome::read);
  EXPECT_EQ(game->get_mode(), "adventure");
  EXPECT_EQ(game->get_current_location().name, "location_2");
  EXPECT_TRUE(game->get_current_location().on_farm);
  EXPECT_EQ(game->farms().size(), 2u);
  // The 3 comes from the day_starts word of the first farm record.
  EXPECT_EQ(services.farm("location_1")->day_starts, 3);
  EXPECT_EQ(game->get_day(), 7);
  EXPECT_EQ(game->get_experience(), 55);
  EXPECT_EQ(game->get_level(), 2);
  EXPECT_EQ(game->get_skill_points(), 1);
  EXPECT_EQ(game->get_difficulty(), 1u);
  EXPECT_EQ(game->get_task_items_left("seed"), 2);
  EXPECT_EQ(game->get_task_items_total("seed"), 5);
  EXPECT_EQ(game->marks(), (std::set<std::string>{"hardcore", "win"}));
  EXPECT_TRUE(game->is_intro_shown());
  EXPECT_EQ(game->get_quest_info_group(), "g1");
  ASSERT_TRUE(game->get_game_holder());
  EXPECT_EQ(game->get_game_holder()->get_game(), game.get());
  EXPECT_EQ(game->pop_gained_medal(), "game_win");
  // The check above took the medal out of the queue. It has to go back before saving, or the file
  // would be written without it and differ from the input.
  game->add_gained_medal("game_win");
  EXPECT_EQ(saved(*game), bytes);
}

// Version 0 has none of the later fields, 2 has earned gold and item totals, and 4 adds the
// difficulty number and the medals but still has the location in its old place.
TEST_F(GameFileTest, OlderVersionsLoadWithWhatTheyLackAtItsDefault) {
  for (int version : {0, 2, 4}) {
    SCOPED_TRACE(version);
    SmallGame small;
    small.version = version;
    std::unique_ptr<GameRoot> game;
    ASSERT_EQ(load(small.bytes().data, game), ReadOutcome::read);
    // The old location record is read and dropped.
    EXPECT_EQ(game->get_current_location().name, "");
    EXPECT_EQ(game->get_day(), 7);
    EXPECT_EQ(game->has_gained_medals(), version > 3);
    EXPECT_EQ(game->get_quest_info_group(), "");
    // Money is read in the currency of the location, so the test moves to "location_5" to see the
    // crystals, which files before version 7 don't hold, and back to "" to see the gold.
    game->set_location("location_5");
    EXPECT_EQ(game->get_money(), 0);  // crystals
    game->set_location("");
    EXPECT_EQ(game->get_money(), 120);
    if (version == 0) {
      EXPECT_EQ(game->get_earned_money(), 120);  // earned gold follows gold
      EXPECT_EQ(game->get_task_items_total("seed"), 0);
    } else {
      EXPECT_EQ(game->get_earned_money(), 300);
      EXPECT_EQ(game->get_task_items_total("seed"), 5);
    }
    EXPECT_EQ(game->get_difficulty(), version > 2 ? 1u : 0u);
    EXPECT_TRUE(game->has_mark(version > 2 ? "hardcore" : "casual"));
    EXPECT_TRUE(game->has_mark("win"));
  }
}

// Version 7 differs from 8 only by the missing string at the end, so this pair checks the last
// condition of the layout from both sides.
TEST_F(GameFileTest, VersionsAtTheNewestLoadAndOnePastIsRefusedUnread) {
  for (int version : {7, 8}) {
    SmallGame small;
    small.version = version;
    std::unique_ptr<GameRoot> game;
    EXPECT_EQ(load(small.bytes().data, game), ReadOutcome::read) << version;
  }
  struct Case {
    uint32_t version;
    ReadOutcome outcome;
  };
  // The version is a signed number: 0x7FFFFFFF is the largest one and counts as newer, while
  // 0xFFFFFFFF is -1 and counts as damaged.
  for (const Case& c : {Case{9, ReadOutcome::newer}, Case{0x7FFFFFFF, ReadOutcome::newer},
                        Case{0xFFFFFFFF, ReadOutcome::damaged}}) {
    SCOPED_TRACE(c.version);
    std::string bytes = SmallGame().bytes().data;
    // The version word follows the 21 bytes of the header. Only it changes; the rest stays a valid
    // version 8 body, so the outcome comes from the version alone.
    bytes.replace(21, 4, Bytes().word(c.version).data);
    std::unique_ptr<GameRoot> game;
    EXPECT_EQ(load(bytes, game), c.outcome);
  }
}

TEST_F(GameFileTest, EarnedGoldBelowGoldLoadsAsGold) {
  std::string bytes = SmallGame().bytes().data;
  // Looks for both words together, as 120 alone could match elsewhere. The replacement has the
  // same 8 bytes, so nothing after it moves.
  const std::string gold_and_earned = Bytes().word(120).word(300).data;
  const std::size_t at = bytes.find(gold_and_earned);
  ASSERT_NE(at, std::string::npos);
  bytes.replace(at, 8, Bytes().word(120).word(50).data);
  std::unique_ptr<GameRoot> game;
  ASSERT_EQ(load(bytes, game), ReadOutcome::read);
  EXPECT_EQ(game->get_earned_money(), 120);
}

TEST_F(GameFileTest, EveryPrefixOfAGameFileFailsCleanly) {
  const std::string bytes = SmallGame().bytes().data;
  // Runs from the empty file to one byte short of the whole. The full length is left out because
  // it loads.
  for (std::size_t n = 0; n < bytes.size(); ++n) {
    std::unique_ptr<GameRoot> game;
    EXPECT_EQ(load(bytes.substr(0, n), game), ReadOutcome::damaged) << n;
  }
}

TEST_F(GameFileTest, HugeOrNegativeCountsFailBeforeAnythingIsMade) {
  const std::string bytes = SmallGame().bytes().data;
  // Header 21, version 4, the holder, the mode string as 4 for its length plus 9 letters, then the
  // 20 bytes of the location. The assertion below stops the test if a layout change makes this sum
  // wrong.
  const std::size_t farm_count = 21 + 4 + holder().data.size() + 4 + 9 + location("location_2", true, false).data.size();
  ASSERT_EQ(bytes.substr(farm_count, 4), Bytes().word(2).data);
  // 3 is one more than the farms present, so a third would have to be read from the town bytes.
  // The others are the largest signed number, -1 and the smallest.
  for (uint32_t count : {3u, 0x7FFFFFFFu, 0xFFFFFFFFu, 0x80000000u}) {
    std::string bad = bytes;
    bad.replace(farm_count, 4, Bytes().word(count).data);
    std::unique_ptr<GameRoot> game;
    EXPECT_EQ(load(bad, game), ReadOutcome::damaged) << count;
  }
}

TEST_F(GameFileTest, ACountRecordOfAnySizeButFourFails) {
  const std::string bytes = SmallGame().bytes().data;
  const std::size_t size_at = bytes.find("long") + 4;
  ASSERT_EQ(bytes.substr(size_at, 8), Bytes().word(4).word(0).data);
  // 3 and 5 are the nearest wrong sizes. The four bytes of the value stay in place, so only the
  // stated size is at fault.
  for (uint32_t size : {0u, 3u, 5u, 8u, 0xFFFFFFFFu}) {
    std::string bad = bytes;
    bad.replace(size_at, 4, Bytes().word(size).data);
    std::unique_ptr<GameRoot> game;
    EXPECT_EQ(load(bad, game), ReadOutcome::damaged) << size;
  }
}

TEST_F(GameFileTest, AGameInProgressWithSeveralFarmsAndAHelperRoundTrips) {
  GameRoot game("adventure");
  game.set_difficulty(1);
  game.add_experience(40);
  game.add_money(250);
  for (const char* location : {"location_1", "location_2", "location_3"}) {
    game.enable_farm(location);
    // The location is set before the item is added, because a farm item goes to the farm of the
    // current location. This is also what brings the three farms into being.
    game.set_location(location);
    game.add_item(services.create_item(game, "water"));
  }
  game.set_location("location_2");
  game.enter_farm();
  game.set_mark("q1_done");
  game.add_task_items("seed", 3);
  game.add_gained_medal("bug_kill");
  game.set_helper(SavingServices::helper("oskar"));
  game.set_quest_info_group("g7");
  const std::string first = saved(game);

  std::unique_ptr<GameRoot> loaded;
  ASSERT_EQ(load(first, loaded), ReadOutcome::read);
  EXPECT_EQ(loaded->farms().size(), 3u);
  EXPECT_EQ(loaded->get_money(), game.get_money());
  EXPECT_EQ(loaded->get_earned_money(), game.get_earned_money());
  EXPECT_EQ(loaded->get_experience(), game.get_experience());
  EXPECT_EQ(loaded->get_level(), game.get_level());
  EXPECT_EQ(loaded->get_difficulty(), 1u);
  EXPECT_EQ(loaded->marks(), game.marks());
  EXPECT_EQ(loaded->enabled_farms(), game.enabled_farms());
  EXPECT_EQ(loaded->get_task_items_left("seed"), 3);
  ASSERT_TRUE(loaded->get_helper());
  // The helper pointer really leads to a test record, so it is cast back to that type and not used
  // as a Helper.
  EXPECT_EQ(reinterpret_cast<gametest::ThingRecord*>(loaded->get_helper().get())->name, "oskar");
  EXPECT_EQ(loaded->get_current_location().name, "location_2");
  EXPECT_EQ(services.farm("location_3")->inventory->count(sessiontest::SavedKitItem("water", "water", true)), 1);
  // The same game again gives the same bytes.
  EXPECT_EQ(saved(*loaded), first);
}
