/*
 * One atomic seed serves all callers, and draws made while random numbers are disallowed are also
 * counted.
 */
#include "engine/base/Random15.h"

#include <atomic>

#include "engine/base/MTRand.h"

namespace Nimb {

namespace {
std::atomic<uint32_t> gSeed{1};
std::atomic<uint64_t> gDrawsWhileDisallowed{0};
}  // namespace

int Rand15() {
  if (GetDisallowRandomCount() > 0) gDrawsWhileDisallowed.fetch_add(1, std::memory_order_relaxed);
  uint32_t seed = gSeed.load(std::memory_order_relaxed);
  uint32_t next;
  // A failed exchange reloads seed, so the step is computed again and no two draws share one. From
  // seed 1 the next is 2745024, giving 41.
  do {
    next = NextRand15Seed(seed);
  } while (!gSeed.compare_exchange_weak(seed, next, std::memory_order_relaxed));
  return Rand15Value(next);
}

void SeedRand15(uint32_t seed) { gSeed.store(seed, std::memory_order_relaxed); }

uint32_t Rand15State() { return gSeed.load(std::memory_order_relaxed); }

uint64_t Rand15DrawsWhileDisallowed() { return gDrawsWhileDisallowed.load(std::memory_order_relaxed); }

}  // namespace Nimb
