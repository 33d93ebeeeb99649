// Buttons (events, hover fades) and dialogs (buttons, layout, colours, drag, results).
#include <climits>

#include <gtest/gtest.h>

#include "engine/gfx/MemoryImage.h"
#include "engine/widget/ButtonListener.h"
#include "engine/widget/ButtonWidget.h"
#include "engine/widget/Dialog.h"
#include "engine/widget/DialogButton.h"
#include "engine/widget/DialogListener.h"
#include "engine/widget/WidgetManager.h"
#include "widget_test_util.h"

using namespace Nimb;
using widget_test::ClearDirty;
using widget_test::ManagerFixture;
using Log = std::vector<std::string>;

namespace {

// Both interfaces write into one log, so a test can compare the text and the order of button and
// dialog events in a single vector. Ids and arguments are part of each entry, which makes a wrong
// id fail as clearly as a missing event.
class RecordingListener : public ButtonListener, public DialogListener {
public:
  Log log;
  void ButtonPress(int id, int count) override {
    log.push_back("Press(" + std::to_string(id) + "," + std::to_string(count) + ")");
  }
  void ButtonDepress(int id) override { log.push_back("Depress(" + std::to_string(id) + ")"); }
  void ButtonDownTick(int id) override { log.push_back("Tick(" + std::to_string(id) + ")"); }
  void ButtonMouseEnter(int id) override { log.push_back("Enter(" + std::to_string(id) + ")"); }
  void ButtonMouseLeave(int id) override { log.push_back("Leave(" + std::to_string(id) + ")"); }
  void ButtonMouseMove(int id, int x, int y) override {
    log.push_back("Move(" + std::to_string(id) + "," + std::to_string(x) + "," + std::to_string(y) + ")");
  }
  void DialogButtonPress(int dialog, int button) override {
    log.push_back("DialogPress(" + std::to_string(dialog) + "," + std::to_string(button) + ")");
  }
  void DialogButtonDepress(int dialog, int button) override {
    log.push_back("DialogDepress(" + std::to_string(dialog) + "," + std::to_string(button) + ")");
  }
};

struct ButtonFixture : ManagerFixture {
  RecordingListener listener;
  // Declared after the listener it points to, and members are destroyed in reverse order, so the
  // listener outlives the button.
  ButtonWidget button{7, &listener};
  ButtonFixture() {
    // Covers 100..179 x 100..119 on screen. The tests below therefore use 110,105 as a point on
    // the button (10,5 within it) and 300,300 as one off it.
    button.Resize(100, 100, 80, 20);
    manager.AddWidget(&button);
  }
  // The manager belongs to the base fixture and is destroyed after this class's members, so the
  // button has to leave it here, while both still exist.
  ~ButtonFixture() { manager.RemoveWidget(&button); }
};

}  // namespace

TEST(ButtonWidgetTest, AClickIsAReleaseOverTheButton) {
  struct Case {
    const char* what;
    std::vector<std::pair<int, int>> moves;  // while held
    bool expectDepress;
  };
  const Case cases[] = {
      {"press and release in place", {}, true},
      {"moved off before the release", {{300, 300}}, false},
      {"moved off and back on", {{300, 300}, {110, 105}}, true},
  };
  for (const Case& c : cases) {
    ButtonFixture f;
    f.manager.MouseMove(110, 105);
    f.manager.MouseDown(110, 105, 1);
    for (auto [x, y] : c.moves) f.manager.MouseMove(x, y);
    // The release happens where the last move left the pointer, or at the press point when there
    // was none, so it never brings in a position the case did not list.
    auto [ux, uy] = c.moves.empty() ? std::make_pair(110, 105) : c.moves.back();
    f.manager.MouseUp(ux, uy, 1);
    // Only the two click events are counted. The log also holds Enter, Leave and Move entries that
    // differ from case to case, so comparing it whole would tie this test to hovering.
    int presses = 0;
    int depresses = 0;
    for (const std::string& e : f.listener.log) {
      if (e == "Press(7,1)") ++presses;
      if (e == "Depress(7)") ++depresses;
    }
    EXPECT_EQ(presses, 1) << c.what;
    EXPECT_EQ(depresses, c.expectDepress ? 1 : 0) << c.what;
  }
}

