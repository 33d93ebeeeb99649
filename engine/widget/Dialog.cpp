#include "engine/widget/Dialog.h"

#include "engine/app/NimbAppBase.h"
#include "engine/widget/DialogListener.h"

namespace Nimb {

Dialog::Dialog(Image* theComponentImage, Image* /*theButtonComponentImage*/, int theDialogId, bool modal,
               const std::wstring& theDialogHeader, const std::wstring& theDialogLines,
               const std::wstring& theDialogFooter, int theButtonMode)
    : dialogListener(gNimbApp),
      componentImage(theComponentImage),
      dialogHeader(theDialogHeader),
      dialogFooter(theDialogFooter),
      dialogLines(theDialogLines),
      buttonMode(theButtonMode),
      dialogId(theDialogId),
      isModal(modal) {}

int Dialog::GetPreferredHeight(int /*theWidth*/) {
  // Header, a few lines and a button row at a plain 20 pixels each, with a margin.
  int lines = 1;
  for (wchar_t c : dialogLines) lines += (c == L'\n');
  return 48 + 20 * (lines + 2);
}

bool Dialog::IsModal() { return isModal; }

void Dialog::PressButton(int theButtonId) {
  if (dialogListener) dialogListener->DialogButtonPress(dialogId, theButtonId);
}

}  // namespace Nimb
