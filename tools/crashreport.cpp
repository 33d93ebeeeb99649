// The report window started after a crash: adds the functions and source lines of the stack
// from the debug information to the report that the crashed program wrote (the crashed
// program cannot read files safely), and shows it in the crash report windows. When the
// crashed program named a report host, the window offers "Send Report": only on that press,
// and after the details window's "Continue", is the report posted to the host. It runs as a
// program of its own because the crashed one may hold any lock.
//
// Arguments: the report's path, then the product's name, its version and the report host.
#include <clocale>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>

#include "engine/app/CrashReportApp.h"
#include "engine/app/CrashReportFlow.h"
#include "engine/base/HTTPTransfer.h"
#include "platform/FileWrite.h"
#include "platform/StackTrace.h"

namespace {

std::string Argument(int argc, char** argv, int index) { return index < argc ? argv[index] : std::string(); }

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2) return 2;
  std::setlocale(LC_NUMERIC, "C");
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
  // The crashed program names its product when it was an application of the engine.
  Nimb::CrashReportApp windows(!form.product.empty());
  if (!windows.Open()) {
    std::fprintf(stderr, "The crash report is in %s\n", argv[1]);
    return 1;
  }
  Nimb::RunCrashReportWindows(windows, Nimb::GetHTTPTransfer(), Argument(argc, argv, 4), form);
  return 0;
}
