#pragma once
// Memory figures of the process and the machine, in bytes; 0 when unknown.
#include <cstdint>

namespace platform {

uint64_t ProcessMemoryBytes();      // resident now
uint64_t ProcessPeakMemoryBytes();  // resident at most so far
uint64_t AvailablePhysicalMemoryBytes();
// Bytes the allocator holds for live blocks now (the address sanitizer's count when it
// replaces the allocator): unlike resident memory, freed blocks kept for reuse or in a
// quarantine do not count.
uint64_t HeapBytesInUse();
// Under the address sanitizer, writes the whole live heap by the stack that allocated it,
// largest site first, to the error stream; nothing otherwise. Every site is written: what
// grows from one day to the next is often many small blocks far down the list.
void PrintHeapBySite();
// Gives the pages of freed blocks back to the system, wherever they lie in the heap (the
// allocator only gives back what is free at its top, on its own). It walks every free block,
// so it is for now and then, not every frame; the pages are faulted in again when the heap
// grows back over them.
void ReturnFreedHeapPages();

}  // namespace platform
