#pragma once
// The engine's one shared 15-bit generator, the classic runtime-library formula:
// seed = seed * 214013 + 2531011, result = (seed >> 16) & 0x7FFF.
// Everything that the original drew from the C runtime's rand() draws from here, so a
// seeded run (tests, demos) repeats exactly.
#include <cstdint>

namespace Nimb {

constexpr int kRand15Max = 0x7FFF;

// One step of the formula: the seed after `seed`, and the value a seed gives.
constexpr uint32_t NextRand15Seed(uint32_t seed) { return seed * 214013u + 2531011u; }
constexpr int Rand15Value(uint32_t seed) { return static_cast<int>((seed >> 16) & 0x7FFF); }

// Next value in 0..32767.
int Rand15();
// The next value as a fraction of kRand15Max, 0 to 1 inclusive.
inline float Rand15Fraction() { return static_cast<float>(Rand15()) / static_cast<float>(kRand15Max); }
// Reseeds the generator (the runtime library starts at seed 1).
void SeedRand15(uint32_t seed);
// The current seed, so that a demo can record and restore it.
uint32_t Rand15State();
// Values the shared generator gave while random numbers were disallowed (DisallowRandom: a
// draw pass, the safe-delete pass). Each one moves the game's sequence by how often frames
// are drawn, so a seeded run stops repeating; a replay checks it stays 0.
uint64_t Rand15DrawsWhileDisallowed();

// The same formula on a seed of its own, for what is only seen and moves with the drawn
// frames (self-timed particles): it leaves the shared sequence alone.
class Rand15Stream {
 public:
  explicit Rand15Stream(uint32_t seed = 1) : mSeed(seed) {}
  int Next() {
    mSeed = NextRand15Seed(mSeed);
    return Rand15Value(mSeed);
  }
  uint32_t State() const { return mSeed; }

 private:
  uint32_t mSeed;
};

}  // namespace Nimb
