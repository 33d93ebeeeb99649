// The saved games of a user: the autosave, the five slots and their index, a damaged save set
// aside with its slot cleared, a newer save left as it is, and the game session that starts,
// continues, loads and saves games through them.
#include <gtest/gtest.h>

#include <functional>

#include "core/lumora/skins/SkinSetup.h"
#include "game/session/GameRoot.h"
#include "game/session/GameSession.h"
#include "game/session/HighScores.h"
#include "game/state/SaveFiles.h"
#include "game/state/SavedClasses.h"
#include "game/session/SavedGames.h"
#include "game/session/SessionScreens.h"
#include "game/session/UserList.h"
#include "tests/game/session/GameFileKit.h"
#include "tests/game/session/ProfilesKit.h"
#include "tests/game/session/RecordingScreensKit.h"
#include "tests/game/support/GameWorkFolder.h"

using namespace zorel::green_vale;
using sessiontest::read_file;
using sessiontest::write_file;
using streamtest::Bytes;
namespace fs = std::filesystem;

namespace {

using sessiontest::RecordingScreens;

// Points one store at user folder "0", with saves naming the "adventure" folder below it, so tests
// can compare what the store reports with the files on disk. The same folder serves the session
// tests built on this fixture.
struct SavedGamesTest : sessiontest::ProfilesTest {
  farmtest::CommonTree tree{sessiontest::game_properties};
  sessiontest::SavingServices services;
  fs::path saves;
  std::unique_ptr<SavedGames> store;
  void SetUp() override {
    ProfilesTest::SetUp();
    register_saved_classes();
    zorel::lumora::set_skin_language("en");
    // High scores are shared by the whole program, so they are reset before and after each test to
    // keep one test's results out of the next.
    HighScores::reset();
    store = std::make_unique<SavedGames>((profiles / "0").string());
    saves = profiles / "0" / "saved_games" / "adventure";
  }
  void TearDown() override {
    // The store goes before the base fixture is torn down, the reverse of the order in SetUp.
    store.reset();
    HighScores::reset();
    ProfilesTest::TearDown();
  }
};

}  // namespace

// The folder check follows the reads on purpose: asking for the slots of a user with no files
// gives five empty records without creating the user's folder.
TEST_F(SavedGamesTest, ANewUserHasFiveEmptySlotsAndReadingWritesNothing) {
  SavedSlots& slots = store->get_slots();
  ASSERT_EQ(slots.records.size(), 5u);
  for (const SlotInfo& record : slots.records) EXPECT_TRUE(record.is_empty());
  EXPECT_FALSE(slots.any_used());
  EXPECT_FALSE(fs::exists(profiles / "0"));
  EXPECT_FALSE(store->autosave());  // no game
}

TEST_F(SavedGamesTest, SavingIntoSlotTwoFillsItsRecordAndTheIndex) {
  store->new_game("adventure");
  store->get_game()->set_difficulty(1);
  // A new game stands at day 0, so this makes the saved day 1 and tells it apart from a default
  // value.
  store->get_game()->next_day();
  ASSERT_TRUE(store->save_slot(2));
  EXPECT_TRUE(fs::exists(saves / "slot_2.game"));
  const SlotInfo& record = store->get_slots().records[2];
  EXPECT_EQ(record.difficulty, 1);
  EXPECT_EQ(record.day, 1);
  EXPECT_FALSE(record.is_empty());
  Bytes index;
  // After the header the index holds a zero word and the count 5, then five words for each slot: a
  // zero, the difficulty, the day and the two halves of the time. The expected times are taken
  // from the store's own records, so this checks the layout and not the clock.
  index.header().word(0).word(5);
  for (int i = 0; i < 5; ++i) {
    const SlotInfo& r = store->get_slots().records[i];
    index.word(0).word(r.difficulty).word(r.day).word(r.time_low).word(r.time_high);
  }
  EXPECT_EQ(read_file(saves / "slots.dat"), index.data);
  // A fresh store reads the same index and the slot's game.
  SavedGames again((profiles / "0").string());
  EXPECT_TRUE(again.get_slots().records[2] == record);
  ASSERT_TRUE(again.load_slot("adventure", 2));
  EXPECT_EQ(again.get_game()->get_day(), 1);
}

