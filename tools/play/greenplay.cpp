// The game played by the scripted player, headless and fast:
//
//   greenplay -changedir=<data folder> [-pace=casual|hardcore] [-days=N] [-stay-after-day=N] [-stuck=S] [-reaction=MS] [-tips] [-verbose] [-heap-by-site]
//               [-shot=<png path>] [-start=new|continue|slot] [-quit-every-day] [-save-slot-after-day=N]
//               [-progress-days=N] [-stop-at=<screen>] [-exit-after-day=N,M,...] [-exit-at-new-farm]
//               [-draw-gap=MS] [-software] [-day-end-lines] [-seed=N]
//
// -stay-after-day keeps to the farm once that day has ended (no more talks, no road on);
// -tips keeps the tutorial's tips on (the player closes them as it meets them); -reaction
// makes the player wait that many milliseconds before clicking what appears on the field;
// -heap-by-site (a sanitizer build) writes the live heap by allocating stack after each day;
// -shot saves the window's picture there when the player gets stuck; -start=continue plays on
// the autosave of the last gardener, -start=slot the first saved slot; -quit-every-day quits
// to the main menu after each day and continues the autosave; -save-slot-after-day saves the game
// into the first slot through the game menu once that day has ended; -progress-days gives up after
// that many days without a quest step, delivery, town or farm opened (0: never; 8 by default);
// -stop-at ends the play once that screen comes on top (root/location_2_comix: the first farm is
// done and the second opens); -exit-after-day quits to the main menu once one of those days
// has ended and ends the program, as -exit-at-new-farm does on first coming to the shop of a
// farm the run did not start on ("quit after ... to continue in a new run"): the next run
// with -start=continue goes on from there; -draw-gap draws a frame every that many
// milliseconds of game time (200 by default; the same game, far less drawing); -software
// switches the 3-D acceleration off in the options, as a player may; -day-end-lines also
// writes "day N ended" at the very step the game ends each farm day, before the day's save;
// -seed starts the game's random numbers there (1 by default): the game runs in lock-step with
// its updates (its steps and stopwatches follow them, not the wall clock).
// One line per farm day (day, money, experience, level, medals, quests); the exit status is
// not zero when the player got stuck (the line names the day and the screen) or the game
// failed.
#include <clocale>
#include <cstdio>
#include <iostream>
#include <sstream>
#include <string>

#include "tools/play/ScriptedPlayer.h"

int main(int argc, char** argv) {
  std::setlocale(LC_NUMERIC, "C");
  play::PlayOptions options;
  options.log = &std::cout;
  std::string command_line;
  for (int i = 0; i < argc; ++i) {
    const std::string arg = argv[i];
    auto value = [&arg](const char* key) { return arg.substr(std::string(key).size()); };
    if (arg.rfind("-pace=", 0) == 0) {
      options.pace = value("-pace=");
    } else if (arg.rfind("-days=", 0) == 0) {
      options.last_day = std::stoi(value("-days="));
    } else if (arg.rfind("-stay-after-day=", 0) == 0) {
      options.stay_after_day = std::stoi(value("-stay-after-day="));
    } else if (arg.rfind("-stuck=", 0) == 0) {
      options.stuck_seconds = std::stoi(value("-stuck="));
    } else if (arg.rfind("-reaction=", 0) == 0) {
      options.reaction_ms = std::stoi(value("-reaction="));
    } else if (arg.rfind("-start=", 0) == 0) {
      options.start = value("-start=");
    } else if (arg.rfind("-save-slot-after-day=", 0) == 0) {
      options.save_slot_after_day = std::stoi(value("-save-slot-after-day="));
    } else if (arg.rfind("-exit-after-day=", 0) == 0) {
      std::istringstream days(value("-exit-after-day="));
      for (std::string day; std::getline(days, day, ',');) options.exit_after_days.insert(std::stoi(day));
    } else if (arg == "-exit-at-new-farm") {
      options.exit_at_new_farm = true;
    } else if (arg.rfind("-draw-gap=", 0) == 0) {
      options.draw_gap_ms = std::stoi(value("-draw-gap="));
    } else if (arg.rfind("-seed=", 0) == 0) {
      options.seed = static_cast<uint32_t>(std::stoul(value("-seed=")));
    } else if (arg == "-software") {
      options.software = true;
    } else if (arg == "-quit-every-day") {
      options.quit_every_day = true;
    } else if (arg.rfind("-progress-days=", 0) == 0) {
      options.progress_days = std::stoi(value("-progress-days="));
    } else if (arg.rfind("-stop-at=", 0) == 0) {
      options.stop_at_screen = value("-stop-at=");
    } else if (arg == "-tips") {
      options.tips = true;
    } else if (arg == "-day-end-lines") {
      options.day_end_lines = true;
    } else if (arg == "-verbose") {
      options.verbose = true;
    } else if (arg.rfind("-shot=", 0) == 0) {
      options.stuck_shot = value("-shot=");
    } else if (arg == "-heap-by-site") {
      options.heap_by_site = true;
    } else {
      command_line += (i ? " " : "") + arg;
    }
  }
  play::ScriptedPlayer player(options);
  const int status = zorel::green_vale::game_main(command_line, player.hooks());
  const play::PlayResult& result = player.result();
  if (status != 0) return status;
  if (result.stuck) return 2;
  return result.finished ? 0 : 3;
}
