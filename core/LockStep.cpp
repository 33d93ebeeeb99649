/*
 * Keeps the lock-step switch and its seed as two separate atomics, readable from any thread
 * without a lock.
 */
#include "core/LockStep.h"

#include <atomic>

namespace zorel {

namespace {
std::atomic<bool> on_updates{false};
std::atomic<uint32_t> run_seed{1};
}  // namespace

bool lock_step() { return on_updates.load(); }

void set_lock_step(bool on, uint32_t seed) {
  on_updates = on;
  run_seed = seed;
}

uint32_t lock_step_seed() { return run_seed.load(); }

}  // namespace zorel
