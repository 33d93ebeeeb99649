#pragma once
// The sound effects the game plays by name ("data/sounds/" + each name), and their loading
// ahead of play: a sound first loaded where it is first played is decoded in the middle of a
// farm frame, so the game loads them all with its pictures, before a game starts.
#include <string>
#include <vector>

namespace zorel {
namespace green_vale {

// The names under "data/sounds/", without extension.
const std::vector<std::string>& game_sound_names();

// Loads every one of them into the sound cache (a name already loaded only gains a count;
// a missing one is left to the data check). Safe on a loading thread.
void load_game_sounds();

}  // namespace green_vale
}  // namespace zorel
