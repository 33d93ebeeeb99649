#pragma once
// Whether the application records or plays a demo (one application per process). While one
// does, whatever the program times must follow the engine's updates, the only clock a replay
// repeats: never the wall clock, a worker's pace or when frames were drawn.
namespace zorel {

bool demo_running();
// The application sets it as its demo starts and clears it as it goes.
void set_demo_running(bool on);

}  // namespace zorel
