#pragma once
// The crash report windows of the report program, drawn with the engine's widgets in one
// window of their own: the report ("Fatal Error!": the header, the report and "Send Report" /
// "Close Now"), the details ("Error Details": the header, the description typed by the player,
// "Continue" / "Abort") and the progress ("Submitting Report": "Please Wait" with its dots and
// "Abort"). Each question waits for the player while the window keeps running; closing the
// window answers as "Close Now" or "Abort" do.
#include <functional>
#include <memory>
#include <string>

#include "engine/app/CrashReportFlow.h"
#include "engine/app/CrashTextField.h"
#include "engine/app/NimbAppBase.h"
#include "engine/gfx/Rect.h"
#include "engine/widget/ButtonListener.h"
#include "engine/widget/ButtonWidget.h"

namespace Nimb {

class Font;

class CrashReportApp : public NimbAppBase, public CrashReportWindows {
 public:
  enum Face { FACE_NONE, FACE_REPORT, FACE_DETAILS, FACE_PROGRESS };

  // fromApplication: the crashed program was an application of the engine; without one, the
  // buttons that go on to sending ("Send Report", "Continue") are shown disabled.
  explicit CrashReportApp(bool fromApplication);
  ~CrashReportApp() override;

  // Opens the window; false when it could not be made.
  bool Open();

  bool ShowReport(const std::string& title, const std::string& text, bool canSend) override;
  bool AskDetails(std::string& description) override;
  bool ShowProgress(const std::string& text) override;
  bool AskRetry() override;
  void Tick() override;

  // Called at every step while a window waits for the player (tests and pictures drive the
  // window from here).
  std::function<void()> onWait;

  Face CurrentFace() const { return face_; }
  // The two buttons of the face shown: where they are, their labels and whether they can be
  // pressed; an absent button has an empty rectangle.
  Rect FirstButtonRect() const;
  Rect SecondButtonRect() const;
  std::wstring FirstButtonLabel() const;
  std::wstring SecondButtonLabel() const;
  bool FirstButtonEnabled() const;
  CrashTextField& Header() { return header_; }
  CrashTextField& Body() { return body_; }
  CrashTextField& Progress() { return progress_; }

  // Delivers a window message as the window system would.
  intptr_t Send(uint32_t message, uintptr_t wParam = 0, intptr_t lParam = 0);

 protected:
  void ButtonDepress(int id) override;
  void CloseRequestHook() override;

 private:
  enum Answer { ANSWER_NONE, ANSWER_FIRST, ANSWER_SECOND, ANSWER_CLOSED };

  void ShowFace(Face face, const std::wstring& title);
  void ClearFace();
  void PlaceButtons(int count, int y, int height);
  void SetButtonFont(ButtonWidget& button, const char* face, int points, bool bold);
  // Runs the window until the player answers.
  Answer WaitForAnswer();

  bool fromApplication_;
  Face face_ = FACE_NONE;
  Answer answer_ = ANSWER_NONE;
  std::unique_ptr<Font> headerFont_;  // Arial bold, 9 points
  std::unique_ptr<Font> reportFont_;  // Courier New, 8 points
  std::unique_ptr<Font> smallFont_;   // Tahoma, 8 points
  std::unique_ptr<Font> largeFont_;   // Tahoma bold, 10 points
  CrashTextField backdrop_{false, false};
  CrashTextField header_{false, false};
  CrashTextField body_{false, true};
  CrashTextField description_{true, true};
  CrashTextField progressPanel_{false, true};
  CrashTextField progress_{false, false};
  ButtonWidget first_{1, this};
  ButtonWidget second_{2, this};
  bool shownFirst_ = false;
  bool shownSecond_ = false;
};

}  // namespace Nimb
