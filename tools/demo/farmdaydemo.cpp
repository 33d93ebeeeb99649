// A session of the game for recording and replaying, begun straight on a farm day (the first
// farm's by default), on the map, or at the program's own front end:
//
//   farmdaydemo -changedir=<data folder> -record -demofile=<file.dmo> [start options]
//   farmdaydemo -changedir=<data folder> -play -demofile=<file.dmo> [start options] [-shot=<file.png>] [-realtime]
//
// Start options (a replay needs the recording's): -start=front_end|map|farm_day,
// -location=location_N, -late (a gardener far on), -daisies=N (flowers in the farm's crates);
// -software or -3d draws so, whatever the options say.
//
// Recording writes every input of the day into the demo file when the window closes; playing
// repeats the day from the file, fast-forwarded (with -realtime at the pace it was recorded, so
// that the loop's figures printed at the exit are those of play), and, with -shot, writes the window's last
// picture: in 3-D the device's frame read back (the replay tests' "<session>_end_3d.png"), in
// software the widgets drawn once more ("<session>_end.png"). The end of the day is printed:
// money, experience, level, day and the inventory lines. With -stretches=MS every stretch of
// the loop's work longer than MS milliseconds is printed with its split (StretchLog.h).
#include <clocale>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "engine/res/ImageLib.h"
#include "tools/demo/FarmDayDemo.h"
#include "tools/demo/StretchLog.h"

int main(int argc, char** argv) {
  std::setlocale(LC_NUMERIC, "C");
  std::string command_line;
  std::string shot;
  demo::Pace pace = demo::Pace::real_time;
  demo::DemoStart start;
  demo::Drawing drawing = demo::Drawing::as_options_say;
  bool real_time = false;
  double stretch_ms = -1;
  for (int i = 0; i < argc; ++i) {
    const std::string arg = argv[i];
    if (arg == "-realtime") {
      real_time = true;
      continue;
    }
    if (arg.rfind("-shot=", 0) == 0) {
      shot = arg.substr(6);
      continue;
    }
    if (arg.rfind("-stretches=", 0) == 0) {
      stretch_ms = std::atof(arg.c_str() + 11);
      continue;
    }
    if (arg.rfind("-start=", 0) == 0) {
      const std::string at = arg.substr(7);
      start.at = at == "front_end" ? demo::DemoStart::At::front_end
                 : at == "map"     ? demo::DemoStart::At::map
                                   : demo::DemoStart::At::farm_day;
      continue;
    }
    if (arg.rfind("-location=", 0) == 0) {
      start.location = arg.substr(10);
      continue;
    }
    if (arg == "-software" || arg == "-3d") {
      drawing = arg == "-software" ? demo::Drawing::software : demo::Drawing::three_d;
      continue;
    }
    if (arg == "-late") {
      start.late_game = true;
      continue;
    }
    if (arg.rfind("-daisies=", 0) == 0) {
      start.daisies = std::atoi(arg.c_str() + 9);
      continue;
    }
    if (arg == "-play") pace = demo::Pace::fast_forward;
    command_line += (i ? " " : "") + arg;
  }
  if (real_time) pace = demo::Pace::real_time;
  demo::FarmDayHost host(pace, start, drawing);
  demo::StretchLog stretches(stretch_ms, stderr);
  zorel::green_vale::ShellHooks hooks = host.hooks();
  if (stretch_ms >= 0) {
    // Installed as the loop starts: the start-up hands the engine's scopes to the profiler or to
    // no one.
    const auto before_loop = hooks.before_loop;
    hooks.before_loop = [&stretches, before_loop](auto& session, auto& app) {
      if (before_loop) before_loop(session, app);
      demo::StretchLog::Install(&stretches);
    };
  }
  const int status = zorel::green_vale::game_main(command_line, hooks);
  demo::StretchLog::Install(nullptr);
  const demo::FarmDayEnd& end = host.end();
  std::printf("money %d experience %d level %d day %d (%s)\n", end.money, end.experience, end.level, end.day,
              end.three_d ? "3-D" : "software");
  for (const auto& line : end.inventory) std::printf("  %s %d\n", line.first.c_str(), line.second);
  if (!shot.empty() && !end.picture.empty()) {
    Nimb::ImageLib::Image out(end.width, end.height);
    std::copy(end.picture.begin(), end.picture.end(), out.GetBits());
    if (!Nimb::ImageLib::WritePNGImage(shot, &out)) std::fprintf(stderr, "cannot write %s\n", shot.c_str());
  }
  return status;
}
