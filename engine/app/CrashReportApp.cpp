#include "engine/app/CrashReportApp.h"

#include <initializer_list>

#include "engine/app/CrashReport.h"
#include "engine/gfx/SysFont.h"
#include "engine/widget/WidgetManager.h"
#include "platform/CrashHandler.h"
#include "platform/MessageBox.h"
#include "platform/Text.h"
#include "platform/Time.h"
#include "platform/Window.h"

namespace Nimb {

namespace {

constexpr int kClientWidth = 400;
constexpr int kClientHeight = 300;
// The progress face is a panel of 240 x 64 in the middle of the window.
constexpr int kProgressX = (kClientWidth - 240) / 2;
constexpr int kProgressY = (kClientHeight - 64) / 2;
const Color kButtonFace(212, 208, 200);

std::wstring Wide(const std::string& text) { return platform::CodePageToWide(text); }

// The report keeps CR LF line ends; the boxes break at LF.
std::wstring ReportLines(const std::string& text) {
  std::string plain;
  for (char c : text)
    if (c != '\r') plain += c;
  return Wide(plain);
}

}  // namespace

CrashReportApp::CrashReportApp(bool fromApplication) : fromApplication_(fromApplication) {
  mCompanyName = "Zorel57";
  mProductName = "Green Vale Crash Report";
  mTitle = Wide(kCrashWindowTitle);
  mWidth = kClientWidth;
  mHeight = kClientHeight;
  mAllowSleep = true;
  mNoSoundNeeded = true;
  // A report window of each crash may be open at once.
  mOnlyAllowOneCopyToRun = false;
  for (CrashTextField* field : {&backdrop_, &header_, &progressPanel_, &progress_})
    field->SetBackground(kButtonFace);
  description_.SetMaxChars(kMaxCrashDescription);
}

CrashReportApp::~CrashReportApp() {
  ClearFace();
  if (mWidgetManager) mWidgetManager->RemoveWidget(&backdrop_);
}

bool CrashReportApp::Open() {
  Init();
  // This program reports others' crashes; a crash of its own ends it without a second report.
  platform::UninstallCrashHandler();
  if (mShutdown || mHWnd == platform::kNoWindow) return false;
  // As the main loop's start does: the window in front, the clocks from now.
  platform::ShowAppWindow(mHWnd, platform::SW_SHOW);
  platform::RaiseAppWindow(mHWnd);
  mRunning = true;
  mLastModeChangeTick = mLastInputTick = mLastTimerTime = TimeGetTime();
  headerFont_.reset(new SysFont(this, "Arial", 9, 0, true));
  reportFont_.reset(new SysFont(this, "Courier New", 8, 0, false));
  smallFont_.reset(new SysFont(this, "Tahoma", 8, 0, false));
  largeFont_.reset(new SysFont(this, "Tahoma", 10, 0, true));
  backdrop_.Resize(0, 0, mWidth, mHeight);
  mWidgetManager->AddWidget(&backdrop_);
  return true;
}

// A button owns its font.
void CrashReportApp::SetButtonFont(ButtonWidget& button, const char* face, int points, bool bold) {
  delete button.font;
  button.font = new SysFont(this, face, points, 0, bold);
}

void CrashReportApp::ClearFace() {
  if (!mWidgetManager) return;
  for (Widget* w : std::initializer_list<Widget*>{&header_, &body_, &description_, &progressPanel_, &progress_, &first_, &second_})
    mWidgetManager->RemoveWidget(w);
  shownFirst_ = shownSecond_ = false;
  face_ = FACE_NONE;
}

void CrashReportApp::ShowFace(Face face, const std::wstring& title) {
  ClearFace();
  face_ = face;
  answer_ = ANSWER_NONE;
  platform::SetWindowTitle(mHWnd, platform::WideToUtf8(title));
  backdrop_.MarkDirty();
}

// n buttons in one row, each (392 - 8n) / n wide, 8 apart from x 8.
void CrashReportApp::PlaceButtons(int count, int y, int height) {
  const int width = (392 - 8 * count) / count;
  ButtonWidget* buttons[] = {count == 2 ? &first_ : &second_, &second_};
  for (int i = 0; i < count; ++i) {
    buttons[i]->Resize(8 + i * (width + 8), y, width, height);
    SetButtonFont(*buttons[i], "Arial", 9, true);
    mWidgetManager->AddWidget(buttons[i]);
  }
  shownFirst_ = count == 2;
  shownSecond_ = true;
}

bool CrashReportApp::ShowReport(const std::string&, const std::string& text, bool canSend) {
  ShowFace(FACE_REPORT, Wide(kCrashWindowTitle));
  header_.SetFont(headerFont_.get());
  header_.SetText(Wide(kCrashHeaderText));
  header_.Resize(8, 8, 384, 84);
  body_.SetFont(reportFont_.get());
  body_.SetText(ReportLines(text));
  body_.Resize(8, 92, 384, 168);
  mWidgetManager->AddWidget(&header_);
  mWidgetManager->AddWidget(&body_);
  first_.label = L"Send Report";
  second_.label = L"Close Now";
  PlaceButtons(canSend ? 2 : 1, 268, 24);
  first_.SetDisabled(!fromApplication_);
  mWidgetManager->SetFocus(&body_);
  // Without sending only "Close Now" (or closing) ends the window.
  const Answer answer = WaitForAnswer();
  return canSend && answer == ANSWER_FIRST;
}

bool CrashReportApp::AskDetails(std::string& description) {
  ShowFace(FACE_DETAILS, L"Error Details");
  header_.SetFont(headerFont_.get());
  header_.SetText(Wide(kDetailsHeaderText));
  header_.Resize(8, 8, 384, 84);
  description_.SetFont(smallFont_.get());
  description_.SetText(std::wstring());
  description_.Resize(8, 92, 384, 168);
  mWidgetManager->AddWidget(&header_);
  mWidgetManager->AddWidget(&description_);
  first_.label = L"Continue";
  second_.label = L"Abort";
  PlaceButtons(2, 268, 24);
  first_.SetDisabled(!fromApplication_);
  mWidgetManager->SetFocus(&description_);
  if (WaitForAnswer() != ANSWER_FIRST) return false;
  // Line breaks typed in the box are sent as the window system's own, CR LF.
  std::string text;
  for (char c : platform::WideToCodePage(description_.GetText())) {
    if (c == '\n') text += '\r';
    text += c;
  }
  description = text;
  return true;
}

bool CrashReportApp::ShowProgress(const std::string& text) {
  if (face_ != FACE_PROGRESS) {
    ShowFace(FACE_PROGRESS, L"Submitting Report");
    progressPanel_.Resize(kProgressX, kProgressY, 240, 64);
    mWidgetManager->AddWidget(&progressPanel_);
    progress_.SetFont(largeFont_.get());
    // The text reaches past the panel's right edge; it stops inside it.
    progress_.Resize(kProgressX + 24, kProgressY + 10, 240 - 24 - 1, 24);
    mWidgetManager->AddWidget(&progress_);
    second_.label = L"Abort";
    SetButtonFont(second_, "Tahoma", 8, false);
    second_.Resize(kProgressX + 72, kProgressY + 36, 96, 22);
    mWidgetManager->AddWidget(&second_);
    shownSecond_ = true;
  }
  if (progress_.GetText() != Wide(text)) progress_.SetText(Wide(text));
  const bool abort = answer_ == ANSWER_SECOND || answer_ == ANSWER_CLOSED;
  answer_ = ANSWER_NONE;
  return abort;
}

bool CrashReportApp::AskRetry() {
  platform::MessageBoxRequest request;
  request.title = "Connection Failed";
  request.text = kConnectionFailureText;
  // Without a display, or with boxes off, the answer is Cancel: nothing is sent again unasked.
  request.flags = platform::MB_RETRYCANCEL | platform::MB_DEFBUTTON2;
  const bool retry = platform::ShowMessageBox(request) == platform::IDRETRY;
  // The progress face is built again for the next attempt.
  if (!retry) ClearFace();
  return retry;
}

void CrashReportApp::Tick() {
  const uint32_t until = platform::TickCountMs() + 20;
  do {
    if (onWait) onWait();
    if (mShutdown || !UpdateApp()) platform::SleepMs(1);
  } while (static_cast<int32_t>(until - platform::TickCountMs()) > 0);
}

CrashReportApp::Answer CrashReportApp::WaitForAnswer() {
  while (answer_ == ANSWER_NONE) {
    if (onWait) onWait();
    if (answer_ != ANSWER_NONE) break;
    // A program that is ending answers as closing the window does.
    if (mShutdown || !UpdateApp()) answer_ = ANSWER_CLOSED;
  }
  return answer_;
}

void CrashReportApp::ButtonDepress(int id) {
  if (id == 1 && shownFirst_ && !first_.disabled) answer_ = ANSWER_FIRST;
  if (id == 2 && shownSecond_) answer_ = ANSWER_SECOND;
}

void CrashReportApp::CloseRequestHook() { answer_ = ANSWER_CLOSED; }

Rect CrashReportApp::FirstButtonRect() const {
  return shownFirst_ ? Rect(first_.x, first_.y, first_.width, first_.height) : Rect();
}
Rect CrashReportApp::SecondButtonRect() const {
  return shownSecond_ ? Rect(second_.x, second_.y, second_.width, second_.height) : Rect();
}
std::wstring CrashReportApp::FirstButtonLabel() const { return shownFirst_ ? first_.label : std::wstring(); }
std::wstring CrashReportApp::SecondButtonLabel() const { return shownSecond_ ? second_.label : std::wstring(); }
bool CrashReportApp::FirstButtonEnabled() const { return shownFirst_ && !first_.disabled; }

intptr_t CrashReportApp::Send(uint32_t message, uintptr_t wParam, intptr_t lParam) {
  return WndProc(mHWnd, message, wParam, lParam);
}

}  // namespace Nimb
