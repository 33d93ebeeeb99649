#pragma once
// The engine's one shared 15-bit generator, the classic runtime-library formula:
// seed = seed * 214013 + 2531011, result = (seed >> 16) & 0x7FFF.
// Everything that the original drew from the C runtime's rand() draws from here, so a
// seeded run (tests, demos) repeats exactly.
#include <cstdint>

namespace Nimb {

constexpr int kRand15Max = 0x7FFF;

// Next value in 0..32767.
int Rand15();
// Reseeds the generator (the runtime library starts at seed 1).
void SeedRand15(uint32_t seed);
// The current seed, so that a demo can record and restore it.
uint32_t Rand15State();

}  // namespace Nimb