TEST(ButtonWidgetTest, NoClickWhileTheApplicationLacksTheFocus) {
  ButtonFixture f;
  f.manager.MouseMove(110, 105);
  f.manager.MouseDown(110, 105, 1);
  // The focus goes between press and release while the pointer stays on the button, so position
  // cannot be what stops the click. Press remaining the last entry shows that the release logged
  // nothing at all.
  f.manager.hasFocus = false;
  f.manager.MouseUp(110, 105, 1);
  EXPECT_EQ(f.listener.log.back(), "Press(7,1)");
}

TEST(ButtonWidgetTest, HoverAndHeldTicksAreReportedById) {
  ButtonFixture f;
  f.manager.MouseMove(110, 105);
  f.manager.MouseDown(110, 105, 2);
  f.manager.UpdateFrame();
  f.manager.UpdateFrame();
  f.manager.MouseMove(300, 300);  // held off the button: no ticks
  f.manager.UpdateFrame();
  f.manager.MouseUp(300, 300, 2);
  // Move carries coordinates relative to the button: 110 - 100 = 10 and 105 - 100 = 5. The click
  // count 2 passes through to Press. Leave being last shows that neither the update nor the
  // release off the button added an entry.
  EXPECT_EQ(f.listener.log, (Log{"Enter(7)", "Move(7,10,5)", "Press(7,2)", "Tick(7)", "Tick(7)",
                                 "Leave(7)"}));
  EXPECT_TRUE(f.button.hasAlpha);
}

// While hovered, overAlpha rises by the fade-in speed per update and stops at 1; after leaving it
// falls by the fade-out speed and stops at 0. A speed of 0 means no fade in that direction, and
// the leave event itself then sets the value: 1 without a fade-in, 0 without a fade-out.
TEST(ButtonWidgetTest, HoverFadesStepOncePerUpdate) {
  struct Case {
    const char* what;
    double speed, fadeIn;
    std::vector<double> whileOver;  // overAlpha after each update while hovered
    double atLeave;
    std::vector<double> afterLeave;
  };
  const Case cases[] = {
      {"fade in and out", 0.25, 0.5, {0.5, 1, 1}, 1, {0.75, 0.5, 0.25, 0, 0}},
      {"no fade in: leaving starts the fade-out at full strength", 0.25, 0, {0, 0}, 1,
       {0.75, 0.5, 0.25, 0}},
      {"no fade-out speed: gone at once", 0, 0.5, {0.5, 1}, 0, {0}},
  };
  for (const Case& c : cases) {
    ButtonFixture f;
    f.button.overAlphaSpeed = c.speed;
    f.button.overAlphaFadeInSpeed = c.fadeIn;
    f.manager.MouseMove(110, 105);
    for (double expected : c.whileOver) {
      f.manager.UpdateFrame();
      EXPECT_DOUBLE_EQ(f.button.overAlpha, expected) << c.what;
    }
    f.manager.MouseMove(300, 300);
    // Checked before the next update, so this is what the leave event alone did to the value.
    EXPECT_DOUBLE_EQ(f.button.overAlpha, c.atLeave) << c.what;
    for (double expected : c.afterLeave) {
      ClearDirty(f.manager);
      // Read before the update, because the step from 0.25 to 0 must still redraw to remove the
      // last trace of the hover look, while a step from 0 to 0 must not.
      bool wasFading = f.button.overAlpha > 0;
      f.manager.UpdateFrame();
      EXPECT_DOUBLE_EQ(f.button.overAlpha, expected) << c.what;
      EXPECT_EQ(f.button.dirty, wasFading) << c.what;  // every step redraws
    }
  }
}

TEST(ButtonWidgetTest, EnteringMarksDirtyOnlyWhenTheLookChanges) {
  ButtonFixture f;
  ClearDirty(f.manager);
  f.manager.MouseMove(110, 105);  // same colours, no hover image: the look stays
  EXPECT_FALSE(f.button.dirty);
  f.manager.MouseMove(300, 300);
  // A highlight colour that differs from the label colour makes hovering visible. The flags are
  // cleared after this call, so a dirty button can only come from entering it.
  f.button.SetColor(ButtonWidget::COLOR_LABEL_HILITE, Color(255, 0, 0));
  ClearDirty(f.manager);
  f.manager.MouseMove(110, 105);
  EXPECT_TRUE(f.button.dirty);
}