// Slots run from 0 to 4. A refused number must leave neither a game file nor its temporary file,
// and the exact folder listing at the end also catches a file under an unexpected name.
TEST_F(SavedGamesTest, ASlotOutsideTheIndexWritesNothing) {
  store->new_game("adventure");
  EXPECT_TRUE(store->save_slot(4));  // the last slot
  EXPECT_FALSE(store->save_slot(5));  // one past
  EXPECT_FALSE(store->save_slot(-1));
  EXPECT_FALSE(fs::exists(saves / "slot_5.game"));
  EXPECT_FALSE(fs::exists(saves / "slot_5.game.tmp"));
  EXPECT_EQ(sessiontest::ProfilesTest::names_in(saves), (std::set<std::string>{"slot_4.game", "slots.dat"}));
}

TEST_F(SavedGamesTest, ADamagedSlotIsSetAsideAndItsRecordCleared) {
  store->new_game("adventure");
  ASSERT_TRUE(store->save_slot(1));
  const std::string whole = read_file(saves / "slot_1.game");
  // Half of a real save keeps a valid beginning, so the load fails partway through rather than at
  // the first bytes.
  write_file(saves / "slot_1.game", whole.substr(0, whole.size() / 2));
  EXPECT_FALSE(store->load_slot("adventure", 1));
  // The failed load also drops the game that was running before it.
  EXPECT_FALSE(store->has_game());
  EXPECT_EQ(read_file(saves / "slot_1.game.bad"), whole.substr(0, whole.size() / 2));
  EXPECT_TRUE(store->get_slots().records[1].is_empty());
  // A second store reads the index from disk, which proves the cleared record was written and not
  // merely changed in memory. The single notice shows that one damaged file is reported once.
  SavedGames again((profiles / "0").string());
  EXPECT_FALSE(again.get_slots().any_used());
  EXPECT_EQ(take_save_notices().size(), 1u);
}

TEST_F(SavedGamesTest, ADamagedAutosaveIsSetAsideSoTheNextPlayStartsANewGame) {
  store->new_game("adventure");
  ASSERT_TRUE(store->autosave());
  const std::string whole = read_file(saves / "autosave.game");
  write_file(saves / "autosave.game", whole.substr(0, 40));
  EXPECT_FALSE(store->load_autosave("adventure"));
  // Setting the file aside renames it, so the mode counts as having no autosave and later play is
  // not stopped by the same damage again.
  EXPECT_FALSE(store->has_autosave("adventure"));
  EXPECT_EQ(read_file(saves / "autosave.game.bad"), whole.substr(0, 40));
}

// Deleting the autosave takes the running mode's file and the game; another mode's autosave
// and the slots stay, and without a game (no mode) nothing is deleted.
TEST_F(SavedGamesTest, DeletingTheAutosaveTakesTheModesFileAndClosesTheGame) {
  store->new_game("other");
  ASSERT_TRUE(store->autosave());
  // Starting this game changes the running mode, which is what the deletion below goes by. The
  // autosave of "other" is already on disk and must survive.
  store->new_game("adventure");
  ASSERT_TRUE(store->autosave());
  ASSERT_TRUE(store->save_slot(1));
  store->delete_autosave();
  EXPECT_FALSE(store->has_game());
  EXPECT_EQ(store->get_mode(), "");
  EXPECT_FALSE(store->has_autosave("adventure"));
  EXPECT_TRUE(store->has_autosave("other"));
  EXPECT_TRUE(fs::exists(saves / "slot_1.game"));
  store->delete_autosave();  // no game: the other mode's file stays
  EXPECT_TRUE(store->has_autosave("other"));
  // Loading makes "other" the running mode again, so the next deletion takes its file, which the
  // call without a game left alone.
  EXPECT_TRUE(store->load_autosave("other"));
  store->delete_autosave();
  EXPECT_FALSE(store->has_autosave("other"));
  EXPECT_FALSE(store->has_game());
}

