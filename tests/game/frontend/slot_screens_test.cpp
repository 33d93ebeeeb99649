// The save-slot rows and the load-game and save-game screens: slot descriptions with their
// date fields, the rows each screen makes, the deferred load through the pending slot, the
// overwrite question, and the save that fails.
#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>
#include <string>
#include <vector>

#include "core/lumora/gui/PropertySpotHolder.h"
#include "core/lumora/gui/TextSpot.h"
#include "game/frontend/LoadGameScreen.h"
#include "game/frontend/MessageScreen.h"
#include "game/frontend/SaveGameScreen.h"
#include "game/session/GameRoot.h"
#include "tests/game/frontend/FrontEndKit.h"

namespace gv = zorel::green_vale;
namespace fs = std::filesystem;

namespace {

// 2010-03-03 09:05:00 UTC and 2009-12-31 23:59:00 UTC as file times (100 ns since 1601):
// (1267607100 + 11644473600) * 10^7 and (1262303940 + 11644473600) * 10^7.
constexpr uint64_t kMarch2010 = 129120807000000000ull;
constexpr uint64_t kNewYearsEve2009 = 129067775400000000ull;

gv::SlotInfo record(int difficulty, int day, uint64_t time) {
  gv::SlotInfo info;
  info.difficulty = difficulty;
  info.day = day;
  info.time_low = static_cast<uint32_t>(time);
  info.time_high = static_cast<uint32_t>(time >> 32);
  return info;
}

struct Slots : fronttest::FrontEnd {
  std::string saved_zone;
  bool had_zone = false;
  std::unique_ptr<zorel::lumora::BasicScreen> below;
  std::unique_ptr<gv::SlotListScreen> screen;
  fs::path saves;

  void SetUp() override {
    FrontEnd::SetUp();
    if (const char* zone = std::getenv("TZ")) {
      had_zone = true;
      saved_zone = zone;
    }
    setenv("TZ", "UTC0", 1);
    tzset();
  }
  void TearDown() override {
    pop_all();
    screen.reset();
    below.reset();
    if (had_zone) {
      setenv("TZ", saved_zone.c_str(), 1);
    } else {
      unsetenv("TZ");
    }
    tzset();
    FrontEnd::TearDown();
  }
  void log_in() {
    session->set_user(session->get_user_list().create_user("Ann"));
    saves = fs::path(session->get_saved_games()->get_folder()) / "saved_games" / "adventure";
  }
  gv::SavedGames& games() { return *session->get_saved_games(); }
  // A running game, written to the slots (indexes) and, when asked, to the autosave.
  void save_games(const std::vector<int>& slots, bool autosave) {
    games().new_game("adventure");
    for (int slot : slots) {
      ASSERT_TRUE(games().save_slot(slot));
    }
    if (autosave) {
      ASSERT_TRUE(games().autosave());
    }
  }
  template <class S>
  S& open(std::unique_ptr<S> made) {
    below = std::make_unique<zorel::lumora::BasicScreen>(&system(), "root/game_menu");
    system().push_screen(below.get());
    S& s = *made;
    screen = std::move(made);
    system().push_modal_screen(screen.get());
    settle();
    return s;
  }
  gv::LoadGameScreen& open_load(bool no_confirmation) {
    auto made = std::make_unique<gv::LoadGameScreen>(session.get());
    if (no_confirmation) made->set_no_confirmation();
    return open(std::move(made));
  }
  gv::SaveGameScreen& open_save() { return open(std::make_unique<gv::SaveGameScreen>(session.get())); }

