// The demo player's two dialogs, "Jump To Time" and "Marker List", drawn with the engine's
// widgets. While one is up the recording stands still (no update runs, nothing is read from
// it) and the live keyboard and mouse work the dialog instead of the player keys; the dialog
// closes at the next fixed point after its answer, outside any widget's own call.
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "engine/app/NimbAppBase.h"
#include "engine/gfx/SysFont.h"
#include "engine/widget/Dialog.h"
#include "engine/widget/DialogButton.h"
#include "engine/widget/EditListener.h"
#include "engine/widget/EditWidget.h"
#include "engine/widget/ListListener.h"
#include "engine/widget/ListWidget.h"
#include "engine/widget/WidgetManager.h"
#include "platform/RegistryStore.h"
#include "platform/Text.h"

namespace Nimb {

namespace {

constexpr int kJumpToTimeDialogId = -101;
constexpr int kMarkerListDialogId = -102;
constexpr int kFieldId = 100;  // the edit field and the list
// Room for the field or the list inside the dialog, below its header.
constexpr int kFieldHeight = 24;
constexpr int kListHeight = 240;
// The most characters the time field takes.
constexpr int kMaxTimeChars = 500;

// The field's place: the width of the dialog's content, just above its buttons.
Rect PlayerDialogFieldRect(Dialog* theDialog, int theFieldHeight) {
  const Insets& c = theDialog->contentInsets;
  const int bottom = theDialog->height - c.bottom - theDialog->buttonHeight - 8;
  return Rect(c.left, bottom - theFieldHeight, theDialog->width - c.left - c.right, theFieldHeight);
}

}  // namespace

// What one open player dialog holds beside the dialog widget itself (which the application's
// dialog list owns).
struct DemoPlayerDialog : EditListener, ListListener {
  NimbAppBase& app;
  int dialogId;
  Dialog* dialog = nullptr;
  std::unique_ptr<SysFont> font;
  std::unique_ptr<EditWidget> edit;
  std::unique_ptr<ListWidget> list;
  std::vector<int> markerUpdates;  // per list line
  bool done = false;
  // The recording's view of the pointer, put back when the dialog goes.
  int mouseX, mouseY, downButtons, actualDownButtons;
  bool mouseIn, appMouseIn;

  DemoPlayerDialog(NimbAppBase& theApp, int theId) : app(theApp), dialogId(theId) {
    const WidgetManager& wm = *theApp.mWidgetManager;
    mouseX = wm.lastMouseX, mouseY = wm.lastMouseY;
    downButtons = wm.downButtons, actualDownButtons = wm.actualDownButtons;
    mouseIn = wm.mouseIn;
    appMouseIn = theApp.mMouseIn;
  }