TEST_F(SavedGamesTest, ANewerAutosaveIsLeftAsItIs) {
  store->new_game("adventure");
  ASSERT_TRUE(store->autosave());
  std::string newer = read_file(saves / "autosave.game");
  // Only the four bytes at offset 21 change, to the word 9. The rest is a good save, so the
  // outcome depends on that word alone: the load fails with a notice, but the file is neither
  // renamed nor altered, unlike a damaged one.
  newer.replace(21, 4, Bytes().word(9).data);
  write_file(saves / "autosave.game", newer);
  EXPECT_FALSE(store->load_autosave("adventure"));
  EXPECT_EQ(read_file(saves / "autosave.game"), newer);
  EXPECT_FALSE(fs::exists(saves / "autosave.game.bad"));
  EXPECT_EQ(take_save_notices().size(), 1u);
}

TEST_F(SavedGamesTest, AnAutosaveThatCannotBeWrittenKeepsThePreviousOneAndTellsThePlayer) {
  store->new_game("adventure");
  ASSERT_TRUE(store->autosave());
  const std::string before = read_file(saves / "autosave.game");
  // Its temporary file cannot be made: a folder stands in its place.
  fs::create_directories(saves / "autosave.game.tmp" / "x");
  // Moves the game on from the saved state, so a save that did get through would change the bytes
  // compared below.
  store->get_game()->next_day();
  EXPECT_FALSE(store->autosave());
  EXPECT_EQ(read_file(saves / "autosave.game"), before);
  EXPECT_EQ(take_save_notices().size(), 1u);
  // A failed save must not cost the player the running game.
  EXPECT_TRUE(store->has_game());
}

// Covers an index whose count follows the marker word, then an index cut at every length. A cut
// index has to be reported as damaged and never give more than five records, and a store reading
// one still offers five slots.
TEST_F(SavedGamesTest, TheIndexReadsTheMarkerAndEveryPrefixLeavesFiveSlots) {
  Bytes records;
  for (uint32_t i = 0; i < 5; ++i) records.word(0).word(i % 2).word(10 + i).word(100 + i).word(1 + i);
  // The store was built in SetUp, before this file existed, so day 14 (10 + 4 for the last record)
  // also shows that the index is read when the slots are asked for.
  write_file(saves / "slots.dat", Bytes().header().word(0).word(0xFFFFFFFEu).word(5).text(records.data).data);
  EXPECT_EQ(store->get_slots().records[4].day, 14);

  const std::string whole = Bytes().header().word(0).word(5).text(records.data).data;
  // Stops one byte short of the whole, so each prefix lacks something, from the empty text up to a
  // last record without its final byte.
  for (std::size_t n = 0; n < whole.size(); ++n) {
    SCOPED_TRACE(n);
    SavedSlots slots;
    EXPECT_EQ(read_object_bytes(whole.substr(0, n), [&](zorel::io::IStream& in) { slots.read(in); }),
              ReadOutcome::damaged);
    EXPECT_LE(slots.records.size(), 5u);
  }
  for (std::size_t n : {std::size_t{10}, std::size_t{33}, whole.size() - 1}) {
    write_file(saves / "slots.dat", whole.substr(0, n));
    std::error_code ec;
    // Clears the file set aside in the previous round, so the comparison below sees this round's
    // bytes. The error code lets the first round pass, when there may be nothing to remove.
    fs::remove(saves / "slots.dat.bad", ec);
    SavedGames fresh((profiles / "0").string());
    EXPECT_EQ(fresh.get_slots().records.size(), 5u) << n;
    EXPECT_EQ(read_file(saves / "slots.dat.bad"), whole.substr(0, n)) << n;
  }
}

