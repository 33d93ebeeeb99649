/*
 * Edits one line of text in response to keys, the mouse and the clipboard. KeyChar and KeyDown
 * both lead to ProcessKey, which records the old state, runs one editing step and ends in
 * FinishKeyEdit, where limits, scrolling, the listener's veto and undo are settled. The steps may
 * therefore leave cursorPos out of range for a moment. The selection runs between hilitePos and
 * cursorPos, and leftPos follows the cursor through FocusCursor.
 */
#include "engine/widget/EditWidget.h"

#include <algorithm>

#include "engine/gfx/ImageHost.h"
#include "engine/gfx/SysFont.h"
#include "engine/widget/EditListener.h"
#include "engine/widget/WidgetHost.h"
#include "engine/widget/WidgetManager.h"
#include "platform/Text.h"

namespace Nimb {

// The listener is called without a null test while keys are handled, so it must be set and outlive
// the widget's use of it.
EditWidget::EditWidget(int theId, EditListener* theEditListener)
    : id(theId), editListener(theEditListener) {
  static const int kColors[NUM_COLORS][3] = {
      {255, 255, 255}, {0, 0, 0}, {0, 0, 0}, {0, 0, 0}, {255, 255, 255}};
  SetColors(kColors, NUM_COLORS);
}

EditWidget::~EditWidget() {
  delete font;
  ClearWidthCheckList();
}

void EditWidget::ClearWidthCheckList() {
  for (WidthCheck& check : widthCheckList) delete check.font;
  widthCheckList.clear();
}

Font* EditWidget::GetFont() {
  if (font == nullptr && widgetManager != nullptr)
    font = new SysFont(GetImageHost(), "Arial Unicode MS", 10, 0, false, false, false);
  return font;
}

// The widget keeps duplicates, so the caller still owns both fonts. Earlier width checks are
// dropped with the old font; a null theFont lets GetFont build the default one again.
void EditWidget::SetFont(Font* theFont, Font* theWidthCheckFont) {
  delete font;
  font = theFont != nullptr ? theFont->Duplicate() : nullptr;
  ClearWidthCheckList();
  if (theWidthCheckFont != nullptr) AddWidthCheckFont(theWidthCheckFont, -1);
}

void EditWidget::AddWidthCheckFont(Font* theFont, int theMaxPixels) {
  widthCheckList.push_back(WidthCheck{theFont->Duplicate(), theMaxPixels});
}

void EditWidget::SetText(const std::wstring& theText, bool leaveCursorAlone) {
  string = theText;
  cursorPos = static_cast<int>(string.size());
  hilitePos = 0;  // the whole new text is selected
  if (leaveCursorAlone)
    leftPos = 0;
  else
    FocusCursor(true);
  MarkDirty();
}

std::wstring& EditWidget::GetDisplayString() {
  if (passwordChar == 0) return string;
  // The mask is rebuilt only when its length no longer matches the text.
  if (passwordDisplayString.size() != string.size())
    passwordDisplayString.assign(string.size(), passwordChar);
  return passwordDisplayString;
}

// Decides where Ctrl with an arrow key stops and how far a double click selects.
bool EditWidget::IsPartOfWord(wchar_t theChar) {
  return (theChar >= L'A' && theChar <= L'Z') || (theChar >= L'a' && theChar <= L'z') ||
         (theChar >= L'0' && theChar <= L'9') || theChar == L'_' ||
         (theChar >= 0x0410 && theChar <= 0x044F);
}

int EditWidget::GetDisplayWidth(int theLength) {
  Font* f = GetFont();
  if (f == nullptr || theLength <= 0) return 0;
  const std::wstring& shown = GetDisplayString();
  return f->StringWidth(shown.substr(0, std::min<size_t>(theLength, shown.size())));
}

int EditWidget::GetCharAt(int x, int) {
  const std::wstring& shown = GetDisplayString();
  Font* f = GetFont();
  int result = 0;
  int length = static_cast<int>(shown.size());
  for (int i = leftPos; i < length; ++i) {
    int lo = f != nullptr ? f->StringWidth(shown.substr(leftPos, i - leftPos)) : 0;
    int hi = f != nullptr ? f->StringWidth(shown.substr(leftPos, i + 1 - leftPos)) : 0;
    // The cursor goes after a character once x reaches that character's middle plus 5. With
    // characters 10 wide and leftPos 0, x = 12 passes the first mark at 10 but not the second at
    // 20, so the result is 1.
    if (x >= (lo + hi) / 2 + 5) result = i + 1;
  }
  return result;
}

void EditWidget::FocusCursor(bool bigJump) {
  int step = bigJump ? 10 : 1;
  // Scrolling left stops at the first position that shows the cursor, moving 10 characters at a
  // time for a big jump and one otherwise.
  while (cursorPos < leftPos) {
    leftPos = std::max(leftPos - step, 0);
    MarkDirty();
  }
  if (font == nullptr) return;
  int length = static_cast<int>(GetDisplayString().size());
  for (;;) {
    // Eight pixels of the width are kept for the margins: in a field 100 wide, scrolling starts
    // when the cursor is 92 pixels or more from the first visible character.
    bool outOfView = width >= 9 && GetDisplayWidth(cursorPos) - GetDisplayWidth(leftPos) >= width - 8;
    if (!outOfView) return;
    int newLeft = std::min(leftPos + step, length - 1);
    // A last character wider than the field can never come into view: stop scrolling
    // there instead of trying for ever.
    if (newLeft <= leftPos) return;
    leftPos = newLeft;
    MarkDirty();
  }
}

void EditWidget::EnforceMaxPixels() {
  if (widthCheckList.empty() && maxPixels <= 0) return;
  if (widthCheckList.empty()) {
    Font* f = GetFont();
    if (f == nullptr) return;
    while (!string.empty() && f->StringWidth(string) > maxPixels) string.pop_back();
    return;
  }
  // The text must fit every listed font, so each check may shorten it further. A check without a
  // positive limit of its own uses the widget's maxPixels. Characters are taken from the end,
  // wherever the edit was made.
  for (WidthCheck& check : widthCheckList) {
    int limit = check.maxPixels > 0 ? check.maxPixels : maxPixels;
    if (limit <= 0) continue;
    while (!string.empty() && check.font->StringWidth(string) > limit) string.pop_back();
  }
}

void EditWidget::ProcessKey(int theKey, wchar_t theChar) {
  if (theChar == 8) return;  // Backspace works through its key code
  if (theKey == 16 || theKey == 17) return;

  KeyEdit edit;
  edit.shift = widgetManager != nullptr && widgetManager->keyDown[16];
  edit.ctrl = widgetManager != nullptr && widgetManager->keyDown[17];
  edit.dropSelection = !edit.shift;
  // Holding Shift fixes the selection's other end before the key moves the cursor. If the cursor
  // then stays put, FinishKeyEdit removes the empty selection.
  if (edit.shift && hilitePos == -1) hilitePos = cursorPos;

  const std::wstring oldString = string;
  const int oldCursorPos = cursorPos;
  const int oldHilitePos = hilitePos;

  edit.length = static_cast<int>(string.size());
  edit.hasSelection = hilitePos != -1 && hilitePos != cursorPos;
  // Without a selection, hilitePos is -1 and lo becomes 0, not the cursor's place. A step must
  // check hasSelection or hilitePos before it uses lo and hi.
  edit.lo = std::clamp(std::min(cursorPos, hilitePos), 0, edit.length);
  edit.hi = std::clamp(std::max(cursorPos, hilitePos), 0, edit.length);

  if (theChar == 3 || theChar == 24) {  // Ctrl+C, Ctrl+X
    CopyOrCut(edit, theChar == 24);
  } else if (theChar == 22) {  // Ctrl+V
    Paste(edit);
  } else if (theChar == 26) {  // Ctrl+Z toggles between the two latest states
    lastModifyIdx = -1;
    // The current state moves into the undo fields, so a second Ctrl+Z brings it back. bigChange
    // stays false, which keeps FinishKeyEdit from overwriting what was just stored.
    std::swap(string, undoString);
    std::swap(cursorPos, undoCursor);
    std::swap(hilitePos, undoHilitePos);
    edit.dropSelection = false;
  } else if (theKey == 37) {  // Left
    MoveLeft(edit);
  } else if (theKey == 39) {  // Right
    MoveRight(edit);
  } else if (theKey == 8) {  // Backspace
    EraseBefore(edit);
  } else if (theKey == 46) {  // Delete
    EraseAfter(edit);
  } else if (theKey == 36) {  // Home
    cursorPos = 0;
  } else if (theKey == 35) {  // End
    cursorPos = edit.length;
  } else if (theKey == 13) {  // Return
    editListener->EditWidgetText(id, string);
  } else {
    TypeChar(edit, theChar);
  }
  FinishKeyEdit(edit, oldString, oldCursorPos, oldHilitePos);
}

void EditWidget::EraseSelection(KeyEdit& edit) {
  string.erase(edit.lo, edit.hi - edit.lo);
  cursorPos = edit.lo;
  hilitePos = -1;
  // Removing a selection always counts as a change to be undone on its own.
  edit.bigChange = true;
}

void EditWidget::CopyOrCut(KeyEdit& edit, bool cut) {
  if (!edit.hasSelection) return;
  const std::wstring& shown = GetDisplayString();
  // The copy is taken from the displayed string, so a password field yields its mask characters.
  std::wstring selected = shown.substr(std::min<size_t>(edit.lo, shown.size()), edit.hi - edit.lo);
  WidgetHost* app = widgetManager != nullptr ? widgetManager->app : nullptr;
  if (app != nullptr) app->SetClipboard(platform::WideToCodePage(selected));
  if (cut) {
    EraseSelection(edit);
  } else {
    edit.dropSelection = false;
  }
}

void EditWidget::Paste(KeyEdit& edit) {
  WidgetHost* app = widgetManager != nullptr ? widgetManager->app : nullptr;
  std::wstring clip = app != nullptr ? platform::CodePageToWide(app->GetClipboard()) : L"";
  if (clip.empty()) return;
  Font* f = GetFont();
  std::wstring pasted;
  for (wchar_t c : clip) {
    // Only the first line is taken, since the field has one: "ab", a line break and "cd" paste as
    // "ab". Characters with no width in the font, or refused by the listener, are left out.
    if (c == L'\r' || c == L'\n') break;
    if (f == nullptr || f->CharWidth(c) == 0 || !editListener->AllowChar(id, c)) continue;
    pasted += c;
  }
  if (hilitePos == -1) {
    string.insert(std::min<size_t>(std::max(cursorPos, 0), string.size()), pasted);
  } else {
    string.replace(edit.lo, edit.hi - edit.lo, pasted);
    cursorPos = edit.lo;
    hilitePos = -1;
  }
  cursorPos += static_cast<int>(pasted.size());
  edit.bigChange = true;
}

void EditWidget::MoveLeft(const KeyEdit& edit) {
  // Passes over separators first, then the word before them: in "foo bar " the cursor goes from 8
  // to 7 and on to 4, the start of "bar".
  if (edit.ctrl) {
    while (cursorPos > 0 && !IsPartOfWord(string[cursorPos - 1])) --cursorPos;
    while (cursorPos > 0 && IsPartOfWord(string[cursorPos - 1])) --cursorPos;
  } else if (!edit.shift && hilitePos != -1) {
    // A plain Left with a selection goes to its left end instead of one step further.
    cursorPos = std::min(cursorPos, hilitePos);
  } else {
    --cursorPos;
  }
}

void EditWidget::MoveRight(const KeyEdit& edit) {
  // Both loops look one character ahead and the shared increment below finishes the move. In "foo
  // bar" from 0, the first stops at 2, the second at 3, and the increment lands on 4, the start of
  // "bar".
  if (edit.ctrl) {
    while (cursorPos < edit.length - 1 && IsPartOfWord(string[cursorPos + 1])) ++cursorPos;
    while (cursorPos < edit.length - 1 && !IsPartOfWord(string[cursorPos + 1])) ++cursorPos;
  }
  if (!edit.shift && hilitePos != -1)
    cursorPos = std::max(cursorPos, hilitePos);
  else
    ++cursorPos;
}

void EditWidget::EraseBefore(KeyEdit& edit) {
  if (string.empty()) return;
  if (edit.hasSelection) {
    EraseSelection(edit);
    return;
  }
  if (cursorPos > 0 && cursorPos <= edit.length) string.erase(cursorPos - 1, 1);
  --cursorPos;
  hilitePos = -1;
  // A run of Backspaces shares one undo state. Erasing from cursor 5 leaves the cursor at 4 and
  // stores 3; the next one brings the cursor to 3, which matches, so the state from before the run
  // is kept.
  edit.bigChange = cursorPos != lastModifyIdx;
  lastModifyIdx = cursorPos - 1;
}

void EditWidget::EraseAfter(KeyEdit& edit) {
  if (string.empty()) return;
  if (edit.hasSelection) {
    EraseSelection(edit);
    return;
  }
  if (cursorPos >= 0 && cursorPos < edit.length) string.erase(cursorPos, 1);
  // Delete leaves the cursor where it is, so repeated presses at one place match lastModifyIdx and
  // form one run.
  edit.bigChange = cursorPos != lastModifyIdx;
  lastModifyIdx = cursorPos;
}

void EditWidget::TypeChar(KeyEdit& edit, wchar_t theChar) {
  std::wstring typed = theChar != 0 ? std::wstring(1, theChar) : std::wstring();
  Font* f = GetFont();
  int typedWidth = f != nullptr ? f->StringWidth(typed) : 0;
  // A key code without a character, such as 49 from KeyDown, has no width and ends here. The
  // selection is kept so that the character arriving through KeyChar can replace it.
  if (typedWidth <= 0 || !editListener->AllowChar(id, theChar)) {
    edit.dropSelection = false;
    return;
  }
  if (!edit.hasSelection) {
    string.insert(std::min<size_t>(std::max(cursorPos, 0), string.size()), 1, theChar);
    // Typing at 3 stores 3 and moves the cursor to 4; the next character finds 4 equal to 3 + 1
    // and joins the same undo run.
    edit.bigChange = cursorPos != lastModifyIdx + 1;
    lastModifyIdx = cursorPos;
    hilitePos = -1;
  } else {
    string.replace(edit.lo, edit.hi - edit.lo, 1, theChar);
    cursorPos = edit.lo;
    hilitePos = -1;
    edit.bigChange = true;
  }
  ++cursorPos;
  // Scrolls by single characters while typing, before the bigger jump in FinishKeyEdit could
  // apply.
  FocusCursor(false);
}

void EditWidget::FinishKeyEdit(const KeyEdit& edit, const std::wstring& oldString, int oldCursorPos,
                               int oldHilitePos) {
  // The limits cut the tail even when the insertion was further left: with maxChars 5, "abcde"
  // with x put in after a becomes "axbcd". They run before the cursor is clamped, which needs the
  // final length, and before AllowText, so the listener judges the shortened text.
  if (maxChars != -1 && maxChars < static_cast<int>(string.size())) string.resize(maxChars);
  EnforceMaxPixels();
  cursorPos = std::clamp(cursorPos, 0, static_cast<int>(string.size()));
  if (cursorPos != oldCursorPos) {
    blinkAcc = 0;
    showingCursor = true;
  }
  FocusCursor(true);
  if (edit.dropSelection || hilitePos == cursorPos) hilitePos = -1;

  if (!editListener->AllowText(id, string)) {
    string = oldString;
    cursorPos = oldCursorPos;
    hilitePos = oldHilitePos;
  } else if (edit.bigChange) {
    undoString = oldString;
    undoCursor = oldCursorPos;
    undoHilitePos = oldHilitePos;
  }
  MarkDirty();
}

void EditWidget::HiliteWord() {
  const std::wstring& shown = GetDisplayString();
  int length = static_cast<int>(shown.size());
  // With the cursor behind the last character there is nothing to select.
  if (cursorPos < 0 || cursorPos >= length) return;
  hilitePos = cursorPos;
  while (hilitePos > 0 && IsPartOfWord(shown[hilitePos - 1])) --hilitePos;
  while (cursorPos < length - 1 && IsPartOfWord(shown[cursorPos + 1])) ++cursorPos;
  // The loop stops on the word's last character, and the end of a selection lies behind it: in
  // "foo bar" from 5, hilitePos becomes 4 and cursorPos 7.
  ++cursorPos;
}

void EditWidget::MarkDirty() {
  // A see-through background needs what lies below drawn again.
  if (GetColor(COLOR_BKG).alpha == 255)
    WidgetContainer::MarkDirty();
  else
    WidgetContainer::MarkDirtyFull();
}

void EditWidget::Update() {
  Widget::Update();
  if (!hasFocus) return;
  // With a blinkDelay of 40 the cursor is toggled on every 41st update while focused.
  if (blinkAcc + 1 > blinkDelay) {
    MarkDirty();
    blinkAcc = 0;
    showingCursor = !showingCursor;
  } else {
    ++blinkAcc;
  }
}

void EditWidget::UpdateCaretPos() {}

void EditWidget::Resize(int theX, int theY, int theWidth, int theHeight) {
  Widget::Resize(theX, theY, theWidth, theHeight);
  // A narrower field may have pushed the cursor out of view.
  FocusCursor(false);
}

bool EditWidget::WantsFocus() { return true; }

void EditWidget::GotFocus() {
  Widget::GotFocus();
  showingCursor = true;
  blinkAcc = 0;
  MarkDirty();
}

void EditWidget::LostFocus() {
  Widget::LostFocus();
  showingCursor = false;
  MarkDirty();
}

// Characters come with key code 0 and KeyDown's codes with character 0, so ProcessKey can tell the
// two kinds of event apart.
void EditWidget::KeyChar(wchar_t theChar) { ProcessKey(0, theChar); }

void EditWidget::KeyDown(int theKey) {
  if ((theKey < 65 || theKey >= 90) && editListener->AllowKey(id, theKey)) ProcessKey(theKey, 0);
  Widget::KeyDown(theKey);
}

void EditWidget::MouseEnter() {
  if (widgetManager != nullptr && widgetManager->app != nullptr) widgetManager->app->SetCursor(3);
}

void EditWidget::MouseLeave() {
  if (widgetManager != nullptr && widgetManager->app != nullptr) widgetManager->app->SetCursor(0);
}

void EditWidget::MouseDown(int x, int y, int, int theClickCount) {
  hilitePos = -1;
  cursorPos = GetCharAt(x, y);
  if (theClickCount > 1) {
    hadDoubleClick = true;
    HiliteWord();
  }
  MarkDirty();
  FocusCursor(false);
}

void EditWidget::MouseDrag(int x, int y) {
  // The first drag step fixes the selection's start where the press put the cursor.
  if (hilitePos == -1) hilitePos = cursorPos;
  cursorPos = GetCharAt(x, y);
  MarkDirty();
  FocusCursor(false);
}

void EditWidget::MouseUp(int x, int y, int, int) {
  // A click, or a drag that came back to its start, leaves no selection.
  if (hilitePos == cursorPos) hilitePos = -1;
  if (hadDoubleClick) {
    // The release comes relative to the widget's place in its parent; the word is
    // looked up in the widget's own coordinates, as the press was.
    Point abs = GetAbsPos();
    hilitePos = -1;
    cursorPos = GetCharAt(x + this->x - abs.x, y + this->y - abs.y);
    hadDoubleClick = false;
    HiliteWord();
  }
  MarkDirty();
}

}  // namespace Nimb
