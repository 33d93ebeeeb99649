#pragma once
// The single-line text entry: a bordered field showing a wide string (or a row of
// password characters) that scrolls to keep the cursor visible, blinks its cursor,
// selects with the mouse and with Shift, copies, cuts and pastes through the clipboard,
// undoes the last change and limits the text by characters and by pixel width.
#include <list>
#include <string>

#include "engine/widget/Widget.h"

namespace Nimb {

class EditListener;
class Font;

class EditWidget : public Widget {
public:
  enum { COLOR_BKG, COLOR_OUTLINE, COLOR_TEXT, COLOR_HILITE, COLOR_HILITE_TEXT, NUM_COLORS };

  struct WidthCheck {
    Font* font;  // owned
    int maxPixels;
  };

  int id;
  std::wstring string;
  std::wstring passwordDisplayString;
  Font* font = nullptr;  // owned
  std::list<WidthCheck> widthCheckList;
  EditListener* editListener;
  bool showingCursor = false;
  bool drawSelOverride = false;
  bool hadDoubleClick = false;
  int cursorPos = 0;
  int hilitePos = -1;  // the other end of the selection; -1 none
  int blinkAcc = 0;
  int blinkDelay = 40;
  int leftPos = 0;  // first visible character
  int maxChars = -1;
  int maxPixels = -1;
  wchar_t passwordChar = 0;
  std::wstring undoString;
  int undoCursor = 0;
  int undoHilitePos = 0;
  int lastModifyIdx = 0;

  EditWidget(int theId, EditListener* theEditListener);
  ~EditWidget() override;

  using Widget::MouseDown;
  using Widget::MouseUp;
  using Widget::Resize;
  using WidgetContainer::MarkDirty;

  virtual void ProcessKey(int theKey, wchar_t theChar);
  virtual void HiliteWord();
  virtual void SetFont(Font* theFont, Font* theWidthCheckFont = nullptr);
  virtual void SetText(const std::wstring& theText, bool leaveCursorAlone = true);
  virtual bool IsPartOfWord(wchar_t theChar);
  virtual int GetCharAt(int x, int y);
  virtual void FocusCursor(bool bigJump);

  void AddWidthCheckFont(Font* theFont, int theMaxPixels = -1);
  std::wstring& GetDisplayString();
  void EnforceMaxPixels();
  void UpdateCaretPos();

  void MarkDirty() override;
  void Update() override;
  void Draw(Graphics* g) override;
  void Resize(int theX, int theY, int theWidth, int theHeight) override;
  bool WantsFocus() override;
  void GotFocus() override;
  void LostFocus() override;
  void KeyChar(wchar_t theChar) override;
  void KeyDown(int theKey) override;
  void MouseEnter() override;
  void MouseLeave() override;
  void MouseDown(int x, int y, int theBtnNum, int theClickCount) override;
  void MouseUp(int x, int y, int theBtnNum, int theClickCount) override;
  void MouseDrag(int x, int y) override;

protected:
  // The widget's font, made (10-point system font) on first need while attached.
  Font* GetFont();
  // Width of the first theLength displayed characters (clamped to the text).
  int GetDisplayWidth(int theLength);
  void ClearWidthCheckList();

  // The steps of ProcessKey. A key edit holds the state of the text when the key came (its
  // length and the selection's ends) and what the key's step decides: whether the selection
  // goes and whether the change is big enough to be undone on its own.
  struct KeyEdit {
    bool shift = false;
    bool ctrl = false;
    bool dropSelection = true;
    bool bigChange = false;
    bool hasSelection = false;
    int length = 0;
    int lo = 0;
    int hi = 0;
  };
  void EraseSelection(KeyEdit& edit);
  void CopyOrCut(KeyEdit& edit, bool cut);
  void Paste(KeyEdit& edit);
  void MoveLeft(const KeyEdit& edit);
  void MoveRight(const KeyEdit& edit);
  void EraseBefore(KeyEdit& edit);
  void EraseAfter(KeyEdit& edit);
  void TypeChar(KeyEdit& edit, wchar_t theChar);
  // Limits, the cursor's blink and scroll, and the listener's veto (which puts the old text
  // back) or the undo state a big change leaves.
  void FinishKeyEdit(const KeyEdit& edit, const std::wstring& oldString, int oldCursorPos, int oldHilitePos);
};

}  // namespace Nimb