// The session.
struct SessionTest : SavedGamesTest {
  // Declared before the session, so it is destroyed after the session that was given it.
  RecordingScreens screens;
  std::unique_ptr<GameSession> session;
  void SetUp() override {
    SavedGamesTest::SetUp();
    // The scores are looked up by a path relative to the working folder, so they are placed there
    // under "en", the language set by the base fixture.
    fs::create_directories("xml/en");
    fs::copy_file(fs::path(GV_SOURCE_DIR) / "data/xml/en/default_scores_en.xml", "xml/en/default_scores_en.xml",
                  fs::copy_options::overwrite_existing);
    session = std::make_unique<GameSession>(nullptr, screens);
    // The first user of the empty list gets folder "0", which is why saves also names the
    // session's files.
    session->set_user(session->get_user_list().create_user("Ann"));
  }
  void TearDown() override {
    session.reset();
    SavedGamesTest::TearDown();
  }
};

TEST_F(SessionTest, PlayWithoutAnAutosaveStartsANewGameAndTheDifficultyChoiceSavesIt) {
  session->play("adventure");
  ASSERT_TRUE(session->get_game());
  EXPECT_EQ(screens.shown, std::vector<std::string>{"difficulty"});
  ASSERT_TRUE(screens.difficulty);
  // Stands in for the player's choice: the recorded screen keeps the callback it was given, and
  // the map, the score file, the autosave and the profile are checked after it has run.
  screens.difficulty();
  EXPECT_EQ(screens.shown, (std::vector<std::string>{"difficulty", "global_map"}));
  EXPECT_EQ(session->get_user()->played_modes(), std::set<std::string>{"adventure"});
  EXPECT_TRUE(fs::exists(profiles / "adventure_casual.hs"));
  EXPECT_TRUE(fs::exists(saves / "autosave.game"));
  EXPECT_TRUE(fs::exists(profiles / "0" / "user.dat"));
}

TEST_F(SessionTest, WithAnAutosaveThePlayerChoosesAndCancelLeavesAllAsItWas) {
  session->play("adventure");
  // Day 1 marks the saved game. A new game would show day 0, so the checks below can tell
  // continuing from starting again.
  session->get_game()->next_day();
  ASSERT_TRUE(session->save_progress());
  screens.shown.clear();
  session->play("adventure");
  EXPECT_EQ(screens.shown, std::vector<std::string>{"new_or_continue"});
  // Choice 2 cancels and leaves the running game in place, choice 1 continues from the autosave,
  // and a number such as 3 throws instead of being taken for either.
  screens.choice(2);
  EXPECT_EQ(session->get_game()->get_day(), 1);
  screens.choice(1);
  ASSERT_TRUE(session->get_game());
  EXPECT_EQ(session->get_game()->get_day(), 1);
  EXPECT_EQ(screens.shown.back(), "global_map");
  EXPECT_THROW(session->on_new_or_continue("adventure", 3), zorel::Exception);
}

TEST_F(SessionTest, ContinuingADamagedAutosaveStartsNothingTellsThePlayerAndTheNextPlayIsNew) {
  session->play("adventure");
  ASSERT_TRUE(session->save_progress());
  write_file(saves / "autosave.game", "zorel::io::Stream\2\0\0\0");
  // False asks to continue. With the autosave unreadable the session ends up without a game and
  // shows a notice, rather than quietly starting a new one.
  session->start_game("adventure", false);
  EXPECT_FALSE(session->get_game());
  EXPECT_EQ(screens.shown.back(), "notice");
  screens.shown.clear();
  session->play("adventure");
  // The choice between new and continue is not offered, because the damaged autosave no longer
  // counts as one.
  EXPECT_EQ(screens.shown, std::vector<std::string>{"difficulty"});
}

