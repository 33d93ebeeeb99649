#pragma once
// What the crash report windows do, apart from how they are drawn: the report window offers
// "Send Report" only when a report host is set; sending asks for a description first, then
// posts the report and shows its progress, offering a retry when the connection fails. The
// report is sent only when the player asks for it, never by itself.
#include <string>

#include "engine/app/CrashUpload.h"

namespace Nimb {

class HTTPTransfer;

extern const char* const kCrashHeaderText;
extern const char* const kDetailsHeaderText;
extern const char* const kConnectionFailureText;

// The longest description sent, in bytes.
constexpr size_t kMaxCrashDescription = 8191;
// The progress window's text after dotCount seconds: "Please Wait" and (dotCount mod 10) " .".
std::string CrashProgressText(int dotCount);

// The windows as the flow sees them; the reporter program draws them.
class CrashReportWindows {
 public:
  virtual ~CrashReportWindows() = default;
  // The report window; true when "Send Report" (offered only when canSend) was pressed,
  // false for "Close Now" or closing the window.
  virtual bool ShowReport(const std::string& title, const std::string& text, bool canSend) = 0;
  // The details window; true for "Continue" with the description typed, false for "Abort".
  virtual bool AskDetails(std::string& description) = 0;
  // The progress window: its text now; true when the player pressed "Abort" or closed it.
  virtual bool ShowProgress(const std::string& text) = 0;
  // "Failed to connect to server." with Retry and Cancel; true for Retry.
  virtual bool AskRetry() = 0;
  // Waits a progress window's tick (20 ms).
  virtual void Tick() = 0;
};

// Runs the windows for one report until the player is done; true when the report was sent.
// The form's user text is the description; the transfer posts to reportHost.
bool RunCrashReportWindows(CrashReportWindows& windows, HTTPTransfer& transfer, const std::string& reportHost,
                           CrashReportForm form);

}  // namespace Nimb
