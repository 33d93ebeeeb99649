#pragma once
// Crash reporting for the engine: the fatal-signal handler writes "crash.txt" in the
// application-data folder of the product and starts the report window, a separate program of ours
// ("crashreport" beside the game), which shows the report in its windows. It offers to
// send the report only when a report host is set, and sends it only when the player presses
// "Send Report". Nothing is put on the clipboard.
#include <string>

namespace Nimb {

// The report window's program name, looked up in the program's folder.
extern const char* const kCrashReporterName;

// The report server ("name" or "name:port"); empty (the default) offers no sending. Set
// before the application's Init, which installs the handler.
void SetCrashReportHost(const std::string& host);
const std::string& GetCrashReportHost();

// The crash dump's file name: the program's base name (without folder and extension), or
// "minidump" when it has none, followed by ".dmp".
std::string CrashDumpName(const std::string& programPath);

// Installs the handler; the reporter is started only when it exists in programFolder, with
// the report's path, the product's name and version and the report host. The report goes to
// reportFolder (ending in '/') + "crash.txt", the dump beside it; without a folder, to the
// working one.
bool InstallCrashReporting(const std::string& programFolder, const std::string& reportFolder,
                           const std::string& productName = std::string(),
                           const std::string& productVersion = std::string());

// The report window's title.
extern const char* const kCrashWindowTitle;

}  // namespace Nimb
