#pragma once
// The engine's Mersenne-Twister generator (MT19937: 624 32-bit words of state). One
// process-wide instance exists from static initialisation on; the start-up code and demo
// playback reseed it (SeedRandom) so that a replayed run starts from the recorded state.
#include <cstdint>

namespace Nimb {

class MTRand {
 public:
  static constexpr int kStateSize = 624;
  // A zero seed would leave the generator stuck; this one takes its place.
  static constexpr uint32_t kDefaultSeed = 4357;

  MTRand();
  explicit MTRand(uint32_t seed);

  // The published initialisation with kDefaultSeed in place of 0; the next draw
  // regenerates the whole state.
  void SRand(uint32_t seed);
  // The next 32-bit output of the published algorithm (regeneration and tempering).
  uint32_t Next();

  // Index of the next state word to use; kStateSize means the state is regenerated first.
  int GetIndex() const { return mIndex; }
  uint32_t GetStateWord(int i) const { return mState[i]; }

 private:
  void Regenerate();

  uint32_t mState[kStateSize];
  int32_t mIndex = kStateSize;
};

// The process-wide generator, constructed with the default seed on first use.
MTRand& GlobalMTRand();

// Brackets the stretches in which random numbers must not be drawn (drawing and the
// safe-delete pass): false opens one, true closes one but never below 0. Nothing is
// refused while it is open; the shared 15-bit generator counts the values drawn in it.
void DisallowRandom(bool release);
int GetDisallowRandomCount();

}  // namespace Nimb
