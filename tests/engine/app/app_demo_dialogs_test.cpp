// The demo player's "Jump To Time" and "Marker List" dialogs, driven through window messages as
// a person at the keyboard and mouse would: shown by the player keys, filled from the settings
// and the recording's markers, answered, and closed with the recording standing still meanwhile.
#include "app_fixture.h"
#include "engine/widget/Dialog.h"
#include "engine/widget/DialogButton.h"
#include "engine/widget/EditWidget.h"
#include "engine/widget/ListWidget.h"
#include "platform/Window.h"

using namespace gvtest;
using namespace platform;

namespace {

constexpr const char* kSettingsKey = "HKEY_CURRENT_USER\\SOFTWARE\\Tests\\Shell";

struct PlayerDialogs : ::testing::Test {
  TestEnvironment env;
  std::unique_ptr<TestApp> app{new TestApp(env.root.path + "/registry")};

  void SetUp() override {
    app->SetCommandLine("greenvale");
    app->Init();
    ASSERT_NE(app->mHWnd, kNoWindow);
    // A recording of 10000 updates, played up to update 100; its input has all been read.
    app->mPlayingDemoBuffer = true;
    app->mDemoEnded = true;
    app->mDemoLength = 10000;
    app->mUpdateCount = 100;
  }
  void TearDown() override {
    if (app) app->mPlayingDemoBuffer = false;
  }

  void Type(const std::string& text) {
    for (char c : text) app->Send(WM_CHAR, static_cast<uintptr_t>(c));
  }
  void Click(uint32_t down, uint32_t up, int x, int y) {
    app->Send(WM_MOUSEMOVE, 0, MakeLParam(x, y));
    app->Send(down, MK_LBUTTON, MakeLParam(x, y));
    app->Send(up, 0, MakeLParam(x, y));
  }
  void ClickButton(Nimb::ButtonWidget* button) {
    Nimb::Rect r = button->GetRect();
    Click(WM_LBUTTONDOWN, WM_LBUTTONUP, r.x + r.width / 2, r.y + r.height / 2);
  }
  template <class T>
  T* Child(Nimb::Dialog* dialog) {
    for (Nimb::Widget* w : dialog->widgets)
      if (auto* t = dynamic_cast<T*>(w)) return t;
    return nullptr;
  }
};

}  // namespace

TEST_F(PlayerDialogs, JumpToTimeIsPrefilledTypedIntoAndAnswered) {
  app->store.SetValue(kSettingsKey, "DemoJumpTime", REG_SZ, std::string("1:30\0", 5));
  Type("J");
  app->ProcessDeferredMessages(false);
  ASSERT_TRUE(app->PlayerDialogShown());
  Nimb::Dialog* dialog = app->GetDialog(-101);
  ASSERT_NE(dialog, nullptr);
  EXPECT_EQ(dialog->dialogHeader, L"Jump To Time");
  EXPECT_EQ(dialog->yesButton->label, L"Ok");
  EXPECT_EQ(dialog->noButton->label, L"Cancel");
  auto* field = Child<Nimb::EditWidget>(dialog);
  ASSERT_NE(field, nullptr);
  // The last time entered, all of it selected; the field has the keyboard.
  EXPECT_EQ(field->string, L"1:30");
  EXPECT_EQ(field->hilitePos, 0);
  EXPECT_EQ(field->cursorPos, 4);
  EXPECT_EQ(app->mWidgetManager->focusWidget, field);

  // Digits are typed into the field, not taken as player keys ('0' would jump to the end).
  Type("0:2");
  app->ProcessDeferredMessages(false);
  EXPECT_EQ(field->string, L"0:2");
  EXPECT_EQ(app->mFastForwardToUpdateNum, 0);

  // The recording stands still while the dialog is up, and the dialog is drawn.
  const int draws = app->drawCalls;
  for (int i = 0; i < 6; ++i) app->UpdateAppStep();
  EXPECT_EQ(app->mUpdateCount, 100);
  EXPECT_GT(app->drawCalls, draws);

  // Ok: two seconds (and one more) before the end, remembered for next time.
  ClickButton(dialog->yesButton);
  app->ProcessDeferredMessages(false);
  EXPECT_FALSE(app->PlayerDialogShown());
  EXPECT_EQ(app->GetDialog(-101), nullptr);
  EXPECT_EQ(app->mFastForwardToUpdateNum, 10000 - 300);
  uint32_t type = 0;
  std::string data;
  ASSERT_TRUE(app->store.QueryValue(kSettingsKey, "DemoJumpTime", type, data));
  EXPECT_EQ(data, std::string("0:2\0", 4));
  EXPECT_EQ(app->buttonDepressed, 0) << "the game hears nothing of the player's dialogs";
}

