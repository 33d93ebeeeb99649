// The report window started after a crash: adds the functions and source lines of the stack
// from the debug information to the report that the crashed program wrote (the crashed
// program cannot read files safely), and shows it with where it is kept. When the crashed
// program named a report host, the window offers "Send Report": only on that press, and after
// the details window's "Continue", is the report posted to the host. It runs as a program of
// its own because the crashed one may hold any lock.
//
// Arguments: the report's path, then the product's name, its version and the report host.
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>

#include "engine/app/CrashReport.h"
#include "engine/app/CrashReportFlow.h"
#include "engine/base/HTTPTransfer.h"
#include "platform/FileWrite.h"
#include "platform/MessageBox.h"
#include "platform/StackTrace.h"
#include "platform/Time.h"

namespace {

// The windows as message boxes. A message box takes no typing, so the details window sends
// the report without a description.
class MessageBoxWindows : public Nimb::CrashReportWindows {
 public:
  explicit MessageBoxWindows(std::string reportPath) : reportPath_(std::move(reportPath)) {}

  bool ShowReport(const std::string&, const std::string& text, bool canSend) override {
    platform::MessageBoxRequest request;
    request.title = Nimb::kCrashWindowTitle;
    request.text = Nimb::CrashWindowText(text, reportPath_);
    request.flags = (canSend ? platform::MB_OKCANCEL : platform::MB_OK) | platform::MB_ICONERROR;
    request.labels = canSend ? std::vector<std::string>{"Send Report", "Close Now"} : std::vector<std::string>{"Close Now"};
    // The default answer (no display, or boxes off) closes: nothing is sent unasked.
    request.flags |= canSend ? platform::MB_DEFBUTTON2 : 0;
    return canSend && platform::ShowMessageBox(request) == platform::IDOK;
  }
  bool AskDetails(std::string& description) override {
    platform::MessageBoxRequest request;
    request.title = "Error Details";
    request.text = Nimb::kDetailsHeaderText;
    request.flags = platform::MB_OKCANCEL | platform::MB_DEFBUTTON2;
    request.labels = {"Continue", "Abort"};
    description.clear();
    return platform::ShowMessageBox(request) == platform::IDOK;
  }
  bool ShowProgress(const std::string& text) override {
    if (text != shown_) std::fprintf(stderr, "Submitting Report: %s\n", text.c_str());
    shown_ = text;
    return false;
  }
  bool AskRetry() override {
    platform::MessageBoxRequest request;
    request.title = "Connection Failed";
    request.text = Nimb::kConnectionFailureText;
    request.flags = platform::MB_RETRYCANCEL;
    return platform::ShowMessageBox(request) == platform::IDRETRY;
  }
  void Tick() override { platform::SleepMs(20); }

 private:
  std::string reportPath_;
  std::string shown_;
};

std::string Argument(int argc, char** argv, int index) { return index < argc ? argv[index] : std::string(); }

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2) return 2;
  // Debug information comes from this computer only, never from a server named in the
  // environment.
  unsetenv("DEBUGINFOD_URLS");
  std::ifstream file(argv[1], std::ios::binary);
  std::stringstream text;
  text << file.rdbuf();
  const std::string report = platform::AddSourcePlaces(text.str());
  if (report != text.str()) platform::WriteFileReplacing(argv[1], report.data(), report.size());

  Nimb::CrashReportForm form;
  form.product = Argument(argc, argv, 2);
  form.version = Argument(argc, argv, 3);
  // The report's first line names the crash; the title is that line.
  form.title = report.substr(0, report.find("\r\n"));
  form.text = report;
  MessageBoxWindows windows(argv[1]);
  Nimb::RunCrashReportWindows(windows, Nimb::GetHTTPTransfer(), Argument(argc, argv, 4), form);
  return 0;
}
