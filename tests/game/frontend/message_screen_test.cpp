// The message box: its buttons per set, the answers of Enter, Escape and clicks, the result
// kept for the owner, one answer per box, and the pop it queues itself.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/lumora/gui/TextSpot.h"
#include "core/lumora/screens/ScreenControl.h"
#include "engine/gfx/MemoryImage.h"
#include "engine/widget/WidgetManager.h"
#include "game/frontend/MessageScreen.h"
#include "platform/WinMessages.h"
#include "tests/game/frontend/FrontEndKit.h"

using zorel::green_vale::MessageScreen;
using zorel::math::Dimensions2I;

namespace {

struct MessageBox : fronttest::FrontEnd {
  std::unique_ptr<zorel::lumora::BasicScreen> owner_screen;
  zorel::lumora::BasicScreen* owner = nullptr;
  std::vector<MessageScreen::ButtonType> answers;
  void TearDown() override {
    pop_all();
    owner_screen.reset();
    FrontEnd::TearDown();
  }
  std::unique_ptr<MessageScreen> make(int set, const std::string& path = "root/load_slot/@confirm") {
    return std::make_unique<MessageScreen>(app.get(), set, path,
                                           [this](MessageScreen::ButtonType a) { answers.push_back(a); });
  }
  // The box over a plain base screen, shown.
  void show(MessageScreen& box) {
    if (!owner_screen) {
      owner_screen = std::make_unique<zorel::lumora::BasicScreen>(&system(), "root/owner");
      owner = owner_screen.get();
      system().push_screen(owner);
    }
    system().push_modal_screen(&box);
    settle();
    ASSERT_EQ(system().top_screen(), &box);
  }
};

}  // namespace

TEST_F(MessageBox, ShowsTheButtonsOfItsSetAndTheTextOfItsPath) {
  auto ok = make(MessageScreen::ok_button_set);
  EXPECT_TRUE(ok->ok_button().is_visible());
  EXPECT_FALSE(ok->yes_button().is_visible());
  EXPECT_FALSE(ok->no_button().is_visible());
  EXPECT_EQ(ok->text().spot()->text(), L"Leave this game and load the saved one?");
  EXPECT_EQ(ok->ok_button().label_text(), L"OK");

  auto yes_no = make(MessageScreen::yes_no_button_set);
  EXPECT_FALSE(yes_no->ok_button().is_visible());
  EXPECT_TRUE(yes_no->yes_button().is_visible());
  EXPECT_TRUE(yes_no->no_button().is_visible());
  EXPECT_EQ(yes_no->yes_button().label_text(), L"Yes");
  EXPECT_EQ(yes_no->no_button().label_text(), L"No");

  MessageScreen finished(app.get(), MessageScreen::ok_button_set, std::wstring(L"Delete Ann?"));
  EXPECT_EQ(finished.text().spot()->text(), L"Delete Ann?");
}

TEST_F(MessageBox, TakesTheSizeOfTheDialogPicture) {
  auto box = make(MessageScreen::ok_button_set);
  EXPECT_EQ(box->control()->dimensions(), Dimensions2I(420, 260));
}

TEST_F(MessageBox, AButtonSetOtherThanOkAndYesNoIsRefused) {
  for (int set : {-1, 2}) {
    try {
      make(set);
      ADD_FAILURE() << set;
    } catch (const char* text) {
      EXPECT_EQ(std::string(text), "unknown button set type");
    }
  }
}

