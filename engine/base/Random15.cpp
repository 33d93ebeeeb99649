#include "engine/base/Random15.h"

#include <atomic>

namespace Nimb {

namespace {
std::atomic<uint32_t> gSeed{1};
}

int Rand15() {
  uint32_t seed = gSeed.load(std::memory_order_relaxed);
  uint32_t next;
  do {
    next = seed * 214013u + 2531011u;
  } while (!gSeed.compare_exchange_weak(seed, next, std::memory_order_relaxed));
  return static_cast<int>((next >> 16) & 0x7FFF);
}

void SeedRand15(uint32_t seed) { gSeed.store(seed, std::memory_order_relaxed); }

uint32_t Rand15State() { return gSeed.load(std::memory_order_relaxed); }

}  // namespace Nimb
