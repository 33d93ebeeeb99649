/*
 * Produces MT19937 numbers and keeps the count of open no-random stretches. SRand fills the state
 * and leaves mIndex at its end, so the next Next call runs Regenerate before it tempers and
 * returns a word. The count is separate from the generator: Next does not look at it.
 */
#include "engine/base/MTRand.h"

#include <atomic>

namespace Nimb {

namespace {

constexpr uint32_t kUpperMask = 0x80000000u;
constexpr uint32_t kLowerMask = 0x7FFFFFFFu;
constexpr uint32_t kMatrixA = 0x9908B0DFu;
constexpr int kShift = 397;

// Changed by the main thread only, like the loop that brackets with it; read by every
// draw of the shared 15-bit generator, on whatever thread.
std::atomic<int> gDisallowRandomCount{0};

}  // namespace

MTRand::MTRand() { SRand(kDefaultSeed); }

MTRand::MTRand(uint32_t seed) { SRand(seed); }

void MTRand::SRand(uint32_t seed) {
  mState[0] = seed != 0 ? seed : kDefaultSeed;
  for (int i = 1; i < kStateSize; ++i) {
    const uint32_t prev = mState[i - 1];
    mState[i] = 1812433253u * (prev ^ (prev >> 30)) + static_cast<uint32_t>(i);
  }
  mIndex = kStateSize;
}

void MTRand::Regenerate() {
  for (int i = 0; i < kStateSize; ++i) {
    // Works in place: from i = 227 on, (i + 397) % 624 wraps to words already renewed in this
    // pass, so the ascending order matters.
    const uint32_t y = (mState[i] & kUpperMask) | (mState[(i + 1) % kStateSize] & kLowerMask);
    mState[i] = mState[(i + kShift) % kStateSize] ^ (y >> 1) ^ ((y & 1u) ? kMatrixA : 0u);
  }
  mIndex = 0;
}

uint32_t MTRand::Next() {
  if (mIndex >= kStateSize) Regenerate();
  // Tempering changes only the returned copy; the stored word must stay raw for the next
  // Regenerate.
  uint32_t y = mState[mIndex++];
  y ^= y >> 11;
  y ^= (y << 7) & 0x9D2C5680u;
  y ^= (y << 15) & 0xEFC60000u;
  y ^= y >> 18;
  return y;
}

MTRand& GlobalMTRand() {
  static MTRand generator;
  return generator;
}

void DisallowRandom(bool release) {
  if (!release) {
    ++gDisallowRandomCount;
  } else if (gDisallowRandomCount > 0) {
    --gDisallowRandomCount;
  }
}

int GetDisallowRandomCount() { return gDisallowRandomCount; }

}  // namespace Nimb
