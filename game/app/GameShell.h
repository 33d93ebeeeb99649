#pragma once
// The game's main function over the real program: the steps of ShellSteps carried out on
// the game's application, skins, options and first screen.
#include <string>

namespace zorel {
namespace green_vale {

// command_line: program name first, as the engine parses it. Answers 0.
int game_main(const std::string& command_line);

}  // namespace green_vale
}  // namespace zorel