  struct Row {
    std::string path;
    std::wstring label;
    std::string text_path;  // the spot beside the button
    std::wstring text;
    int value;
  };
  std::vector<Row> rows() {
    std::vector<Row> all;
    for (size_t i = 0; i < screen->slot_buttons().size(); ++i) {
      Row row;
      row.path = screen->slot_buttons()[i]->path();
      row.label = screen->slot_buttons()[i]->label_text();
      row.text_path = screen->slot_texts()[i]->spot_holder()->name();
      row.text = screen->slot_texts()[i]->spot()->text();
      screen->set_selected_slot(-1);
      click(*screen->slot_buttons()[i]);
      row.value = screen->selected_slot();
      screen->set_selected_slot(-1);
      all.push_back(row);
    }
    return all;
  }
  gv::MessageScreen* question() { return screen->confirmation_screen(); }
};

}  // namespace

TEST_F(Slots, TwoDigitsBelowTenGetALeadingZero) {
  const std::pair<int, const wchar_t*> cases[] = {{0, L"00"}, {9, L"09"}, {10, L"10"}, {59, L"59"}, {99, L"99"}};
  for (const auto& c : cases) EXPECT_EQ(gv::two_digits(c.first), c.second) << c.first;
}

TEST_F(Slots, ASlotTextNamesDifficultyDayAndLocalSaveTime) {
  log_in();
  std::vector<gv::SlotInfo>& records = games().get_slots().records;
  records[0] = record(0, 0, kMarch2010);
  records[1] = record(1, 12, kNewYearsEve2009);
  records[2] = record(7, 3, kMarch2010);
  records[3] = record(1, 5, 0);                               // high word 0: empty, whatever else is set
  records[4] = record(0, 2, 0x8000000000000000ull);           // no local date: empty, never 00.00.00
  struct Case {
    unsigned index;
    const wchar_t* full;
    const wchar_t* short_form;
  };
  const Case cases[] = {
      {0, L"Relaxed - day 1", L"03.03.10 09:05"},
      {1, L"Demanding - day 12", L"31.12.09 23:59"},
      {2, L"? - day 3", L"03.03.10 09:05"},
      {3, L"--", L"--"},
      {4, L"--", L"--"},
      {5, L"--", L"--"},                          // one past the slots
      {static_cast<unsigned>(-1), L"--", L"--"},  // the autosave row's index
  };
  for (const Case& c : cases) {
    EXPECT_EQ(gv::slot_text(session.get(), c.index, true), c.full) << c.index;
    EXPECT_EQ(gv::slot_text(session.get(), c.index, false), c.short_form) << c.index;
  }
  // The local zone decides the fields: ten hours west it is still the 2nd.
  setenv("TZ", "XYZ+10", 1);
  tzset();
  EXPECT_EQ(gv::slot_text(session.get(), 0, false), L"02.03.10 23:05");
}

TEST_F(Slots, WithoutAUserEverySlotIsEmptyAndNoScreenHasRows) {
  EXPECT_EQ(gv::slot_text(session.get(), 0, true), L"--");
  auto& load = open_load(false);
  EXPECT_TRUE(rows().empty());
  EXPECT_EQ(load.title().spot()->text(), L"Load game");
  EXPECT_FALSE(load.no_slots_text().spot()->is_visible());
  TearDown();
  SetUp();
  open_save();
  EXPECT_TRUE(rows().empty());
}

TEST_F(Slots, TheLoadScreenSaysSoWhenThereIsNothingToLoad) {
  log_in();
  auto& load = open_load(false);
  EXPECT_TRUE(rows().empty());
  EXPECT_TRUE(load.no_slots_text().spot()->is_visible());
  EXPECT_EQ(load.no_slots_text().spot()->text(), L"No saved games yet.");
  EXPECT_EQ(load.back_button().label_text(), L"Back");
}

