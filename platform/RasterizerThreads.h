#pragma once
// How many threads of its own Mesa's software rasterizer gets. It hands every batch of a frame
// to its threads and waits for them; on a process held to one or two cores, the wait for those
// threads to be scheduled cost more than the drawing (a farm frame of eight small sprites waited
// 5 to 9 ms with the main thread idle). Settled once, before the driver starts: the driver
// reads the setting only then.
namespace platform {

// The LP_NUM_THREADS value for a process that may run on this many cores: "0" (draw on the
// calling thread) for one or two, null (the driver's own choice) for more.
const char* SoftwareRasterizerThreadsFor(int cores);

// Sets LP_NUM_THREADS for the cores this process may run on now, unless it is set already (the
// player's own choice).
void SetRasterizerThreadsForAllowedCores();
// The same, once a process. Call before any OpenGL driver is loaded, on the main thread.
void SettleSoftwareRasterizerThreads();

}  // namespace platform
