#include "engine/app/CrashReport.h"

#include "platform/CrashHandler.h"
#include "platform/CoreFiles.h"

namespace Nimb {

const char* const kCrashReporterName = "crashreport";
const char* const kCrashWindowTitle = "Fatal Error!";

bool InstallCrashReporting(const std::string& programFolder, const std::string& reportFolder) {
  platform::CrashHandlerSettings settings;
  settings.reportPath = reportFolder + "crash.txt";
  std::string reporter = programFolder.empty() ? std::string() : programFolder + "/" + kCrashReporterName;
  if (!reporter.empty() && platform::FileExists(reporter)) settings.reporterPath = reporter;
  return platform::InstallCrashHandler(settings);
}

std::string CrashWindowText(const std::string& reportText, const std::string& reportPath) {
  std::string text = "An unexpected error has occured!\n\n";
  // The report's own line ends are CR LF; the window wants plain line feeds.
  for (char c : reportText)
    if (c != '\r') text += c;
  while (!text.empty() && text.back() == '\n') text.pop_back();
  text += "\n\nThis report is kept on this computer only, in:\n" + reportPath;
  return text;
}

}  // namespace Nimb