// Slots 2 and 4 used: their rows close up at positions 0 and 1 and keep their numbers. The
// autosave row comes first, and only when there is an autosave.
TEST_F(Slots, TheLoadScreenListsTheAutosaveAndTheUsedSlots) {
  for (bool autosave : {false, true}) {
    SCOPED_TRACE(autosave);
    TearDown();
    SetUp();
    log_in();
    save_games({1, 3}, autosave);
    std::vector<gv::SlotInfo>& records = games().get_slots().records;
    records[1] = record(0, 4, kMarch2010);
    records[3] = record(1, 9, kNewYearsEve2009);
    open_load(false);
    const std::string at = "root/screens/load_game/slots/slot_";
    std::vector<Row> want;
    // The autosave row's spot shows the empty-slot text, as any index outside the slots does.
    if (autosave) want.push_back({at + "autosave", L"Last day (autosave)", at + "autosave_text", L"--", 0});
    want.push_back({at + "0", L"2. Relaxed - day 4", at + "0_text", L"03.03.10 09:05", 2});
    want.push_back({at + "1", L"4. Demanding - day 9", at + "1_text", L"31.12.09 23:59", 4});
    const std::vector<Row> got = rows();
    ASSERT_EQ(got.size(), want.size());
    for (size_t i = 0; i < want.size(); ++i) {
      EXPECT_EQ(got[i].path, want[i].path) << i;
      EXPECT_EQ(got[i].label, want[i].label) << i;
      EXPECT_EQ(got[i].text_path, want[i].text_path) << i;
      EXPECT_EQ(got[i].text, want[i].text) << i;
      EXPECT_EQ(got[i].value, want[i].value) << i;
    }
  }
}

TEST_F(Slots, FromTheChoiceOfGameAClickLoadsAtOnce) {
  log_in();
  save_games({2}, true);
  open_load(true);
  click(*screen->slot_buttons()[1]);  // the slot numbered 3
  settle();
  EXPECT_EQ(screens.shown, std::vector<std::string>{"main_menu"});
  EXPECT_EQ(session->get_pending_slot(), 3);
  EXPECT_EQ(question(), nullptr);
}

// From the in-game menu a choice asks first; no or Escape keeps the screen and the pending
// slot, yes returns to the main menu with the choice pending.
TEST_F(Slots, FromTheGameMenuAChoiceIsConfirmed) {
  log_in();
  save_games({0}, true);
  open_load(false);
  click(*screen->slot_buttons()[1]);
  settle();
  ASSERT_NE(question(), nullptr);
  EXPECT_EQ(system().top_screen(), question());
  EXPECT_EQ(question()->text().spot()->text(), L"Leave this game and load the saved one?");
  question()->on_escape();
  settle();
  EXPECT_EQ(system().top_screen(), screen.get());
  EXPECT_EQ(question(), nullptr);
  EXPECT_EQ(screen->confirm_slot(), -1);
  EXPECT_EQ(session->get_pending_slot(), -1);
  EXPECT_TRUE(screens.shown.empty());

  click(*screen->slot_buttons()[0]);  // the autosave
  settle();
  ASSERT_NE(question(), nullptr);
  click(question()->yes_button());
  settle();
  EXPECT_EQ(screens.shown, std::vector<std::string>{"main_menu"});
  EXPECT_EQ(session->get_pending_slot(), 0);
}

// Without an autosave there is no row that could send the player to a main menu with nothing
// to load: the running game stays as long as nothing is chosen that exists.
TEST_F(Slots, WithoutAnAutosaveTheRunningGameCannotBeLeftForNothing) {
  log_in();
  save_games({4}, false);
  games().get_game()->next_day();
  const int day = games().get_game()->get_day();
  open_load(false);
  const std::vector<Row> got = rows();
  ASSERT_EQ(got.size(), 1u);
  EXPECT_EQ(got[0].value, 5);
  EXPECT_FALSE(fs::exists(saves / "autosave.game"));
  EXPECT_TRUE(screens.shown.empty());
  ASSERT_TRUE(games().has_game());
  EXPECT_EQ(games().get_game()->get_day(), day);
}