  // Return in the field is the Ok button.
  void EditWidgetText(int /*theId*/, const std::wstring& theText) override { AnswerTime(theText); }
  bool AllowChar(int /*theId*/, wchar_t /*theChar*/) override {
    return static_cast<int>(edit->string.size()) < kMaxTimeChars;
  }
  void ListClicked(int /*theId*/, int theIdx, int theClickCount) override {
    if (theClickCount != 2 || theIdx < 0 || theIdx >= static_cast<int>(markerUpdates.size())) return;
    if (markerUpdates[static_cast<size_t>(theIdx)] <= app.mUpdateCount) return;
    app.JumpToMarker(markerUpdates[static_cast<size_t>(theIdx)]);
    done = true;
  }
  void AnswerTime(const std::wstring& theText) {
    app.JumpToTime(platform::WideToCodePage(theText));
    done = true;
  }
};

void DemoPlayerDialogDeleter::operator()(DemoPlayerDialog* theDialog) const { delete theDialog; }

bool NimbAppBase::PlayerDialogShown() const { return mPlayerDialog != nullptr; }

Dialog* NimbAppBase::OpenPlayerDialog(int theDialogId, const std::wstring& theTitle, int theButtonMode,
                                      const std::wstring& theFooter, int theFieldHeight) {
  mPlayerDialog.reset(new DemoPlayerDialog(*this, theDialogId));
  // Live input queued before the dialog belonged to the playback, which ignores it; only a
  // close of the window stays.
  for (auto it = mDeferredMessages.begin(); it != mDeferredMessages.end();) {
    it = it->message == platform::WM_CLOSE ? std::next(it) : mDeferredMessages.erase(it);
  }
  Dialog* dialog = NewDialog(theDialogId, true, theTitle, L"", theFooter, theButtonMode);
  const int width = 320;
  const int height = dialog->GetPreferredHeight(width) + theFieldHeight + 10;
  dialog->Resize((mWidth - width) / 2, (mHeight - height) / 3, width, height);
  mPlayerDialog->dialog = dialog;
  mPlayerDialog->font = std::make_unique<SysFont>(this, "Arial Unicode MS", 10, 0);
  AddDialog(theDialogId, dialog);
  return dialog;
}

void NimbAppBase::ShowJumpToTimeDialog() {
  if (mPlayerDialog) return;
  Dialog* dialog = OpenPlayerDialog(kJumpToTimeDialogId, L"Jump To Time", Dialog::BUTTONS_OK_CANCEL, L"",
                                    kFieldHeight);
  if (dialog->yesButton) dialog->yesButton->label = L"Ok";
  if (dialog->noButton) dialog->noButton->label = L"Cancel";
  DemoPlayerDialog& p = *mPlayerDialog;
  p.edit = std::make_unique<EditWidget>(kFieldId, &p);
  p.edit->SetFont(p.font.get());
  Rect r = PlayerDialogFieldRect(dialog, kFieldHeight);
  p.edit->Resize(r.x, r.y, r.width, r.height);
  dialog->AddWidget(p.edit.get());
  // The time entered last, selected so that typing replaces it.
  uint32_t type = 0;
  std::string stored;
  if (mRegistryStore && mRegistryStore->QueryValue(DemoSettingsKey(), "DemoJumpTime", type, stored) &&
      type == platform::REG_SZ) {
    if (stored.size() > 1000) stored.resize(1000);
    stored = stored.substr(0, stored.find('\0'));
    p.edit->SetText(platform::CodePageToWide(stored), false);
    p.edit->cursorPos = static_cast<int>(p.edit->string.size());
    p.edit->hilitePos = 0;
  }
  mWidgetManager->SetFocus(p.edit.get());
}

void NimbAppBase::ShowMarkerListDialog() {
  if (mPlayerDialog) return;
  Dialog* dialog = OpenPlayerDialog(kMarkerListDialogId, L"Marker List", Dialog::BUTTONS_FOOTER, L"Close",
                                    kListHeight);
  DemoPlayerDialog& p = *mPlayerDialog;
  p.list = std::make_unique<ListWidget>(kFieldId, p.font.get(), &p);
  Rect r = PlayerDialogFieldRect(dialog, kListHeight);
  p.list->Resize(r.x, r.y, r.width, r.height);
  for (const auto& line : MarkerListLines()) {
    p.list->AddLine(line.first, false);
    p.markerUpdates.push_back(line.second);
  }
  dialog->AddWidget(p.list.get());
}

void NimbAppBase::ClosePlayerDialogWhenAnswered() {
  if (mPlayerDialog && mPlayerDialog->done) ClosePlayerDialog();
}

void NimbAppBase::ClosePlayerDialog() {
  DemoPlayerDialog& p = *mPlayerDialog;
  if (p.edit) p.dialog->RemoveWidget(p.edit.get());
  if (p.list) p.dialog->RemoveWidget(p.list.get());
  KillDialog(p.dialogId);
  WidgetManager* wm = mWidgetManager;
  wm->lastMouseX = p.mouseX, wm->lastMouseY = p.mouseY;
  wm->downButtons = p.downButtons, wm->actualDownButtons = p.actualDownButtons;
  wm->mouseIn = p.mouseIn;
  mMouseIn = p.appMouseIn;
  EnforceCursor();
  mPlayerDialog.reset();
  // The time the dialog stood open is not caught up afterwards.
  ClearUpdateBacklog();
  mLastModeChangeTick = TimeGetTime();
}

bool NimbAppBase::PlayerDialogButton(int theDialogId, int theButtonId) {
  if (!mPlayerDialog || theDialogId != mPlayerDialog->dialogId) return false;
  DemoPlayerDialog& p = *mPlayerDialog;
  if (theButtonId == Dialog::ID_YES && p.edit) {
    p.AnswerTime(p.edit->string);
  } else {
    p.done = true;  // Cancel, or the marker list's Close
  }
  return true;
}

std::string NimbAppBase::DemoSettingsKey() const {
  std::string key = mRegKey;
  while (!key.empty() && key.back() == '\\') key.pop_back();
  return std::string(kHKeyCurrentUser) + "\\SOFTWARE\\" + key;
}

}  // namespace Nimb
