// In-game dialogs kept by id, message boxes and the fatal-error popup, and the screen-saver
// error log.
#include <cstdio>
#include <ctime>

#include "engine/app/NimbAppBase.h"
#include "engine/app/SystemInfo.h"
#include "engine/swrender/DDInterface.h"
#include "engine/widget/Dialog.h"
#include "engine/widget/WidgetManager.h"
#include "engine/base/StringUtil.h"
#include "platform/FileWrite.h"
#include "platform/MessageBox.h"
#include "platform/Text.h"
#include "platform/Window.h"

namespace Nimb {

// Only builds the dialog: it is neither registered nor given a size here. Until it is passed to
// AddDialog, KillDialog cannot find it by id. OpenPlayerDialog uses that gap to set its own size
// first.
Dialog* NimbAppBase::NewDialog(int theDialogId, bool isModal, const std::wstring& theDialogHeader,
                               const std::wstring& theDialogLines, const std::wstring& theDialogFooter,
                               int theButtonMode) {
  return new Dialog(nullptr, nullptr, theDialogId, isModal, theDialogHeader, theDialogLines, theDialogFooter,
                    theButtonMode);
}

Dialog* NimbAppBase::DoDialog(int theDialogId, bool isModal, const std::wstring& theDialogHeader,
                              const std::wstring& theDialogLines, const std::wstring& theDialogFooter,
                              int theButtonMode) {
  KillDialog(theDialogId);
  Dialog* dialog = NewDialog(theDialogId, isModal, theDialogHeader, theDialogLines, theDialogFooter, theButtonMode);
  AddDialog(theDialogId, dialog);
  return dialog;
}

Dialog* NimbAppBase::GetDialog(int theDialogId) {
  auto it = mDialogMap.find(theDialogId);
  return it != mDialogMap.end() ? it->second : nullptr;
}

void NimbAppBase::AddDialog(Dialog* theDialog) { AddDialog(theDialog->dialogId, theDialog); }

// Any dialog already under this id is killed first, so an id maps to one dialog at most. Don't
// pass a dialog that is already registered under the same id: it would be the one killed.
void NimbAppBase::AddDialog(int theDialogId, Dialog* theDialog) {
  KillDialog(theDialogId);
  // Zero width means nobody has sized the dialog yet; one resized beforehand keeps its place. On
  // an 800x600 application the default is 400 wide at x 200, y 120, with the height the dialog
  // asks for at that width.
  if (theDialog->width == 0) {
    int width = mWidth / 2;
    int height = theDialog->GetPreferredHeight(width);
    theDialog->Resize((mWidth - width) / 2, mHeight / 5, width, height);
  }
  mDialogMap[theDialogId] = theDialog;
  mDialogList.push_back(theDialog);
  mWidgetManager->AddWidget(theDialog);
  // ModalOpen here is matched by ModalClose in KillDialog, which asks IsModal again, so the answer
  // must not change while the dialog is registered.
  if (theDialog->IsModal()) {
    mWidgetManager->AddBaseModal(theDialog);
    ModalOpen();
  }
}

// An unknown id just returns false, which is why DoDialog and AddDialog can call this without
// checking. Deleting implies removing the widget; with both flags false the dialog only leaves the
// map, the list and the modal state, and stays with the widget manager.
bool NimbAppBase::KillDialog(int theDialogId, bool removeWidget, bool deleteWidget) {
  auto it = mDialogMap.find(theDialogId);
  if (it == mDialogMap.end()) return false;
  Dialog* dialog = it->second;
  // A dialog killed while its result is still -1 ends with 0; a result already set is kept.
  if (dialog->result == -1) dialog->result = 0;
  for (auto l = mDialogList.begin(); l != mDialogList.end(); ++l) {
    if (*l == dialog) {
      mDialogList.erase(l);
      break;
    }
  }
  mDialogMap.erase(it);
  if (removeWidget || deleteWidget) mWidgetManager->RemoveWidget(dialog);
  if (dialog->IsModal()) {
    ModalClose();
    mWidgetManager->RemoveBaseModal(dialog);
  }
  // Must stay last: the modal steps above still use the dialog.
  if (deleteWidget) SafeDeleteWidget(dialog);
  return true;
}

bool NimbAppBase::KillDialog(int theDialogId) { return KillDialog(theDialogId, true, true); }

// Goes by the dialog's own id, not the pointer, so a dialog added under a different id is not
// found this way.
bool NimbAppBase::KillDialog(Dialog* theDialog) { return KillDialog(theDialog->dialogId); }

int NimbAppBase::GetDialogCount() { return static_cast<int>(mDialogMap.size()); }

// Yes and No reach the application as ordinary button ids offset by the dialog id: dialog 5 gives
// 2005 for Yes and 3005 for No. Other buttons are not passed on.
void NimbAppBase::DialogButtonPress(int theDialogId, int theButtonId) {
  if (mPlayerDialog) return;  // the player's own dialogs answer on release
  if (theButtonId == Dialog::ID_YES) ButtonPress(theDialogId + 2000);
  else if (theButtonId == Dialog::ID_NO) ButtonPress(theDialogId + 3000);
}

void NimbAppBase::DialogButtonDepress(int theDialogId, int theButtonId) {
  if (PlayerDialogButton(theDialogId, theButtonId)) return;
  if (theButtonId == Dialog::ID_YES) ButtonDepress(theDialogId + 2000);
  else if (theButtonId == Dialog::ID_NO) ButtonDepress(theDialogId + 3000);
}

void NimbAppBase::CheckScreenSaverIdle(uint32_t /*theTick*/) {
  // The desktop's screen saver is held off while the game runs (SDL keeps it from starting),
  // so the game never has to stand still for it.
}

void NimbAppBase::BeginPopup() {
  if (!mIsPhysWindowed && mDDInterface) mNoDefer = true;
}

// Time spent in the box is dropped from the update backlog, and keys and mouse buttons are let go,
// since their releases may have gone to the box instead of the game.
void NimbAppBase::EndPopup() {
  if (!mIsPhysWindowed) mNoDefer = false;
  ClearUpdateBacklog();
  ClearKeyState();
  if (mWidgetManager->downButtons != 0) {
    mWidgetManager->DoMouseUps();
    platform::CaptureMouse(false);
  }
}

// A screen saver shows no box: the text is logged, the title dropped, and the caller gets 1 as the
// answer.
int NimbAppBase::MsgBox(const std::wstring& theText, const std::wstring& theTitle, int theFlags) {
  if (mIsScreenSaver) {
    LogScreenSaverError(Narrow(theText));
    return 1;
  }
  BeginPopup();
  platform::MessageBoxRequest request;
  request.owner = mHWnd;
  request.text = platform::WideToUtf8(theText);
  request.title = platform::WideToUtf8(theTitle);
  request.flags = static_cast<uint32_t>(theFlags);
  int result = platform::ShowMessageBox(request);
  EndPopup();
  return result;
}

int NimbAppBase::MsgBox(const std::string& theText, const std::string& theTitle, int theFlags) {
  return MsgBox(platform::CodePageToWide(theText), platform::CodePageToWide(theTitle), theFlags);
}

// In screen-saver mode the error is only logged and the run goes on. Otherwise the run shuts down,
// even when the box is skipped because shutdown had already begun.
void NimbAppBase::Popup(const std::wstring& theText) {
  if (mIsScreenSaver) {
    LogScreenSaverError(Narrow(theText));
    return;
  }
  BeginPopup();
  if (!mShutdown) {
    platform::MessageBoxRequest request;
    request.owner = mHWnd;
    request.text = platform::WideToUtf8(theText);
    request.title = platform::WideToUtf8(GetString("FATAL_ERROR", L"FATAL ERROR"));
    request.flags = platform::MB_ICONERROR;
    platform::ShowMessageBox(request);
  }
  EndPopup();
  // The box says the error is fatal: the run ends, and ends as a failure.
  mExitStatus = 1;
  Shutdown();
}

void NimbAppBase::Popup(const std::string& theText) { Popup(platform::CodePageToWide(theText)); }

void NimbAppBase::LogScreenSaverError(const std::string& theError) {
  // The log holds this run's errors only: it is written whole, with the new line added.
  static std::string runLog;
  // Without a path the error is not added to runLog either, so a later successful write won't
  // include it.
  const std::string path = UserFilePath(GetAppDataFolder(), "ScrError.txt", "the screen-saver error log");
  if (path.empty()) return;
  std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  char clock[16];
  std::strftime(clock, sizeof(clock), "%H:%M:%S", &local);
  runLog += StrFormat("%s %s %u\n", theError.c_str(), clock, GetTickCount());
  platform::WriteFileReplacing(path, runLog.data(), runLog.size());
}

}  // namespace Nimb
