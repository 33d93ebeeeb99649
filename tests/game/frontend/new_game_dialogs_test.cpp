// The new-or-continue choice and the difficulty choice: each result delivered once after the
// dialog's own pop, the confirmation of a new game, Escape and Enter, an empty callback
// refused; the difficulty and tutorial switch written into the game and the user.
#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "game/frontend/MessageScreen.h"
#include "game/frontend/NewOrContinueGameScreen.h"
#include "game/frontend/SelectDifficultScreen.h"
#include "game/progress/TutorialManager.h"
#include "game/session/GameRoot.h"
#include "game/session/SavedGames.h"
#include "game/session/User.h"
#include "game/session/UserList.h"
#include "tests/game/frontend/FrontEndKit.h"

namespace gv = zorel::green_vale;
using Result = gv::NewOrContinueGameScreen::Result;

namespace {

// Every dialog under test stands over a plain base screen. When the dialog pops, the stack still
// has that screen on it, so a pop too many would take the base screen and show.
struct Dialogs : fronttest::FrontEnd {
  std::unique_ptr<zorel::lumora::BasicScreen> base_screen;
  void SetUp() override {
    FrontEnd::SetUp();
    for (const char* style : {"root/button_styles/menu", "root/button_styles/version"}) set(style, "normal_font", "fonts/ten");
    base_screen = std::make_unique<zorel::lumora::BasicScreen>(&system(), "root/owner");
    system().push_screen(base_screen.get());
    settle();
  }
  void TearDown() override {
    // A pop is only queued, so each one is settled before the stack is looked at again.
    while (!system().is_stack_empty()) {
      system().pop_screen();
      settle();
    }
    // The stack was given a bare pointer, so the base screen is freed only once the stack is
    // empty.
    base_screen.reset();
    FrontEnd::TearDown();
  }
  // The push takes effect in settle, so the dialog is on top only after it. A failed assertion
  // here leaves this helper, not the test that called it.
  void show(zorel::lumora::BasicScreen& dialog) {
    system().push_modal_screen(&dialog);
    settle();
    ASSERT_EQ(system().top_screen(), &dialog);
  }
};

// Each report is appended rather than overwriting the last, so a result delivered twice shows as a
// size of 2.
struct NewOrContinue : Dialogs {
  std::vector<Result> results;
  std::unique_ptr<gv::NewOrContinueGameScreen> make() {
    return std::make_unique<gv::NewOrContinueGameScreen>(session.get(), [this](Result r) { results.push_back(r); });
  }
};

}  // namespace

TEST_F(NewOrContinue, AnEmptyCallbackIsRefused) {
  EXPECT_THROW(gv::NewOrContinueGameScreen(session.get(), nullptr), std::invalid_argument);
}

TEST_F(NewOrContinue, ContinueReturnAndEscapeReportOnceAfterTheirOwnPop) {
  struct Case {
    const char* name;
    // Plain function pointers hold these presses because the lambdas capture nothing; click is
    // therefore called through its class.
    void (*press)(gv::NewOrContinueGameScreen&);
    Result expected;
  };
  const Case cases[] = {
      {"continue", [](gv::NewOrContinueGameScreen& s) { fronttest::FrontEnd::click(s.continue_game_button()); },
       Result::continue_game},
      {"return", [](gv::NewOrContinueGameScreen& s) { fronttest::FrontEnd::click(s.return_button()); }, Result::cancel},
      {"escape", [](gv::NewOrContinueGameScreen& s) { s.on_escape(); }, Result::cancel},
  };
  for (const Case& c : cases) {
    std::vector<bool> on_stack_at_result;
    // The callback needs the dialog's address, which exists only after the constructor has
    // returned. It captures this variable by reference, and the variable is filled in before
    // anything is pressed.
    gv::NewOrContinueGameScreen* shown = nullptr;
    auto dialog = std::make_unique<gv::NewOrContinueGameScreen>(session.get(), [&](Result r) {
      results.push_back(r);
      // The pop is queued before the result: the dialog is still on the stack here.
      on_stack_at_result.push_back(system().contains_screen(shown));
    });
    shown = dialog.get();
    // The fixture's list outlives the loop, so the previous case's result has to go first.
    results.clear();
    show(*dialog);
    c.press(*dialog);
    // Checked before settle: the result arrives during the press itself, while the queued pop has
    // yet to run. The count is taken again after the pop, which must not report a second time.
    ASSERT_EQ(results.size(), 1u) << c.name;
    EXPECT_EQ(results[0], c.expected) << c.name;
    EXPECT_TRUE(on_stack_at_result[0]) << c.name;
    settle();
    EXPECT_FALSE(system().contains_screen(dialog.get())) << c.name;
    EXPECT_EQ(results.size(), 1u) << c.name;
  }
}

TEST_F(NewOrContinue, EnterDoesNothing) {
  auto dialog = make();
  show(*dialog);
  dialog->on_accept();
  // Gives a pop queued by mistake the chance to run, so that the top screen checked below means
  // something.
  settle();
  EXPECT_TRUE(results.empty());
  EXPECT_EQ(system().top_screen(), dialog.get());
}