TEST(ButtonWidgetTest, IsButtonDownNeedsPressHoverAndEnabled) {
  ButtonFixture f;
  f.manager.MouseMove(110, 105);
  f.manager.MouseDown(110, 105, 1);
  EXPECT_TRUE(f.button.IsButtonDown());
  // The mouse button is still held here; only the hover is lost.
  f.manager.MouseMove(300, 300);
  EXPECT_FALSE(f.button.IsButtonDown());
  // With no image, a rectangle 5 wide and 0 high is enough, while one 0 wide and 5 high is not,
  // even with a position other than 0,0.
  EXPECT_TRUE(ButtonWidget::HaveButtonImage(nullptr, Rect(0, 0, 5, 0)));
  EXPECT_FALSE(ButtonWidget::HaveButtonImage(nullptr, Rect(3, 3, 0, 5)));
}

// --- dialogs ---

namespace {

// The dialog is built on request rather than in a constructor, because the button mode, image and
// footer are fixed when it is created. Its id is 42, the first number in the logged dialog events.
struct DialogFixture : ManagerFixture {
  RecordingListener listener;
  std::unique_ptr<Dialog> dialog;

  void MakeDialog(int mode, Image* buttonImage = nullptr, const std::wstring& footer = L"Footer") {
    dialog = std::make_unique<Dialog>(nullptr, buttonImage, 42, true, L"Header", L"", footer, mode);
    dialog->dialogListener = &listener;
  }
  ~DialogFixture() {
    // A test may never add the dialog, or may have removed it already; a null widgetManager marks
    // both cases. Removal must happen here, before the dialog is destroyed, and takes its buttons
    // out of the manager too.
    if (dialog != nullptr && dialog->widgetManager != nullptr) manager.RemoveWidget(dialog.get());
  }
};

}  // namespace

TEST(DialogTest, ButtonModesMakeTheirButtons) {
  struct Case {
    int mode;
    const wchar_t* yes;
    const wchar_t* no;
  };
  // Mode 3 makes a single button labelled with the footer text. Mode 0 and the unknown mode 7 make
  // none, so both pointers must be checked for null before use.
  const Case cases[] = {{1, L"YES", L"NO"}, {2, L"OK", L"CANCEL"}, {3, L"Footer", nullptr},
                        {0, nullptr, nullptr}, {7, nullptr, nullptr}};
  for (const Case& c : cases) {
    DialogFixture f;
    f.MakeDialog(c.mode);
    if (c.yes == nullptr) {
      EXPECT_EQ(f.dialog->yesButton, nullptr) << c.mode;
    } else {
      ASSERT_NE(f.dialog->yesButton, nullptr) << c.mode;
      EXPECT_EQ(f.dialog->yesButton->label, c.yes);
      // The ids do not depend on the mode: the first button is 1000 and the second 1001, whatever
      // their labels say. These are the values a dialog later returns as its result.
      EXPECT_EQ(f.dialog->yesButton->id, 1000);
    }
    if (c.no == nullptr) {
      EXPECT_EQ(f.dialog->noButton, nullptr) << c.mode;
    } else {
      ASSERT_NE(f.dialog->noButton, nullptr) << c.mode;
      EXPECT_EQ(f.dialog->noButton->label, c.no);
      EXPECT_EQ(f.dialog->noButton->id, 1001);
    }
    // The height used when there is no button image; with one, the image's own height is taken
    // instead.
    EXPECT_EQ(f.dialog->buttonHeight, 24);
    EXPECT_EQ(f.dialog->priority, 1);
    EXPECT_TRUE(f.dialog->hasAlpha);
  }
}

