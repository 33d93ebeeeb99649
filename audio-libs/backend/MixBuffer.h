#pragma once
// Adding a player's frames to the host's accumulator with a gain per side.
#include <cstdint>
#include <vector>

#include "Player.h"

namespace gvaudio {

// Renders `frames` frames of `player` and adds them times the gains; returns false when
// the player reached its end. `scratch` is reused between calls.
bool MixPlayer(Player& player, int32_t* accumulator, int frames, float gainLeft, float gainRight,
               std::vector<float>& scratch);

}  // namespace gvaudio
