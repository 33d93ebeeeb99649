/*
 * Runs one crash report from the first question to the end of the upload, through windows and a
 * transfer supplied by the caller. A refusal at either question ends it before anything is posted.
 * After that it polls the transfer's result code between ticks, and a failed attempt loops back to
 * a new upload if the player chooses Retry.
 */
#include "engine/app/CrashReportFlow.h"

#include "engine/base/HTTPTransfer.h"

namespace Nimb {

const char* const kCrashHeaderText = "An unexpected error has occured!";
const char* const kDetailsHeaderText =
    "Please help out by providing as much information as you can about this crash.";
const char* const kConnectionFailureText = "Failed to connect to server.";

std::string CrashProgressText(int dotCount) {
  std::string text = "Please Wait";
  // The dots start over at ten: 9 gives nine, 10 gives none.
  for (int i = 0; i < dotCount % 10; ++i) text += " .";
  return text;
}

namespace {

constexpr int kTicksPerSecond = 50;  // the progress window's 20 ms timer against its 1 s one

}  // namespace

bool RunCrashReportWindows(CrashReportWindows& windows, HTTPTransfer& transfer, const std::string& reportHost,
                           CrashReportForm form) {
  if (!windows.ShowReport(form.title, form.text, !reportHost.empty())) return false;
  std::string description;
  if (!windows.AskDetails(description)) return false;
  if (description.size() > kMaxCrashDescription) description.resize(kMaxCrashDescription);
  form.userText = description;

  // The dot count runs on over retries, as the window's own counter does.
  int ticks = 0;
  for (;;) {
    UploadCrashReport(transfer, reportHost, form);
    int result = HTTPTransfer::RESULT_IN_PROGRESS;
    for (;;) {
      // Ticks become whole seconds here: tick 149 gives 149 / 50 = 2 dots.
      if (windows.ShowProgress(CrashProgressText(ticks / kTicksPerSecond))) transfer.Abort();
      result = transfer.GetResultCode();
      if (result != HTTPTransfer::RESULT_IDLE && result != HTTPTransfer::RESULT_IN_PROGRESS) break;
      windows.Tick();
      ++ticks;
    }
    if (result == HTTPTransfer::RESULT_DONE) return true;
    if (result == HTTPTransfer::RESULT_ABORTED) return false;
    // Any result other than done or aborted counts as a failed connection.
    transfer.Reset();
    if (!windows.AskRetry()) return false;
  }
}

}  // namespace Nimb
