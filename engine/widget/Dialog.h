#pragma once
// A draggable, bordered message box with a header, word-wrapped lines and a footer,
// optionally modal, with no, one or two buttons. Its buttons are not its children: they
// join the manager as top-level widgets just in front of the dialog.
#include <climits>
#include <string>

#include "engine/widget/ButtonListener.h"
#include "engine/widget/Widget.h"

namespace Nimb {

class DialogButton;
class DialogListener;
class Font;
class Image;

// Button labels, engine-wide; the application may set them at start-up.
extern std::wstring DIALOG_YES_STRING;
extern std::wstring DIALOG_NO_STRING;
extern std::wstring DIALOG_OK_STRING;
extern std::wstring DIALOG_CANCEL_STRING;

class Dialog : public Widget, public ButtonListener {
public:
  enum {
    COLOR_HEADER,
    COLOR_LINES,
    COLOR_FOOTER,
    COLOR_BUTTON_TEXT,
    COLOR_BUTTON_TEXT_HILITE,
    COLOR_BKG,
    COLOR_OUTLINE,
    NUM_COLORS
  };

  enum { BUTTONS_NONE, BUTTONS_YES_NO, BUTTONS_OK_CANCEL, BUTTONS_FOOTER };

  enum { ID_YES = 1000, ID_NO = 1001 };

  DialogListener* dialogListener;
  Image* componentImage;
  DialogButton* yesButton = nullptr;
  DialogButton* noButton = nullptr;
  std::wstring dialogHeader;
  std::wstring dialogFooter;
  std::wstring dialogLines;
  int buttonMode;
  Font* headerFont = nullptr;
  Font* linesFont = nullptr;
  int textAlign = 0;
  int lineSpacingOffset = 0;
  int buttonHeight;
  Insets backgroundInsets;
  Insets contentInsets{24, 24, 24, 24};
  int spaceAfterHeader = 10;
  bool dragging = false;
  int dragMouseX = 0;
  int dragMouseY = 0;
  int dialogId;
  bool isModal;
  int result = INT_MAX;
  int buttonHorzSpacing = 8;
  int buttonSidePadding = 0;

  Dialog(Image* theComponentImage, Image* theButtonComponentImage, int theDialogId, bool isModal,
         const std::wstring& theDialogHeader, const std::wstring& theDialogLines,
         const std::wstring& theDialogFooter, int theButtonMode);
  ~Dialog() override;

  using Widget::MouseDown;
  using Widget::MouseUp;
  using Widget::Resize;
  using ButtonListener::ButtonPress;

  virtual void SetButtonFont(Font* theFont);
  virtual void SetHeaderFont(Font* theFont);
  virtual void SetLinesFont(Font* theFont);
  virtual int GetPreferredHeight(int theWidth);
  virtual bool IsModal();
  virtual int WaitForResult(bool autoKill = true);

  void AddedToManager(WidgetManager* theManager) override;
  void RemovedFromManager(WidgetManager* theManager) override;
  void Update() override;
  void Draw(Graphics* g) override;
  void OrderChanged() override;
  void SetColor(int theIdx, const Color& theColor) override;
  void Resize(int theX, int theY, int theWidth, int theHeight) override;
  void MouseDown(int x, int y, int theBtnNum, int theClickCount) override;
  void MouseUp(int x, int y, int theBtnNum, int theClickCount) override;
  void MouseDrag(int x, int y) override;

  void ButtonPress(int theId) override;
  void ButtonDepress(int theId) override;

protected:
  // The 14-point header and 12-point body fonts, made when missing.
  void EnsureFonts();
};

}  // namespace Nimb
