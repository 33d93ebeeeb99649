#pragma once
// Stand-in for the widget set's dialog until that set is built: it keeps what the
// application shell reads (id, modal flag, texts, button mode, result) and reports button
// presses to its listener; it draws nothing. The widget set replaces this file.
#include <climits>
#include <string>

#include "engine/widget/Widget.h"

namespace Nimb {

class DialogListener;
class Image;

class Dialog : public Widget {
 public:
  enum { BUTTONS_NONE, BUTTONS_YES_NO, BUTTONS_OK_CANCEL, BUTTONS_FOOTER };
  enum { ID_YES = 1000, ID_NO = 1001 };

  DialogListener* dialogListener;
  Image* componentImage;
  std::wstring dialogHeader;
  std::wstring dialogFooter;
  std::wstring dialogLines;
  int buttonMode;
  int dialogId;
  bool isModal;
  int result = INT_MAX;

  Dialog(Image* theComponentImage, Image* theButtonComponentImage, int theDialogId, bool isModal,
         const std::wstring& theDialogHeader, const std::wstring& theDialogLines,
         const std::wstring& theDialogFooter, int theButtonMode);

  virtual int GetPreferredHeight(int theWidth);
  virtual bool IsModal();
  // A press of one of the dialog's buttons (1000, 1001), as its button widgets would report.
  void PressButton(int theButtonId);
};

}  // namespace Nimb
