// The report window started after a crash: adds the functions and source lines of the stack
// from the debug information to the report that the crashed program wrote (the crashed
// program cannot read files safely), and shows it with where it is kept. It runs as a program
// of its own because the crashed one may hold any lock; it sends nothing anywhere.
#include <cstdlib>
#include <fstream>
#include <sstream>

#include "engine/app/CrashReport.h"
#include "platform/FileWrite.h"
#include "platform/MessageBox.h"
#include "platform/StackTrace.h"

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
  platform::MessageBoxRequest request;
  request.title = Nimb::kCrashWindowTitle;
  request.text = Nimb::CrashWindowText(report, argv[1]);
  request.flags = platform::MB_OK | platform::MB_ICONERROR;
  platform::ShowMessageBox(request);
  return 0;
}