TEST_F(NewOrContinue, ANewGameIsAskedFirstAndNoKeepsTheDialog) {
  auto dialog = make();
  show(*dialog);
  click(dialog->new_game_button());
  settle();
  gv::MessageScreen* question = dialog->confirmation_screen();
  ASSERT_NE(question, nullptr);
  EXPECT_EQ(system().top_screen(), question);
  EXPECT_EQ(question->button_set(), gv::MessageScreen::yes_no_button_set);
  question->on_button(gv::MessageScreen::no);
  settle();
  EXPECT_TRUE(results.empty());
  EXPECT_EQ(system().top_screen(), dialog.get());
  EXPECT_EQ(dialog->confirmation_screen(), nullptr);  // deleted as the dialog came back

  click(dialog->new_game_button());
  settle();
  ASSERT_NE(dialog->confirmation_screen(), nullptr);
  // The question is fetched from the dialog again, because the earlier pointer belongs to the
  // screen deleted after the first answer.
  dialog->confirmation_screen()->on_accept();  // Enter is yes
  settle();
  ASSERT_EQ(results.size(), 1u);
  EXPECT_EQ(results[0], Result::new_game);
  EXPECT_FALSE(system().contains_screen(dialog.get()));
  // One more round, in which a late second report would turn up.
  settle();
  EXPECT_EQ(results.size(), 1u);
}

namespace {

struct Difficulty : Dialogs {
  std::shared_ptr<gv::User> user;
  int done = 0;
  // Starts an adventure game for a new Ann with the given past. The user list is local and ends
  // with the call, while the shared pointer in the fixture keeps the user for the checks. The user
  // is set in the session before the game is started.
  void start_game(bool played_before, const std::vector<std::string>& flags) {
    gv::UserList users;
    user = users.create_user("Ann");
    if (played_before) user->add_played_mode("adventure");
    for (const std::string& flag : flags) user->set_flag(flag);
    session->set_user(user);
    session->get_saved_games()->new_game("adventure");
    ASSERT_NE(session->get_game(), nullptr);
  }
  // The screen gets its callback after construction, and done counts the calls, so a repeated one
  // shows.
  std::unique_ptr<gv::SelectDifficultScreen> make() {
    auto screen = std::make_unique<gv::SelectDifficultScreen>(session.get());
    screen->set_on_done([this] { ++done; });
    return screen;
  }
};

}  // namespace

TEST_F(Difficulty, TheBoxIsTickedExactlyOnAUsersFirstGameOfTheMode) {
  start_game(false, {});
  EXPECT_TRUE(make()->tutorial_check_box().is_checked());
  // Starting the game did not itself count as having played the mode, as the ticked box above
  // shows. Once the mode is recorded, a newly built dialog starts unticked.
  user->add_played_mode("adventure");
  EXPECT_FALSE(make()->tutorial_check_box().is_checked());
}

TEST_F(Difficulty, ChoosingWritesTheGameAndTheUserThenPopsAndCallsBack) {
  struct Case {
    const char* name;
    bool played_before;
    bool tick;  // the box as the player leaves it
    bool hardcore;
    bool flags_kept;
  };
  // The box starts ticked only for a first game, so the second and third rows change it and the
  // other two leave it as it was. The third, for example, starts unticked and is ticked: with
  // hardcore chosen the difficulty is 1, the tutorial is on, and both flags are gone.
  const Case cases[] = {
      {"first game, casual, tips", false, true, false, false},
      {"first game, unticked", false, false, true, true},
      {"played before, ticked again", true, true, true, false},
      {"played before, unticked", true, false, false, true},
  };
  for (const Case& c : cases) {
    done = 0;
    // A new user for each case brings both flags back after a ticked case has cleared them.
    start_game(c.played_before, {"water", "flower"});
    auto dialog = make();
    show(*dialog);
    dialog->tutorial_check_box().set_checked(c.tick);
    click(c.hardcore ? dialog->hardcore_button() : dialog->casual_button());
    // The callback and all the writes are checked before settle, so they must happen within the
    // click; only the pop waits.
    EXPECT_EQ(done, 1) << c.name;
    gv::Game* game = session->get_game();
    EXPECT_EQ(game->get_difficulty(), c.hardcore ? 1u : 0u) << c.name;
    EXPECT_EQ(game->get_tutorial_manager().is_enabled(), c.tick) << c.name;
    EXPECT_EQ(user->has_flag("water"), c.flags_kept) << c.name;
    EXPECT_EQ(user->has_flag("flower"), c.flags_kept) << c.name;
    settle();
    EXPECT_FALSE(system().contains_screen(dialog.get())) << c.name;
    EXPECT_EQ(done, 1) << c.name;
  }
}

TEST_F(Difficulty, EscapeAndEnterLeaveItOpen) {
  start_game(false, {});
  auto dialog = make();
  show(*dialog);
  dialog->on_escape();
  dialog->on_accept();
  // One settle serves both keys: a pop queued by either would take the dialog off the top.
  settle();
  EXPECT_EQ(done, 0);
  EXPECT_EQ(system().top_screen(), dialog.get());
}

TEST_F(Difficulty, TheBoxFollowsItsPropertiesAndSitsAtTheOriginWithoutThem) {
  start_game(false, {});
  // Built while neither property is set, so position and size both fall back to 0; 0.
  auto plain = make();
  EXPECT_EQ(plain->tutorial_check_box().position(), zorel::math::Point2I(0, 0));
  EXPECT_EQ(plain->tutorial_check_box().dimensions(), zorel::math::Dimensions2I(0, 0));
  set("root/screens/select_difficult_screen", "enable_tutorial_pos", "210; 250");
  set("root/screens/select_difficult_screen", "enable_tutorial_dim", "28; 27");
  // A second dialog is built after the properties are set. The two numbers of each pair differ,
  // 210 and 250, 28 and 27, so swapped coordinates or sides would fail.
  auto placed = make();
  EXPECT_EQ(placed->tutorial_check_box().position(), zorel::math::Point2I(210, 250));
  EXPECT_EQ(placed->tutorial_check_box().dimensions(), zorel::math::Dimensions2I(28, 27));
}
