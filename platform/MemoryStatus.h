#pragma once
// Memory figures of the process and the machine, in bytes; 0 when unknown.
#include <cstdint>

namespace platform {

uint64_t ProcessMemoryBytes();      // resident now
uint64_t ProcessPeakMemoryBytes();  // resident at most so far
uint64_t AvailablePhysicalMemoryBytes();

}  // namespace platform