TEST_F(SessionTest, LoadingBySlotNumberAndTheSavedMessageOnlyAfterASave) {
  session->play("adventure");
  ASSERT_TRUE(session->get_saved_games()->save_slot(3));
  session->get_game()->next_day();
  ASSERT_TRUE(session->save_progress());
  // The session counts the autosave as 0 and the store's slots from 1, so 4 loads the slot saved
  // above as 3. That save was made at day 0 and the autosave at day 1, so the day shows which file
  // was read.
  session->load_slot(4);
  ASSERT_TRUE(session->get_game());
  EXPECT_EQ(session->get_game()->get_day(), 0);
  session->load_slot(0);
  EXPECT_EQ(session->get_game()->get_day(), 1);
  screens.shown.clear();
  session->show_saved_message(false);
  EXPECT_TRUE(screens.shown.empty());
  session->show_saved_message(true);
  EXPECT_EQ(screens.shown, std::vector<std::string>{"message root/save_slot/@successfully_saved"});
}

// The map, towns and farm day point into the running game: every way of replacing or
// dropping that game closes them while it still stands.
TEST_F(SessionTest, TheGameScreensCloseWhileTheGameTheyShowStillStands) {
  struct Case {
    const char* way;
    std::function<void(GameSession&)> replace;
  };
  // By the session's numbering, 1 is the slot saved below as 0, and 5 is the store's slot 4, which
  // is never saved. Changing the gardener comes last because Ann's saves are out of reach
  // afterwards.
  const Case cases[] = {
      {"load a slot", [](GameSession& s) { s.load_slot(1); }},
      {"load the autosave", [](GameSession& s) { s.load_slot(0); }},
      {"continue", [](GameSession& s) { s.start_game("adventure", false); }},
      {"start anew", [](GameSession& s) { s.start_game("adventure", true); }},
      {"a missing slot", [](GameSession& s) { s.load_slot(5); }},
      {"change the gardener", [](GameSession& s) { s.set_user(s.get_user_list().create_user("Bo")); }},
  };
  session->play("adventure");
  ASSERT_TRUE(session->get_saved_games()->save_slot(0));
  ASSERT_TRUE(session->save_progress());
  for (const Case& c : cases) {
    // The missing slot leaves no game, so the next case gets one back from the autosave.
    if (!session->get_game()) session->start_game("adventure", false);
    // Kept for comparison only: the game it points to may be gone once the case has run.
    const Game* running = session->get_game();
    ASSERT_NE(running, nullptr) << c.way;
    // Emptied after any restart above, so the list holds just the closings caused by the case
    // itself.
    screens.games_at_close.clear();
    c.replace(*session);
    ASSERT_FALSE(screens.games_at_close.empty()) << c.way;
    // The first closing counts: it must see the old game, which means the screens closed before
    // the game was replaced.
    EXPECT_EQ(screens.games_at_close.front(), running) << c.way;
  }
}

TEST_F(SessionTest, ClosingSavesOnceAndChangingTheUserDropsTheRunningGame) {
  session->play("adventure");
  session->get_game()->next_day();
  // No save is asked for beforehand, so day 1 after continuing comes from the save made by
  // closing.
  session->close_game();
  EXPECT_FALSE(session->get_game());
  EXPECT_TRUE(fs::exists(saves / "autosave.game"));
  session->play("adventure");
  screens.choice(1);
  ASSERT_TRUE(session->get_game());
  EXPECT_EQ(session->get_game()->get_day(), 1);
  // Without a user there is no folder to save into, so the store goes together with the game.
  session->set_user(nullptr);
  EXPECT_EQ(session->get_saved_games(), nullptr);
  EXPECT_EQ(session->get_game(), nullptr);
}

TEST_F(SessionTest, TheEndOfARunWritesTheProfileAndTheAutosave) {
  session->play("adventure");
  session->get_user()->set_flag("seen");
  session->save_on_exit();
  // The session ends before the profile is read by a separate user list, so the flag can come only
  // from the file written by save_on_exit.
  session.reset();
  UserList users;
  EXPECT_TRUE(users.load_user("Ann")->has_flag("seen"));
  EXPECT_TRUE(fs::exists(saves / "autosave.game"));
}