TEST_F(PlayerDialogs, ReturnAnswersAndCancelLeavesEverything) {
  Type("j");
  app->ProcessDeferredMessages(false);
  ASSERT_TRUE(app->PlayerDialogShown());
  auto* field = Child<Nimb::EditWidget>(app->GetDialog(-101));
  ASSERT_NE(field, nullptr);
  EXPECT_EQ(field->string, L"") << "nothing stored yet";
  Type("5");
  app->Send(WM_KEYDOWN, VK_RETURN);
  app->Send(WM_KEYUP, VK_RETURN);
  app->ProcessDeferredMessages(false);
  EXPECT_FALSE(app->PlayerDialogShown());
  EXPECT_EQ(app->mFastForwardToUpdateNum, 10000 - 600);

  // Cancel: no jump, the stored time stays; the player keys work again afterwards.
  app->mFastForwardToUpdateNum = 0;
  Type("J");
  app->ProcessDeferredMessages(false);
  ASSERT_TRUE(app->PlayerDialogShown());
  Type("9");
  app->ProcessDeferredMessages(false);
  ClickButton(app->GetDialog(-101)->noButton);
  app->ProcessDeferredMessages(false);
  EXPECT_FALSE(app->PlayerDialogShown());
  EXPECT_EQ(app->mFastForwardToUpdateNum, 0);
  uint32_t type = 0;
  std::string data;
  ASSERT_TRUE(app->store.QueryValue(kSettingsKey, "DemoJumpTime", type, data));
  EXPECT_EQ(data, std::string("5\0", 2));
  Type("0");
  EXPECT_EQ(app->mFastForwardToUpdateNum, 10000);
}

TEST_F(PlayerDialogs, MarkerListJumpsToTheDoubleClickedMarkerAhead) {
  app->mDemoMarkerList = {{"Start", 50}, {"Harvest", 9700}, {"Storm", 1000}};
  Type("L");
  app->ProcessDeferredMessages(false);
  ASSERT_TRUE(app->PlayerDialogShown());
  Nimb::Dialog* dialog = app->GetDialog(-102);
  ASSERT_NE(dialog, nullptr);
  EXPECT_EQ(dialog->dialogHeader, L"Marker List");
  auto* list = Child<Nimb::ListWidget>(dialog);
  ASSERT_NE(list, nullptr);
  // Only the markers still ahead, with the time left after each.
  ASSERT_EQ(list->GetLineCount(), 2);
  EXPECT_EQ(list->GetStringAt(0), L"Harvest (00:00:03)");
  EXPECT_EQ(list->GetStringAt(1), L"Storm (00:01:30)");

  // A single click on the second line does nothing; a double click jumps there.
  Nimb::Rect r = list->GetRect();
  const int x = dialog->x + r.x + 20;
  const int y = dialog->y + r.y + 4 + list->GetLineHeight() * 3 / 2;
  Click(WM_LBUTTONDOWN, WM_LBUTTONUP, x, y);
  app->ProcessDeferredMessages(false);
  EXPECT_TRUE(app->PlayerDialogShown());
  Click(WM_LBUTTONDBLCLK, WM_LBUTTONUP, x, y);
  app->ProcessDeferredMessages(false);
  EXPECT_FALSE(app->PlayerDialogShown());
  EXPECT_EQ(app->mFastForwardToUpdateNum, 1000);
}

TEST_F(PlayerDialogs, MarkerListClosesWithoutAJump) {
  Type("l");
  app->ProcessDeferredMessages(false);
  Nimb::Dialog* dialog = app->GetDialog(-102);
  ASSERT_NE(dialog, nullptr);
  EXPECT_EQ(Child<Nimb::ListWidget>(dialog)->GetLineCount(), 0);
  EXPECT_EQ(dialog->yesButton->label, L"Close");
  // While it is up, a second player key opens nothing more.
  Type("J");
  app->ProcessDeferredMessages(false);
  EXPECT_EQ(app->GetDialog(-101), nullptr);
  ClickButton(dialog->yesButton);
  app->ProcessDeferredMessages(false);
  EXPECT_FALSE(app->PlayerDialogShown());
  EXPECT_EQ(app->mFastForwardToUpdateNum, 0);
}

TEST_F(PlayerDialogs, ADialogStillUpGoesWithTheApplication) {
  Type("J");
  app->ProcessDeferredMessages(false);
  ASSERT_TRUE(app->PlayerDialogShown());
  app->mPlayingDemoBuffer = false;  // (a playback's own shut-down reads are another test's)
  app.reset();  // no leak, no use of a widget after it went (the sanitizers watch)
}