TEST(DialogTest, ButtonsAreLaidOutAlongTheBottom) {
  DialogFixture two;
  two.MakeDialog(Dialog::BUTTONS_OK_CANCEL);
  two.dialog->Resize(100, 50, 400, 300);
  // Insets of 24 on each side and a gap of 8 leave (400 - 48 - 8) / 2 = 172 per button. The first
  // starts at 100 + 24 = 124, the second at 124 + 172 + 8 = 304, and the top is 50 + 300 - 24 - 24
  // = 302.
  EXPECT_EQ(two.dialog->yesButton->GetRect(), Rect(124, 302, 172, 24));
  EXPECT_EQ(two.dialog->noButton->GetRect(), Rect(304, 302, 172, 24));

  // These are plain fields, so assigning them moves nothing; the Resize that follows lays the
  // buttons out again. The left edge becomes 100 + 24 + 4 + 10 = 138 and the top 50 + 301 - 24 - 6
  // - 24 = 297.
  two.dialog->buttonSidePadding = 10;
  two.dialog->backgroundInsets = Insets(4, 0, 4, 6);
  two.dialog->Resize(100, 50, 400, 301);
  // (400 - 48 - 8 - 20 - 8) / 2 = 158
  EXPECT_EQ(two.dialog->yesButton->GetRect(), Rect(138, 297, 158, 24));
  EXPECT_EQ(two.dialog->noButton->GetRect(), Rect(304, 297, 158, 24));

  DialogFixture one;
  one.MakeDialog(Dialog::BUTTONS_FOOTER);
  one.dialog->Resize(100, 50, 400, 300);
  // A lone button takes the full width between the insets, 400 - 48 = 352, with no gap to
  // subtract.
  EXPECT_EQ(one.dialog->yesButton->GetRect(), Rect(124, 302, 352, 24));
}

TEST(DialogTest, ButtonsJoinAndLeaveTheManagerInFrontOfTheDialog) {
  DialogFixture f;
  f.MakeDialog(Dialog::BUTTONS_YES_NO);
  auto* other = f.Make("Other", 0, 0, 10, 10);
  f.manager.AddWidget(f.dialog.get());
  EXPECT_TRUE(f.manager.HasWidget(f.dialog->yesButton));
  EXPECT_TRUE(f.manager.HasWidget(f.dialog->noButton));
  // Sending the dialog to the back must take its buttons along while keeping them in front of it,
  // or it would cover them. The expected order from the back is dialog, buttons, Other.
  f.manager.BringToBack(f.dialog.get());
  EXPECT_TRUE(f.manager.IsBelow(f.dialog.get(), f.dialog->yesButton));
  EXPECT_TRUE(f.manager.IsBelow(f.dialog.get(), f.dialog->noButton));
  EXPECT_TRUE(f.manager.IsBelow(f.dialog->noButton, other));
  f.manager.RemoveWidget(f.dialog.get());
  EXPECT_FALSE(f.manager.HasWidget(f.dialog->yesButton));
  EXPECT_FALSE(f.manager.HasWidget(f.dialog->noButton));
  // Only Other is left.
  EXPECT_EQ(f.manager.widgets.size(), 1u);
}

TEST(DialogTest, ButtonColoursBelongToEachDialog) {
  // A dialog without a button image draws black labels on the grey built-in buttons; that
  // choice is its own and does not reach the dialogs made after it.
  MemoryImage buttonImage;
  buttonImage.Create(60, 30);
  // Created before the dialog with an image and kept alive beside it, so black labels stored in a
  // shared colour table would show up in the second dialog.
  DialogFixture plain;
  plain.MakeDialog(Dialog::BUTTONS_OK_CANCEL);
  EXPECT_EQ(plain.dialog->GetColor(Dialog::COLOR_BUTTON_TEXT), Color(0, 0, 0));
  EXPECT_EQ(plain.dialog->yesButton->GetColor(ButtonWidget::COLOR_LABEL), Color(0, 0, 0));
  EXPECT_EQ(plain.dialog->noButton->GetColor(ButtonWidget::COLOR_LABEL_HILITE), Color(0, 0, 0));

  DialogFixture imaged;
  imaged.MakeDialog(Dialog::BUTTONS_OK_CANCEL, &buttonImage);
  EXPECT_EQ(imaged.dialog->buttonHeight, 30);
  EXPECT_EQ(imaged.dialog->GetColor(Dialog::COLOR_BUTTON_TEXT), Color(255, 255, 255));
  EXPECT_EQ(imaged.dialog->yesButton->GetColor(ButtonWidget::COLOR_LABEL), Color(255, 255, 255));
  EXPECT_EQ(imaged.dialog->GetColor(Dialog::COLOR_LINES), Color(255, 255, 0));
  EXPECT_EQ(imaged.dialog->GetColor(Dialog::COLOR_BKG), Color(80, 80, 80));

  // A colour set later on the dialog reaches its buttons.
  imaged.dialog->SetColor(Dialog::COLOR_BUTTON_TEXT_HILITE, Color(1, 2, 3));
  EXPECT_EQ(imaged.dialog->noButton->GetColor(ButtonWidget::COLOR_LABEL_HILITE), Color(1, 2, 3));
}

