#pragma once
// The crash dump in the common minidump layout that debuggers and crash tools read: a header,
// a stream directory and the streams for the system, the crashed thread (its registers and the
// top of its stack), the exception, the loaded modules and the memory list. Written from the
// fatal-signal handler, so it is async-signal-safe: it assembles the file in a static buffer,
// reads /proc/self/maps with read(2) and writes with write(2); it allocates nothing.
#include <signal.h>
#include <ucontext.h>

#include <cstddef>
#include <cstdint>

namespace platform {

// The crash as the handler sees it; the code is the exception code the report names.
struct MiniDumpCrash {
  int signal = 0;
  const siginfo_t* info = nullptr;
  const ucontext_t* context = nullptr;
  uint32_t exceptionCode = 0;
  uint32_t threadId = 0;
};

// Writes the dump of the calling process to an open file; false when it could not be written
// whole.
bool WriteMiniDump(int fd, const MiniDumpCrash& crash);

// The layout's fixed numbers (for tests and readers).
constexpr uint32_t kMiniDumpSignature = 0x504D444Du;  // "MDMP"
constexpr uint32_t kMiniDumpVersion = 0xA793u;
constexpr uint32_t kMiniDumpThreadListStream = 3;
constexpr uint32_t kMiniDumpModuleListStream = 4;
constexpr uint32_t kMiniDumpMemoryListStream = 5;
constexpr uint32_t kMiniDumpExceptionStream = 6;
constexpr uint32_t kMiniDumpSystemInfoStream = 7;
// How much of the crashed thread's stack goes into the dump, from its stack pointer up.
constexpr size_t kMiniDumpStackBytes = 32 * 1024;

}  // namespace platform
