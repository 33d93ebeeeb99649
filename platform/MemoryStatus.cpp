/*
 * Reads process and machine figures from /proc and heap figures from the allocator. When the
 * address sanitizer replaces the allocator, its own interface supplies the heap count and the
 * listing by site, and trimming does nothing.
 */
#include "platform/MemoryStatus.h"

#include <malloc.h>

#include <cstdio>
#include <cstring>

#if defined(__SANITIZE_ADDRESS__)
// GCC announces the sanitizer with this macro, Clang through __has_feature; both end in one
// switch.
#define GV_ASAN_ALLOCATOR 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define GV_ASAN_ALLOCATOR 1
#endif
#endif
#ifdef GV_ASAN_ALLOCATOR
extern "C" size_t __sanitizer_get_current_allocated_bytes();
extern "C" void __sanitizer_print_memory_profile(size_t top_percent, size_t max_number_of_contexts);
#endif

namespace platform {

namespace {

// The "<key>: <number> kB" line of a /proc file, in bytes.
uint64_t ReadKilobytes(const char* path, const char* key) {
  FILE* f = std::fopen(path, "r");
  if (!f) return 0;
  char line[256];
  uint64_t result = 0;
  size_t keyLength = std::strlen(key);
  while (std::fgets(line, sizeof(line), f)) {
    // The colon check keeps a key from matching a longer one that starts the same.
    if (std::strncmp(line, key, keyLength) == 0 && line[keyLength] == ':') {
      unsigned long long kb = 0;
      // "VmRSS:  2048 kB" gives 2048 * 1024 = 2097152; an unreadable number leaves 0.
      if (std::sscanf(line + keyLength + 1, "%llu", &kb) == 1) result = kb * 1024ull;
      break;
    }
  }
  std::fclose(f);
  return result;
}

}  // namespace

uint64_t ProcessMemoryBytes() { return ReadKilobytes("/proc/self/status", "VmRSS"); }

uint64_t ProcessPeakMemoryBytes() { return ReadKilobytes("/proc/self/status", "VmHWM"); }

uint64_t HeapBytesInUse() {
#ifdef GV_ASAN_ALLOCATOR
  return __sanitizer_get_current_allocated_bytes();
#else
  const struct mallinfo2 info = mallinfo2();
  // Large blocks get mappings of their own and are missing from uordblks, so hblkhd adds them.
  return info.uordblks + info.hblkhd;
#endif
}

void PrintHeapBySite() {
#ifdef GV_ASAN_ALLOCATOR
  // All of it (100 percent), with room for far more sites than a run holds.
  __sanitizer_print_memory_profile(100, 1000000);
#endif
}

void ReturnFreedHeapPages() {
#ifndef GV_ASAN_ALLOCATOR
  malloc_trim(0);
#endif
}

uint64_t AvailablePhysicalMemoryBytes() { return ReadKilobytes("/proc/meminfo", "MemAvailable"); }

}  // namespace platform