// The pointer grabs the dialog 10,10 inside its corner, and the new position is the pointer minus
// that offset, then clamped. For example, -500 - 10 = -510 becomes -8, while 160,130 gives 150,120
// unclamped. Each axis is limited separately: x to -8..608 and y to -8..508.
TEST(DialogTest, DraggingIsClampedEightPixelsBeyondTheScreen) {
  struct Case {
    int toX, toY;
    int expectX, expectY;
  };
  const Case cases[] = {
      {-500, 110, -8, 100},   // toward the left edge
      {2000, 110, 608, 100},  // toward the right edge: 800 - 200 + 8
      {110, -500, 100, -8},
      {110, 2000, 100, 508},  // 600 - 100 + 8
      {160, 130, 150, 120},   // free movement keeps the grab point
  };
  for (const Case& c : cases) {
    DialogFixture f;
    // Without buttons, the press is sure to land on the dialog itself.
    f.MakeDialog(Dialog::BUTTONS_NONE);
    f.dialog->Resize(100, 100, 200, 100);
    f.manager.AddWidget(f.dialog.get());
    f.manager.MouseMove(110, 110);
    f.manager.MouseDown(110, 110, 1);
    EXPECT_TRUE(f.dialog->dragging);
    EXPECT_EQ(widget_test::CurrentCursor(f.app), 2);
    f.manager.MouseMove(c.toX, c.toY);
    EXPECT_EQ(f.dialog->x, c.expectX) << c.toX << "," << c.toY;
    EXPECT_EQ(f.dialog->y, c.expectY) << c.toX << "," << c.toY;
    f.manager.MouseUp(c.toX, c.toY, 1);
    EXPECT_FALSE(f.dialog->dragging);
    EXPECT_EQ(widget_test::CurrentCursor(f.app), 0);
  }
}

TEST(DialogTest, ADoubleClickDoesNotStartADrag) {
  DialogFixture f;
  f.MakeDialog(Dialog::BUTTONS_NONE);
  f.dialog->Resize(100, 100, 200, 100);
  f.manager.AddWidget(f.dialog.get());
  // The last argument is the click count. A count of 1 at this same point starts a drag in the
  // test above.
  f.manager.MouseDown(110, 110, 2);
  EXPECT_FALSE(f.dialog->dragging);
}

TEST(DialogTest, ReleasedButtonsBecomeTheResultAndReachTheListener) {
  DialogFixture f;
  f.MakeDialog(Dialog::BUTTONS_OK_CANCEL);
  f.manager.AddWidget(f.dialog.get());
  f.dialog->Resize(100, 50, 400, 300);
  // INT_MAX stands for no answer yet and cannot be confused with the button ids 1000 and 1001.
  EXPECT_EQ(f.dialog->result, INT_MAX);
  // Press CANCEL, release it.
  f.manager.MouseMove(310, 310);
  f.manager.MouseDown(310, 310, 1);
  f.manager.MouseUp(310, 310, 1);
  EXPECT_EQ(f.dialog->result, 1001);
  // The buttons report to the dialog, which passes presses and releases on with its own id in
  // front. The pointer also entered the button, yet no hover event reaches the dialog's listener.
  EXPECT_EQ(f.listener.log, (Log{"DialogPress(42,1001)", "DialogDepress(42,1001)"}));
  f.dialog->ButtonDepress(5);  // not a dialog button: ignored
  EXPECT_EQ(f.dialog->result, 1001);
}

