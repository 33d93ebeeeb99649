// Window messages through the shell into the engine's widgets: clicks, typing and modal
// dialogs, and what the next draw puts on the screen image.
#include "app_fixture.h"
#include "engine/gfx/MemoryImage.h"
#include "engine/widget/ButtonWidget.h"
#include "engine/widget/Dialog.h"
#include "engine/widget/DialogButton.h"
#include "engine/widget/EditListener.h"
#include "engine/widget/EditWidget.h"
#include "engine/widget/WidgetManager.h"
#include "platform/Window.h"

using namespace gvtest;
using namespace platform;

namespace {

struct Widgets : ::testing::Test {
  TestEnvironment env;
  std::unique_ptr<TestApp> app{new TestApp(env.root.path + "/registry")};
  Nimb::EditListener editListener;
  std::unique_ptr<Nimb::ButtonWidget> button;
  std::unique_ptr<Nimb::EditWidget> edit;

  void SetUp() override {
    app->SetCommandLine("greenvale");
    app->Init();
    ASSERT_NE(app->mHWnd, kNoWindow);
    button = std::make_unique<Nimb::ButtonWidget>(5, app.get());
    button->Resize(100, 100, 80, 30);
    app->mWidgetManager->AddWidget(button.get());
    edit = std::make_unique<Nimb::EditWidget>(1, &editListener);
    edit->Resize(300, 100, 200, 24);
    app->mWidgetManager->AddWidget(edit.get());
  }
  void TearDown() override {
    app->mWidgetManager->RemoveWidget(button.get());
    app->mWidgetManager->RemoveWidget(edit.get());
  }
  void Click(int x, int y) {
    app->Send(WM_MOUSEMOVE, 0, MakeLParam(x, y));
    app->Send(WM_LBUTTONDOWN, MK_LBUTTON, MakeLParam(x, y));
    app->Send(WM_LBUTTONUP, 0, MakeLParam(x, y));
  }
};

}  // namespace

TEST_F(Widgets, AClickMessageReachesTheButtonsListener) {
  Click(120, 110);
  app->ProcessDeferredMessages(false);
  EXPECT_EQ(app->buttonPressed, 5);
  EXPECT_EQ(app->buttonDepressed, 5);
  EXPECT_EQ(app->mWidgetManager->downButtons, 0);
}

TEST_F(Widgets, ClickingTheFieldGivesItTheKeysAndCharacters) {
  Click(310, 110);
  for (wchar_t c : std::wstring(L"hi")) app->Send(WM_CHAR, static_cast<uintptr_t>(c));
  app->Send(WM_KEYDOWN, VK_LEFT);
  app->Send(WM_KEYUP, VK_LEFT);
  app->Send(WM_CHAR, 'x');
  app->ProcessDeferredMessages(false);
  EXPECT_EQ(app->mWidgetManager->focusWidget, edit.get());
  EXPECT_EQ(edit->string, L"hxi");
}

TEST_F(Widgets, AModalDialogTakesTheClicksUntilItIsAnswered) {
  app->mWidgetManager->SetFocus(edit.get());
  Nimb::Dialog* dialog =
      app->DoDialog(7, true, L"Question", L"Sure?", L"", Nimb::Dialog::BUTTONS_OK_CANCEL);
  ASSERT_NE(dialog, nullptr);
  EXPECT_EQ(app->mWidgetManager->focusWidget, nullptr);  // the field lies below the modal layer
  Click(120, 110);  // the button behind the dialog
  app->ProcessDeferredMessages(false);
  EXPECT_EQ(app->buttonDepressed, 0);

  Nimb::Rect ok = dialog->yesButton->GetRect();
  Click(ok.x + 5, ok.y + 5);
  app->ProcessDeferredMessages(false);
  EXPECT_EQ(dialog->result, Nimb::Dialog::ID_YES);
  EXPECT_EQ(app->buttonDepressed, 2007);  // the application's answer to button 1000 of dialog 7

  app->KillDialog(7);
  EXPECT_EQ(app->mWidgetManager->focusWidget, edit.get());  // given back with the layer
  EXPECT_EQ(app->mWidgetManager->baseModalWidget, nullptr);
}

TEST_F(Widgets, TheNextDrawShowsTheWidgetsOnTheScreenImage) {
  Nimb::MemoryImage* screen = app->mWidgetManager->image;
  ASSERT_NE(screen, nullptr);
  EXPECT_TRUE(app->mWidgetManager->DrawScreen());
  // The screen is a 32-bit display surface, whose opaque fills keep c - 1 of each channel.
  EXPECT_EQ(screen->get_pixel(140, 115), Nimb::Color(211, 211, 211));  // the button's face
  EXPECT_EQ(screen->get_pixel(100, 100), Nimb::Color(254, 254, 254));  // its light edge
  EXPECT_EQ(screen->get_pixel(179, 129), Nimb::Color(0, 0, 0));        // its dark edge
  EXPECT_EQ(screen->get_pixel(450, 110), Nimb::Color(254, 254, 254));  // the field
  EXPECT_FALSE(app->mWidgetManager->DrawScreen());                     // nothing dirty any more
}
