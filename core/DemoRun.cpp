/*
 * Holds one process-wide atomic flag, false until the application sets it.
 */
#include "core/DemoRun.h"

#include <atomic>

namespace zorel {

namespace {
std::atomic<bool> running{false};
}  // namespace

bool demo_running() { return running.load(); }

void set_demo_running(bool on) { running = on; }

}  // namespace zorel