TEST_F(Slots, TheSaveScreenListsEverySlot) {
  log_in();
  games().get_slots().records[2] = record(1, 6, kMarch2010);
  auto& save = open_save();
  EXPECT_EQ(save.title().spot()->text(), L"Save game");
  const std::vector<Row> got = rows();
  ASSERT_EQ(got.size(), 5u);
  for (int i = 0; i < 5; ++i) {
    EXPECT_EQ(got[i].path, "root/screens/save_game/slots/slot_" + std::to_string(i));
    EXPECT_EQ(got[i].text_path, "root/screens/save_game/slots/slot_" + std::to_string(i) + "_text");
    EXPECT_EQ(got[i].value, i);
  }
  EXPECT_EQ(got[0].label, L"1. --");
  EXPECT_EQ(got[0].text, L"--");
  EXPECT_EQ(got[2].label, L"3. Demanding - day 6");
  EXPECT_EQ(got[2].text, L"03.03.10 09:05");
  EXPECT_EQ(got[4].label, L"5. --");
}

TEST_F(Slots, AnEmptySlotIsSavedAtOnceAndTheScreenCloses) {
  log_in();
  games().new_game("adventure");
  games().get_game()->next_day();
  games().get_game()->next_day();
  const int day = games().get_game()->get_day();
  auto& save = open_save();
  click(*screen->slot_buttons()[3]);
  settle();
  EXPECT_TRUE(save.is_saved());
  EXPECT_EQ(system().top_screen(), below.get());
  EXPECT_TRUE(fs::exists(saves / "slot_3.game"));
  EXPECT_FALSE(games().get_slots().records[3].is_empty());
  EXPECT_EQ(games().get_slots().records[3].day, day);
  EXPECT_TRUE(screens.shown.empty());
}

TEST_F(Slots, AUsedSlotAsksBeforeItIsOverwritten) {
  log_in();
  save_games({1}, false);
  const std::string before = sessiontest::read_file(saves / "slot_1.game");
  const int day_before = games().get_game()->get_day();
  games().get_game()->next_day();
  auto& save = open_save();
  click(*screen->slot_buttons()[1]);
  settle();
  ASSERT_NE(question(), nullptr);
  EXPECT_EQ(question()->text().spot()->text(), L"Overwrite this saved game?");
  click(question()->no_button());
  settle();
  EXPECT_EQ(system().top_screen(), screen.get());
  EXPECT_FALSE(save.is_saved());
  EXPECT_EQ(sessiontest::read_file(saves / "slot_1.game"), before);
  EXPECT_EQ(games().get_slots().records[1].day, day_before);

  click(*screen->slot_buttons()[1]);
  settle();
  ASSERT_NE(question(), nullptr);
  question()->on_accept();  // Enter is yes
  settle();
  EXPECT_TRUE(save.is_saved());
  EXPECT_EQ(system().top_screen(), below.get());
  EXPECT_NE(sessiontest::read_file(saves / "slot_1.game"), before);
  EXPECT_EQ(games().get_slots().records[1].day, day_before + 1);
}

// A save that fails closes the screen like any other attempt, and the player is told.
TEST_F(Slots, AFailedSaveIsToldToThePlayer) {
  log_in();  // no game runs
  auto& save = open_save();
  click(*screen->slot_buttons()[0]);
  settle();
  EXPECT_FALSE(save.is_saved());
  EXPECT_EQ(system().top_screen(), below.get());
  EXPECT_EQ(screens.shown, std::vector<std::string>{"notice The game could not be saved."});
  EXPECT_FALSE(fs::exists(saves / "slot_0.game"));
}

TEST_F(Slots, BackAndEscapeLeaveWithoutSaving) {
  log_in();
  games().new_game("adventure");
  for (int use_back = 0; use_back < 2; ++use_back) {
    auto& save = open_save();
    if (use_back)
      click(save.back_button());
    else
      save.on_escape();
    save.on_accept();  // Enter does nothing
    settle();
    EXPECT_FALSE(save.is_saved());
    EXPECT_EQ(system().top_screen(), below.get());
    system().pop_screen();
    settle();
  }
  EXPECT_FALSE(games().get_slots().any_used());
}
