// A farm day of the game, begun straight on the first farm, for recording and replaying:
//
//   farmdaydemo -changedir=<data folder> -record -demofile=<file.dmo>
//   farmdaydemo -changedir=<data folder> -play -demofile=<file.dmo> [-shot=<file.png>]
//
// Recording writes every input of the day into the demo file when the window closes; playing
// repeats the day from the file and, with -shot, writes the window's last picture. The end
// of the day is printed: money, experience, level, day and the inventory lines.
#include <clocale>
#include <cstdio>
#include <string>

#include "engine/res/ImageLib.h"
#include "tools/demo/FarmDayDemo.h"

int main(int argc, char** argv) {
  std::setlocale(LC_NUMERIC, "C");
  std::string command_line;
  std::string shot;
  for (int i = 0; i < argc; ++i) {
    const std::string arg = argv[i];
    if (arg.rfind("-shot=", 0) == 0) {
      shot = arg.substr(6);
      continue;
    }
    command_line += (i ? " " : "") + arg;
  }
  demo::FarmDayHost host;
  const int status = zorel::green_vale::game_main(command_line, host.hooks());
  const demo::FarmDayEnd& end = host.end();
  std::printf("money %d experience %d level %d day %d\n", end.money, end.experience, end.level, end.day);
  for (const auto& line : end.inventory) std::printf("  %s %d\n", line.first.c_str(), line.second);
  if (!shot.empty() && !end.picture.empty()) {
    Nimb::ImageLib::Image out(end.width, end.height);
    std::copy(end.picture.begin(), end.picture.end(), out.GetBits());
    if (!Nimb::ImageLib::WritePNGImage(shot, &out)) std::fprintf(stderr, "cannot write %s\n", shot.c_str());
  }
  return status;
}
