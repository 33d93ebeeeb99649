/*
 * Works out where the crash report and dump go and which program shows them, then hands this to
 * the platform's crash handler. The dump is named after the running executable, while the report's
 * name is fixed.
 */
#include "engine/app/CrashReport.h"

#include "platform/CrashHandler.h"
#include "platform/CoreFiles.h"
#include "platform/Folders.h"

namespace Nimb {

const char* const kCrashReporterName = "crashreport";
const char* const kCrashWindowTitle = "Fatal Error!";

namespace {

std::string& ReportHost() {
  static std::string host;
  return host;
}

}  // namespace

std::string CrashDumpName(const std::string& programPath) {
  // Without a '/', rfind gives npos and adding 1 wraps to 0, so the whole string is the name.
  std::string name = programPath.substr(programPath.rfind('/') + 1);
  const size_t dot = name.rfind('.');
  // A dot in front is no extension: "bin/game.x86" gives "game.dmp", but ".game" gives
  // ".game.dmp".
  if (dot != std::string::npos && dot != 0) name.erase(dot);
  return (name.empty() ? std::string("minidump") : name) + ".dmp";
}

void SetCrashReportHost(const std::string& host) { ReportHost() = host; }
const std::string& GetCrashReportHost() { return ReportHost(); }

bool InstallCrashReporting(const std::string& programFolder, const std::string& reportFolder,
                           const std::string& productName, const std::string& productVersion) {
  platform::CrashHandlerSettings settings;
  settings.reporterArguments = {productName, productVersion, GetCrashReportHost()};
  settings.reportPath = reportFolder + "crash.txt";
  settings.dumpPath = reportFolder + CrashDumpName(platform::ExecutablePath());
  std::string reporter = programFolder.empty() ? std::string() : programFolder + "/" + kCrashReporterName;
  // A missing reporter does not stop the installation; its path is just left unset.
  if (!reporter.empty() && platform::FileExists(reporter)) settings.reporterPath = reporter;
  return platform::InstallCrashHandler(settings);
}

}  // namespace Nimb
