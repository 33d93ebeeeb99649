#pragma once
// The allocation-leak table: tracked blocks and a report of those still unfreed,
// written to "mem_leaks.txt" in the current folder and to the debug output.
// Nothing in the engine tracks allocations by itself; a build that wants the report
// enters blocks with AddTrack/RemoveTrack and switches the report at exit on.
#include <cstdint>

namespace Nimb {

void AddTrack(uintptr_t address, int32_t size, const char* file, int32_t line);
void RemoveTrack(uintptr_t address);
// When on, the report is written as the table is destroyed at exit (off at start).
void SetLeakReportAtExit(bool on);
// Writes the report now.
void DumpUnfreed();

}  // namespace Nimb
