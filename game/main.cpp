// Entry point of the game: the maker's application with the game's screens.
#include <clocale>
#include <string>

#include "engine/swrender/SWDrawTable.h"
#include "game/app/GreenValeApp.h"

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
  zorel::green_vale::GreenValeApp app;
  app.SetCommandLine(JoinCommandLine(argc, argv));
  // Software drawing of transformed images and triangles picks its fillers from this table,
  // filled once before anything is drawn.
  Nimb::InitSWDrawTable();
  app.Init();
  app.Start();
  return 0;
}
