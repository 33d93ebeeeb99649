#pragma once
// The game's main function over the real program: the steps of ShellSteps carried out on
// the game's application, skins, options and first screen.
#include <functional>
#include <string>

namespace zorel {
namespace green_vale {

class App;
class GameSession;

// What a developer's program (a recorded demo and its replay) puts in place of the usual run:
// its own first screen, and a look at the session and the window just before they go.
struct ShellHooks {
  std::function<void(GameSession&)> first_screen;
  // After the first screen, just before the main loop starts (a scripted player's clock).
  std::function<void(GameSession&, App&)> before_loop;
  std::function<void(GameSession&, App&)> before_end;
};

// command_line: program name first, as the engine parses it. Answers 0.
int game_main(const std::string& command_line, const ShellHooks& hooks = ShellHooks());

}  // namespace green_vale
}  // namespace zorel