TEST_F(MessageBox, EnterEscapeAndClicksAnswerAsTheSetSays) {
  enum Action { enter, escape, click_ok, click_yes, click_no };
  struct Case {
    int set;
    Action action;
    MessageScreen::ButtonType want;
  };
  const Case cases[] = {
      {MessageScreen::ok_button_set, enter, MessageScreen::ok},
      {MessageScreen::ok_button_set, escape, MessageScreen::ok},
      {MessageScreen::ok_button_set, click_ok, MessageScreen::ok},
      {MessageScreen::yes_no_button_set, enter, MessageScreen::yes},
      {MessageScreen::yes_no_button_set, escape, MessageScreen::no},
      {MessageScreen::yes_no_button_set, click_yes, MessageScreen::yes},
      {MessageScreen::yes_no_button_set, click_no, MessageScreen::no},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.action));
    answers.clear();
    auto box = make(c.set);
    show(*box);
    MessageScreen::ButtonType got = MessageScreen::no;
    EXPECT_FALSE(box->result(got));
    switch (c.action) {
      case enter: box->on_accept(); break;
      case escape: box->on_escape(); break;
      case click_ok: click(box->ok_button()); break;
      case click_yes: click(box->yes_button()); break;
      case click_no: click(box->no_button()); break;
    }
    // Reported at once, while the box is still on the stack.
    EXPECT_EQ(answers, std::vector<MessageScreen::ButtonType>{c.want});
    EXPECT_EQ(system().top_screen(), box.get());
    settle();
    EXPECT_EQ(system().top_screen(), owner);
    ASSERT_TRUE(box->result(got));
    EXPECT_EQ(got, c.want);
  }
}

TEST_F(MessageBox, ResultBeforeAnAnswerLeavesItsArgument) {
  MessageScreen box(app.get(), MessageScreen::yes_no_button_set, std::string("root/save_slot/@confirm"));
  MessageScreen::ButtonType kept = MessageScreen::yes;
  EXPECT_FALSE(box.result(kept));
  EXPECT_EQ(kept, MessageScreen::yes);
}

TEST_F(MessageBox, WithoutACallbackTheAnswerIsStillKeptAndTheBoxPops) {
  MessageScreen box(app.get(), MessageScreen::yes_no_button_set, std::string("root/save_slot/@confirm"));
  show(box);
  box.on_escape();
  settle();
  EXPECT_EQ(system().top_screen(), owner);
  MessageScreen::ButtonType got = MessageScreen::ok;
  ASSERT_TRUE(box.result(got));
  EXPECT_EQ(got, MessageScreen::no);
}

// Two answers before the queued pop has run: the first holds, the callback runs once and
// only the box leaves the stack, never its owner below.
TEST_F(MessageBox, ASecondAnswerBeforeThePopIsIgnored) {
  auto box = make(MessageScreen::yes_no_button_set);
  show(*box);
  click(box->yes_button());
  click(box->no_button());
  box->on_escape();
  box->on_accept();
  settle();
  EXPECT_EQ(answers, std::vector<MessageScreen::ButtonType>{MessageScreen::yes});
  MessageScreen::ButtonType got = MessageScreen::no;
  ASSERT_TRUE(box->result(got));
  EXPECT_EQ(got, MessageScreen::yes);
  ASSERT_EQ(stack().size(), 1u);
  EXPECT_EQ(system().top_screen(), owner);
}

// Escape pressed while the box fades in (its quarter of a second steps with each frame drawn)
// is the player's answer: the fade takes it, and hands it to the box once the box shows. The
// box answers once, with the set's Escape answer, and not before it shows.
TEST_F(MessageBox, EscapePressedWhileTheBoxFadesInAnswersOnceItShows) {
  auto box = make(MessageScreen::yes_no_button_set);
  Nimb::MemoryImage window;
  window.Create(800, 600);
  app->mWidgetManager->image = &window;
  show(*box);
  ASSERT_TRUE(box->is_effect_shown()) << "no frame drawn yet: the fade has hardly begun";
  system().process_message(platform::WM_KEYDOWN, 27, 0);
  system().process_message(platform::WM_KEYUP, 27, 0);
  settle();
  EXPECT_TRUE(answers.empty());
  // The program's frames: the screens' step, the controls' (the fade steps), the drawing.
  for (int i = 0; i < 40 && box->is_effect_shown(); ++i) {
    system().calculate();
    app->mWidgetManager->UpdateFrame();
    app->mWidgetManager->DrawScreen();
  }
  EXPECT_FALSE(box->is_effect_shown());
  settle();
  EXPECT_EQ(answers, std::vector<MessageScreen::ButtonType>{MessageScreen::no});
  app->mWidgetManager->image = nullptr;
}