TEST(DialogTest, WaitForResultRunsTheMainLoopUntilAnAnswer) {
  DialogFixture f;
  f.MakeDialog(Dialog::BUTTONS_YES_NO);
  f.manager.AddWidget(f.dialog.get());
  // An upper bound only: if the wait missed the answer, the loop would still end and the test
  // would fail rather than hang.
  f.app.stepLimit = 100;
  f.app.onStep = [&] {
    // Answers from inside the loop, as a released YES button would. The step count staying at 3
    // shows that the result is looked at before another step is run.
    if (f.app.steps == 3) f.dialog->ButtonDepress(1000);
  };
  EXPECT_EQ(f.dialog->WaitForResult(true), 1000);
  EXPECT_EQ(f.app.steps, 3);
  // Passing true has the application kill the dialog, exactly once and by its id, before the wait
  // returns.
  EXPECT_EQ(f.app.killedDialogs, std::vector<int>{42});
}

TEST(DialogTest, WaitForResultEndsWhenTheLoopStopsOrTheDialogLeaves) {
  DialogFixture closing;
  closing.MakeDialog(Dialog::BUTTONS_YES_NO);
  closing.manager.AddWidget(closing.dialog.get());
  closing.app.stepLimit = 4;  // the application is closing after four steps
  EXPECT_EQ(closing.dialog->WaitForResult(false), INT_MAX);
  EXPECT_EQ(closing.app.steps, 4);

  DialogFixture leaving;
  leaving.MakeDialog(Dialog::BUTTONS_YES_NO);
  leaving.manager.AddWidget(leaving.dialog.get());
  leaving.app.stepLimit = 100;
  leaving.app.onStep = [&] {
    // The dialog leaves the manager in the middle of a step, but the fixture still owns the
    // object, so the wait can go on reading it. With no answer given, the result is still INT_MAX.
    if (leaving.app.steps == 2) leaving.manager.RemoveWidget(leaving.dialog.get());
  };
  EXPECT_EQ(leaving.dialog->WaitForResult(false), INT_MAX);
  EXPECT_EQ(leaving.app.steps, 2);
}

TEST(DialogTest, PreferredHeightAddsTheParts) {
  // Declared before the fixtures, so it outlives each dialog that is given its address.
  widget_test::FixedFont font;  // height 14, ascent padding 1, line spacing 16
  DialogFixture f;
  f.MakeDialog(Dialog::BUTTONS_OK_CANCEL);
  f.dialog->SetHeaderFont(&font);
  f.dialog->SetLinesFont(&font);
  // 48 insets + (14 - 1) header + 8 + 16 footer + 8 + 24 + 8 buttons
  EXPECT_EQ(f.dialog->GetPreferredHeight(400), 125);

  DialogFixture footerButton;
  footerButton.MakeDialog(Dialog::BUTTONS_FOOTER);
  footerButton.dialog->SetHeaderFont(&font);
  footerButton.dialog->SetLinesFont(&font);
  // the footer is the button's label, not a line of its own
  EXPECT_EQ(footerButton.dialog->GetPreferredHeight(400), 48 + 13 + 8 + 32);

  // Body lines are wrapped to the content width: "aaa bbb" in 50 pixels takes two lines,
  // 4 + (9 + 16 + 16) - 16 = 29 pixels.
  DialogFixture wrapped;
  // Built directly because MakeDialog always sets a header and passes true for modal. Here only
  // the body text adds to the insets.
  wrapped.dialog = std::make_unique<Dialog>(nullptr, nullptr, 1, false, L"", L"aaa bbb", L"", 0);
  wrapped.dialog->SetHeaderFont(&font);
  wrapped.dialog->SetLinesFont(&font);
  EXPECT_EQ(wrapped.dialog->GetPreferredHeight(48 + 4 + 50), 48 + 29);
  // At 70 pixels the text fits on one line, which saves one line spacing: 29 - 16 = 13.
  EXPECT_EQ(wrapped.dialog->GetPreferredHeight(48 + 4 + 70), 48 + 13);

  DialogFixture bare;
  bare.dialog = std::make_unique<Dialog>(nullptr, nullptr, 1, false, L"", L"", L"", 0);
  bare.dialog->SetHeaderFont(&font);
  bare.dialog->SetLinesFont(&font);
  // Absent parts add neither height nor gaps, even with both fonts set, so only the insets remain.
  EXPECT_EQ(bare.dialog->GetPreferredHeight(400), 48);
  EXPECT_FALSE(bare.dialog->IsModal());
}
