/*
 * Runs a dialog box with up to two buttons: it measures and lays itself out, can be dragged, and
 * turns a button release into a result. The dialog owns its buttons, yet adds them to the widget
 * manager beside itself, so adding, removing, stacking and resizing must each be passed on to them
 * by hand. The buttons report back through the ButtonListener calls; a release stores the result,
 * which ends the loop in WaitForResult, and then informs the dialog listener.
 */
#include "engine/widget/Dialog.h"

#include "engine/gfx/Graphics.h"
#include "engine/gfx/Image.h"
#include "engine/gfx/ImageHost.h"
#include "engine/gfx/SysFont.h"
#include "engine/widget/DialogButton.h"
#include "engine/widget/DialogListener.h"
#include "engine/widget/WidgetHost.h"
#include "engine/widget/WidgetManager.h"

namespace Nimb {

// Copied into the button labels at construction, so a change reaches only dialogs made afterwards.
std::wstring DIALOG_YES_STRING = L"YES";
std::wstring DIALOG_NO_STRING = L"NO";
std::wstring DIALOG_OK_STRING = L"OK";
std::wstring DIALOG_CANCEL_STRING = L"CANCEL";

namespace {

// The defaults every dialog starts from. Never written: a dialog adjusts its own copy,
// so one dialog's change does not reach the dialogs made after it.
const int kDialogColors[Dialog::NUM_COLORS][3] = {{255, 255, 255}, {255, 255, 0},
                                                  {255, 255, 255}, {255, 255, 255},
                                                  {255, 255, 255}, {80, 80, 80},
                                                  {255, 255, 255}};

// The minimum is tested last, so it wins when the range is empty, as when a dialog is much larger
// than the screen.
int ClampInt(int theValue, int theMin, int theMax) {
  if (theValue > theMax) theValue = theMax;
  if (theValue < theMin) theValue = theMin;
  return theValue;
}

}  // namespace

Dialog::Dialog(Image* theComponentImage, Image* theButtonComponentImage, int theDialogId,
               bool isModal, const std::wstring& theDialogHeader,
               const std::wstring& theDialogLines, const std::wstring& theDialogFooter,
               int theButtonMode)
    : dialogListener(GetWidgetHost() != nullptr ? GetWidgetHost()->GetDefaultDialogListener() : nullptr),
      componentImage(theComponentImage),
      dialogHeader(theDialogHeader),
      dialogFooter(theDialogFooter),
      dialogLines(theDialogLines),
      buttonMode(theButtonMode),
      buttonHeight(theButtonComponentImage != nullptr ? theButtonComponentImage->GetHeight() : 24),
      dialogId(theDialogId),
      isModal(isModal) {
  hasTransparencies = true;
  hasAlpha = true;
  priority = 1;

  // Both two-button modes use ID_YES and ID_NO, so OK arrives as ID_YES and CANCEL as ID_NO. In
  // any mode not handled here, the button pointers are left unset by this code, which is why later
  // methods test them.
  if (buttonMode == BUTTONS_YES_NO || buttonMode == BUTTONS_OK_CANCEL) {
    yesButton = new DialogButton(theButtonComponentImage, ID_YES, this);
    noButton = new DialogButton(theButtonComponentImage, ID_NO, this);
    yesButton->label = buttonMode == BUTTONS_YES_NO ? DIALOG_YES_STRING : DIALOG_OK_STRING;
    noButton->label = buttonMode == BUTTONS_YES_NO ? DIALOG_NO_STRING : DIALOG_CANCEL_STRING;
  } else if (buttonMode == BUTTONS_FOOTER) {
    yesButton = new DialogButton(theButtonComponentImage, ID_YES, this);
    yesButton->label = dialogFooter;
  }

  int dialogColors[NUM_COLORS][3];
  for (int i = 0; i < NUM_COLORS; ++i)
    for (int c = 0; c < 3; ++c) dialogColors[i][c] = kDialogColors[i][c];
  if (theButtonComponentImage == nullptr) {
    // Labels on the grey built-in button look are drawn black.
    for (int row : {COLOR_BUTTON_TEXT, COLOR_BUTTON_TEXT_HILITE})
      for (int c = 0; c < 3; ++c) dialogColors[row][c] = 0;
  }
  SetColors(dialogColors, NUM_COLORS);
}

Dialog::~Dialog() {
  delete yesButton;
  delete noButton;
  delete headerFont;
  delete linesFont;
}

// Fonts are made on first need, so one set earlier through SetHeaderFont or SetLinesFont is kept,
// and one set to null is replaced by the default here.
void Dialog::EnsureFonts() {
  if (headerFont == nullptr)
    headerFont = new SysFont(GetImageHost(), "Arial Unicode MS", 14, 0, false, false, false);
  if (linesFont == nullptr)
    linesFont = new SysFont(GetImageHost(), "Arial Unicode MS", 12, 0, false, false, false);
}

void Dialog::SetButtonFont(Font* theFont) {
  if (yesButton != nullptr) yesButton->SetFont(theFont);
  if (noButton != nullptr) noButton->SetFont(theFont);
}

void Dialog::SetHeaderFont(Font* theFont) {
  delete headerFont;
  headerFont = theFont != nullptr ? theFont->Duplicate() : nullptr;
}

void Dialog::SetLinesFont(Font* theFont) {
  delete linesFont;
  linesFont = theFont != nullptr ? theFont->Duplicate() : nullptr;
}

// Adds up the sections that are present, with placed ensuring that a gap comes only after an
// earlier section. Leaving insets aside, a 20-pixel header and 24-pixel buttons give 20 + 8 + 24 +
// 8 = 60.
int Dialog::GetPreferredHeight(int theWidth) {
  EnsureFonts();
  const Insets& cI = contentInsets;
  const Insets& bI = backgroundInsets;
  int h = cI.top + cI.bottom + bI.top + bI.bottom;
  bool placed = false;
  if (!dialogHeader.empty()) {
    h += headerFont->GetHeight() - headerFont->GetAscentPadding();
    placed = true;
  }
  if (!dialogLines.empty()) {
    if (placed) h += spaceAfterHeader;
    Graphics scratch;
    scratch.SetFont(linesFont);
    // The text wraps inside both sets of insets less 4 more pixels, so the height depends on
    // theWidth and must be asked for again when the width changes.
    h += GetWordWrappedHeight(&scratch, theWidth - cI.left - cI.right - bI.left - bI.right - 4,
                              dialogLines, linesFont->GetLineSpacing() + lineSpacingOffset);
    placed = true;
  }
  // In BUTTONS_FOOTER mode the footer text is the button's label, so it takes no line of its own.
  if (!dialogFooter.empty() && buttonMode != BUTTONS_FOOTER) {
    if (placed) h += 8;
    h += headerFont->GetLineSpacing();
    placed = true;
  }
  if (yesButton != nullptr) {
    if (placed) h += 8;
    h += buttonHeight + 8;
  }
  return h;
}

bool Dialog::IsModal() { return isModal; }

int Dialog::WaitForResult(bool autoKill) {
  WidgetHost* app = widgetManager != nullptr ? widgetManager->app : GetWidgetHost();
  if (app == nullptr) return result;
  // Keeps the application running from inside this call until it stops, the dialog leaves its
  // manager or a button sets result. INT_MAX means no answer yet, and is also what the caller gets
  // if the loop ends without one.
  while (app->UpdateAppStep() && widgetManager != nullptr && result == INT_MAX) {
  }
  // Read before KillDialog, so that no member of the dialog is needed after that call.
  int answer = result;
  if (autoKill) app->KillDialog(dialogId);
  return answer;
}

// The dialog goes in first and its buttons after it, as separate widgets of the same manager.
void Dialog::AddedToManager(WidgetManager* theManager) {
  Widget::AddedToManager(theManager);
  if (yesButton != nullptr) theManager->AddWidget(yesButton);
  if (noButton != nullptr) theManager->AddWidget(noButton);
}

void Dialog::RemovedFromManager(WidgetManager* theManager) {
  Widget::RemovedFromManager(theManager);
  if (yesButton != nullptr) theManager->RemoveWidget(yesButton);
  if (noButton != nullptr) theManager->RemoveWidget(noButton);
}

void Dialog::Update() { Widget::Update(); }

// Restacking the dialog alone could leave it covering its own buttons, so they are put in front of
// it again.
void Dialog::OrderChanged() {
  if (widgetManager == nullptr) return;
  if (yesButton != nullptr) widgetManager->PutInfront(yesButton, this);
  if (noButton != nullptr) widgetManager->PutInfront(noButton, this);
}

// The two button text colours are also handed to the buttons, which draw labels from their own
// colour tables; other indices stay with the dialog.
void Dialog::SetColor(int theIdx, const Color& theColor) {
  Widget::SetColor(theIdx, theColor);
  int buttonIdx = -1;
  if (theIdx == COLOR_BUTTON_TEXT) buttonIdx = ButtonWidget::COLOR_LABEL;
  if (theIdx == COLOR_BUTTON_TEXT_HILITE) buttonIdx = ButtonWidget::COLOR_LABEL_HILITE;
  if (buttonIdx < 0) return;
  if (yesButton != nullptr) yesButton->SetColor(buttonIdx, theColor);
  if (noButton != nullptr) noButton->SetColor(buttonIdx, theColor);
}

void Dialog::Resize(int theX, int theY, int theWidth, int theHeight) {
  Widget::Resize(theX, theY, theWidth, theHeight);
  const Insets& cI = contentInsets;
  const Insets& bI = backgroundInsets;
  // Button positions are in the manager's coordinates, hence the added theX and theY. They sit on
  // the bottom insets.
  int buttonY = theY + theHeight - cI.bottom - bI.bottom - buttonHeight;
  if (yesButton != nullptr && noButton != nullptr) {
    // With a width of 300, no insets or padding and a spacing of 8, each button gets (300 - 8) / 2
    // = 146, and the second starts at 154. An odd pixel is left over on the right.
    int buttonWidth = (theWidth - cI.left - cI.right - bI.left - bI.right - 2 * buttonSidePadding -
                       buttonHorzSpacing) /
                      2;
    int yesX = theX + cI.left + bI.left + buttonSidePadding;
    yesButton->Resize(yesX, buttonY, buttonWidth, buttonHeight);
    noButton->Resize(yesX + buttonWidth + buttonHorzSpacing, buttonY, buttonWidth, buttonHeight);
  } else if (yesButton != nullptr) {
    yesButton->Resize(theX + cI.left + bI.left, buttonY,
                      theWidth - cI.left - cI.right - bI.left - bI.right, buttonHeight);
  }
}

void Dialog::MouseDown(int x, int y, int, int theClickCount) {
  if (theClickCount != 1) return;
  dragging = true;
  // The grab point is kept relative to the dialog, so MouseDrag can hold the same spot under the
  // pointer.
  dragMouseX = x;
  dragMouseY = y;
  if (widgetManager != nullptr && widgetManager->app != nullptr) widgetManager->app->SetCursor(2);
}

void Dialog::MouseDrag(int x, int y) {
  if (!dragging) return;
  // The mouse position is relative to the dialog, which itself moves during the drag, so it is
  // first converted to the manager's coordinates.
  int absX = x + this->x;
  int absY = y + this->y;
  int managerWidth = widgetManager != nullptr ? widgetManager->width : 0;
  int managerHeight = widgetManager != nullptr ? widgetManager->height : 0;
  // The dialog may stand out at most 8 pixels beyond each edge of the screen.
  int newX = ClampInt(absX - dragMouseX, -8, managerWidth - width + 8);
  int newY = ClampInt(absY - dragMouseY, -8, managerHeight - height + 8);
  // The grab point is taken again from the clamped position. Grabbed at 50 with the pointer at 0,
  // the dialog stops at -8 and the grab point becomes 8, so it follows at once when the pointer
  // turns back.
  dragMouseX = ClampInt(absX - newX, 8, width - 9);
  dragMouseY = ClampInt(absY - newY, 8, height - 9);
  Move(newX, newY);
}

void Dialog::MouseUp(int, int, int, int) {
  dragging = false;
  if (widgetManager != nullptr && widgetManager->app != nullptr) widgetManager->app->SetCursor(0);
}

void Dialog::ButtonPress(int theId) {
  if ((theId == ID_YES || theId == ID_NO) && dialogListener != nullptr)
    dialogListener->DialogButtonPress(dialogId, theId);
}

void Dialog::ButtonDepress(int theId) {
  if (theId != ID_YES && theId != ID_NO) return;
  // Stored before the listener is called, so the answer is already in place if the listener looks
  // at the dialog.
  result = theId;
  if (dialogListener != nullptr) dialogListener->DialogButtonDepress(dialogId, theId);
}

}  // namespace Nimb
