// Entry point of the game: the command line as one text, then the game's main function.
#include <clocale>
#include <string>

#include "core/CrashLog.h"
#include "game/shell/GameShell.h"

namespace {

// The command line as one text, program name first; arguments holding spaces are quoted.
std::string JoinCommandLine(int argc, char** argv) {
  std::string line;
  for (int i = 0; i < argc; ++i) {
    std::string arg = argv[i];
    std::string clean;
    for (char c : arg) {
      if (c != '"') clean += c;
    }
    if (i > 0) line += ' ';
    line += clean.find(' ') != std::string::npos ? "\"" + clean + "\"" : clean;
  }
  return line;
}

}  // namespace

int main(int argc, char** argv) {
  std::setlocale(LC_NUMERIC, "C");
  // A crash also writes its call stack, with parameters, into the log.
  zorel::install_crash_log();
  return zorel::green_vale::game_main(JoinCommandLine(argc, argv));
}
