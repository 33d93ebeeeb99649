#pragma once
// Whether the program runs in lock-step with the engine's updates (one application per
// process): while a demo records or plays, or a scripted player drives the game, whatever the
// program times must follow the updates, the only clock a replay or a second run repeats:
// never the wall clock, a worker's pace or when frames were drawn.
#include <cstdint>

namespace zorel {

bool lock_step();
// A demo's application sets it as the demo starts and clears it as it goes; a scripted player
// sets it, with the seed of the run's random numbers, before the application starts.
void set_lock_step(bool on, uint32_t seed = 1);
// The seed a run in lock-step that is no demo starts its random numbers from (a demo keeps
// the one it recorded).
uint32_t lock_step_seed();

}  // namespace zorel
