// The report window started after a crash: shows the report that the crashed program wrote,
// with where it is kept. It runs as a program of its own because the crashed one may hold
// any lock; it sends nothing anywhere.
#include <fstream>
#include <sstream>

#include "engine/app/CrashReport.h"
#include "platform/MessageBox.h"

int main(int argc, char** argv) {
  if (argc < 2) return 2;
  std::ifstream file(argv[1], std::ios::binary);
  std::stringstream text;
  text << file.rdbuf();
  platform::MessageBoxRequest request;
  request.title = Nimb::kCrashWindowTitle;
  request.text = Nimb::CrashWindowText(text.str(), argv[1]);
  request.flags = platform::MB_OK | platform::MB_ICONERROR;
  platform::ShowMessageBox(request);
  return 0;
}
