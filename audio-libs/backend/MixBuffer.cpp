/*
 * Renders one player into the scratch buffer and adds the result to the accumulator, so several
 * players sum up; only frames really rendered are added, and a short count reports the end.
 */
#include "MixBuffer.h"

#include <cmath>

namespace gvaudio {

bool MixPlayer(Player& player, int32_t* accumulator, int frames, float gainLeft, float gainRight,
               std::vector<float>& scratch) {
  scratch.resize(static_cast<size_t>(frames) * 2);
  int n = player.Render(scratch.data(), frames);
  for (int i = 0; i < n; ++i) {
    accumulator[i * 2] += static_cast<int32_t>(std::lround(scratch[i * 2] * gainLeft));
    accumulator[i * 2 + 1] += static_cast<int32_t>(std::lround(scratch[i * 2 + 1] * gainRight));
  }
  return n == frames;
}

}  // namespace gvaudio
