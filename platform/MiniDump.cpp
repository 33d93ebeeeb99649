/*
 * Assembles a crash dump in one static buffer and writes it to the file at the end. WriteMiniDump
 * first reads the process's mappings, which give the module table and the bounds of the crashed
 * stack, and then lays out the header and the streams. The Put functions store at a given offset,
 * while Reserve hands out zeroed space at the end, so a structure's place is known before it is
 * filled. The register record comes before the exception and thread streams because both refer to
 * its offset. All of this state is shared, so one dump must be finished before another starts.
 */
#include "platform/MiniDump.h"

#include <fcntl.h>
#include <sched.h>
#include <sys/utsname.h>
#include <time.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace platform {
namespace {

// ---- The layout: offsets and sizes of the published structures (all little-endian). ----
constexpr uint32_t kHeaderSize = 32;
constexpr uint32_t kDirectoryEntrySize = 12;
// Must match the directory indices 0 to 4 that WriteMiniDump gives to the streams.
constexpr uint32_t kStreamCount = 5;
constexpr uint32_t kSystemInfoSize = 56;
constexpr uint32_t kExceptionStreamSize = 168;
constexpr uint32_t kThreadSize = 48;
constexpr uint32_t kMemoryDescriptorSize = 16;
constexpr uint32_t kModuleSize = 108;
constexpr uint32_t kContextSize = 0x4D0;  // the 64-bit x86 register record
constexpr uint16_t kArchitectureAmd64 = 9;
constexpr uint32_t kPlatformLinux = 0x8201;
// The context holds control, integer, segment and floating-point registers.
constexpr uint32_t kContextFlags = 0x00100000u | 0x1 | 0x2 | 0x4 | 0x8;

constexpr int kMaxModules = 512;
constexpr size_t kMaxModulePath = 512;
// Holds a full module table: 512 entries take 55,300 bytes and 512 names of 511 characters take
// 1,032 bytes each once aligned, about 584 KB together; the stack copy adds at most 32 KB.
constexpr size_t kDumpSize = 1024 * 1024;

unsigned char gDump[kDumpSize];
// The end of the furthest byte stored so far, not a write position: filling in an earlier field
// leaves it alone.
uint32_t gDumpLength = 0;
bool gOverflow = false;

struct Module {
  uint64_t base;
  uint64_t end;
  char path[kMaxModulePath];
};
Module gModules[kMaxModules];
int gModuleCount = 0;

// Subtracting from the buffer size, rather than adding to the offset, keeps the test from
// wrapping. What does not fit is not stored, and the flag makes WriteMiniDump give up before it
// writes anything.
void Put(uint32_t at, const void* bytes, size_t size) {
  if (at > kDumpSize || size > kDumpSize - at) {
    gOverflow = true;
    return;
  }
  std::memcpy(gDump + at, bytes, size);
  if (at + size > gDumpLength) gDumpLength = static_cast<uint32_t>(at + size);
}
void Put16(uint32_t at, uint16_t v) {
  const unsigned char b[2] = {static_cast<unsigned char>(v), static_cast<unsigned char>(v >> 8)};
  Put(at, b, 2);
}
// Low half first: the signature 0x504D444D becomes the bytes 4D 44 4D 50.
void Put32(uint32_t at, uint32_t v) {
  Put16(at, static_cast<uint16_t>(v));
  Put16(at + 2, static_cast<uint16_t>(v >> 16));
}
void Put64(uint32_t at, uint64_t v) {
  Put32(at, static_cast<uint32_t>(v));
  Put32(at + 4, static_cast<uint32_t>(v >> 32));
}

// Space for a structure at the end of the file, 8-aligned; its offset.
uint32_t Reserve(uint32_t size) {
  // Rounds up to a multiple of 8: a length of 1,321 gives offset 1,328, and 1,328 stays as it is.
  const uint32_t at = (gDumpLength + 7u) & ~7u;
  // The streams fill in just some of their fields and count on the rest being zero, while the
  // buffer may still hold bytes of an earlier dump.
  const unsigned char zero[64] = {};
  for (uint32_t done = 0; done < size;) {
    const uint32_t n = size - done < sizeof zero ? size - done : static_cast<uint32_t>(sizeof zero);
    Put(at + done, zero, n);
    done += n;
  }
  // With no bytes to put, the length still moves up to the offset handed out, so that offset is
  // the end of the file and not past it.
  if (size == 0) gDumpLength = at;
  return at;
}

// A string as the layout keeps it: its length in bytes, then UTF-16 units and a zero unit.
// Bytes of a path that are not ASCII become '?' (the units must be whole characters).
uint32_t PutString(const char* text) {
  const uint32_t length = static_cast<uint32_t>(strnlen(text, kMaxModulePath));
  // "ab" takes 10 bytes: the length 4, two units and the closing zero unit, which is already there
  // from Reserve.
  const uint32_t at = Reserve(4 + 2 * length + 2);
  Put32(at, 2 * length);
  for (uint32_t i = 0; i < length; ++i) {
    const unsigned char c = static_cast<unsigned char>(text[i]);
    Put16(at + 4 + 2 * i, c < 0x80 ? c : '?');
  }
  return at;
}

// The crashed thread's stack as it is: the address checker's poisoned guard zones included,
// which its own copy routine would refuse.
__attribute__((no_sanitize("address"))) void PutRawMemory(uint32_t at, uintptr_t from, size_t size) {
  if (at > kDumpSize || size > kDumpSize - at) {
    gOverflow = true;
    return;
  }
  // Volatile reads keep the compiler from turning the loop into a call to memcpy, which the
  // address checker intercepts.
  const volatile unsigned char* source = reinterpret_cast<const volatile unsigned char*>(from);
  for (size_t i = 0; i < size; ++i) gDump[at + i] = source[i];
  if (at + size > gDumpLength) gDumpLength = static_cast<uint32_t>(at + size);
}

void PutDirectoryEntry(int index, uint32_t type, uint32_t size, uint32_t rva) {
  // Entry 1 starts at 32 + 12 = 44.
  const uint32_t at = kHeaderSize + static_cast<uint32_t>(index) * kDirectoryEntrySize;
  Put32(at, type);
  Put32(at + 4, size);
  Put32(at + 8, rva);
}

// ---- The process's mappings, from /proc/self/maps. ----

uint64_t ParseHex(const char*& p, const char* end) {
  uint64_t value = 0;
  // Stops at the first character that is not a lower-case hex digit and leaves p on it, so the
  // caller can check the separator. "7f-" gives 127 with p at the dash.
  for (; p < end; ++p) {
    const char c = *p;
    const int digit = c >= '0' && c <= '9' ? c - '0' : c >= 'a' && c <= 'f' ? c - 'a' + 10 : -1;
    if (digit < 0) break;
    value = value << 4 | static_cast<uint64_t>(digit);
  }
  return value;
}

// The readable mapping around the stack pointer, for the stack's memory.
uint64_t gStackMapStart = 0;
uint64_t gStackMapEnd = 0;

// One line: "start-end perms offset dev inode path". Files mapped from offset 0 start a module;
// further mappings of the same file extend it.
void ReadMapLine(const char* line, const char* end, uint64_t stackPointer) {
  const char* p = line;
  const uint64_t start = ParseHex(p, end);
  if (p == end || *p != '-') return;
  ++p;
  const uint64_t stop = ParseHex(p, end);
  // The permissions with a space on either side, as in " r-xp ", are six characters; the read flag
  // is the second, and the offset follows them.
  if (end - p < 6) return;
  const bool readable = p[1] == 'r';
  p += 6;
  const uint64_t offset = ParseHex(p, end);
  // Tested before the path is looked at, because a stack mapping has no file path and would leave
  // the function further down.
  if (readable && stackPointer >= start && stackPointer < stop) {
    gStackMapStart = start;
    gStackMapEnd = stop;
  }
  // Skip the device and the inode to the path.
  for (int field = 0; field < 2; ++field) {
    while (p < end && *p == ' ') ++p;
    while (p < end && *p != ' ') ++p;
  }
  while (p < end && *p == ' ') ++p;
  if (p == end || *p != '/') return;
  // Cut to 511 characters, which leaves room for the terminator. The comparison below uses the
  // same cut length, so further mappings of a file with a longer path still match.
  const size_t pathLength = static_cast<size_t>(end - p) < kMaxModulePath - 1 ? static_cast<size_t>(end - p) : kMaxModulePath - 1;
  if (gModuleCount > 0) {
    Module& last = gModules[gModuleCount - 1];
    // The terminator test rejects a mere prefix: "/lib/a" equals the first six characters of
    // "/lib/ab", but the stored path goes on with 'b'. Looking at the last module is enough for
    // mappings of one file that follow each other in address order.
    if (strncmp(last.path, p, pathLength) == 0 && last.path[pathLength] == '\0') {
      if (stop > last.end) last.end = stop;
      return;
    }
  }
  if (offset != 0 || gModuleCount == kMaxModules) return;
  Module& module = gModules[gModuleCount++];
  module.base = start;
  module.end = stop;
  std::memcpy(module.path, p, pathLength);
  module.path[pathLength] = '\0';
}

void ReadMaps(uint64_t stackPointer) {
  gModuleCount = 0;
  gStackMapStart = gStackMapEnd = 0;
  const int fd = open("/proc/self/maps", O_RDONLY | O_CLOEXEC);
  if (fd < 0) return;
  // Static, to keep 8 KB off the stack the signal handler runs on.
  static char chunk[8192];
  size_t held = 0;
  for (;;) {
    // The end of the loop leaves held below the chunk size, so there is room here and a zero
    // result means the end of the file, not a full buffer.
    const ssize_t n = read(fd, chunk + held, sizeof chunk - held);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) break;
    held += static_cast<size_t>(n);
    size_t from = 0;
    for (size_t i = 0; i < held; ++i) {
      if (chunk[i] != '\n') continue;
      ReadMapLine(chunk + from, chunk + i, stackPointer);
      from = i + 1;
    }
    // A line longer than the chunk is dropped whole.
    if (from == 0 && held == sizeof chunk) held = 0;
    // The start of a line cut off by the read moves to the front, and the next read continues it.
    std::memmove(chunk, chunk + from, held - from);
    held -= from;
  }
  close(fd);
}

// ---- The streams. ----

uint32_t ParseDecimal(const char*& p) {
  uint32_t value = 0;
  while (*p >= '0' && *p <= '9') value = value * 10 + static_cast<uint32_t>(*p++ - '0');
  return value;
}

void PutSystemInfo(int index) {
  const uint32_t at = Reserve(kSystemInfoSize);
  Put16(at, kArchitectureAmd64);
  cpu_set_t cpus;
  CPU_ZERO(&cpus);
  const int count = sched_getaffinity(0, sizeof cpus, &cpus) == 0 ? CPU_COUNT(&cpus) : 1;
  // The field is one byte, hence the cap at 255. This store skips Put's bounds test, which holds
  // because the system stream is placed near the start of the buffer.
  gDump[at + 6] = static_cast<unsigned char>(count > 255 ? 255 : count);
  Put32(at + 20, kPlatformLinux);
  utsname name;
  char description[sizeof name.sysname + sizeof name.release + sizeof name.version + 4] = "";
  if (uname(&name) == 0) {
    // A release of "6.8.0-45-generic" gives 6, 8 and 0; parsing stops at the dash. A missing part
    // reads as 0.
    const char* p = name.release;
    Put32(at + 8, ParseDecimal(p));
    if (*p == '.') ++p;
    Put32(at + 12, ParseDecimal(p));
    if (*p == '.') ++p;
    Put32(at + 16, ParseDecimal(p));
    size_t n = 0;
    // Each field's size already counts its own terminator, so the three texts, two spaces and the
    // final zero fit.
    const char* const parts[] = {name.sysname, " ", name.release, " ", name.version};
    for (const char* part : parts) {
      const size_t len = strlen(part);
      std::memcpy(description + n, part, len);
      n += len;
    }
    description[n] = '\0';
  }
  PutDirectoryEntry(index, kMiniDumpSystemInfoStream, kSystemInfoSize, at);
  Put32(at + 24, PutString(description));
}

uint32_t PutContext(const ucontext_t* context) {
  const uint32_t at = Reserve(kContextSize);
  // Without a context the record stays zero, its flags included, so it claims no valid registers.
  if (!context) return at;
#if defined(__x86_64__)
  const greg_t* r = context->uc_mcontext.gregs;
  Put32(at + 0x30, kContextFlags);
  const uint64_t segments = static_cast<uint64_t>(r[REG_CSGSFS]);  // cs, gs, fs, pad
  Put16(at + 0x38, static_cast<uint16_t>(segments));
  Put16(at + 0x3E, static_cast<uint16_t>(segments >> 32));
  Put16(at + 0x40, static_cast<uint16_t>(segments >> 16));
  Put32(at + 0x44, static_cast<uint32_t>(r[REG_EFL]));
  // The order of the dump's register record, which differs from that of the system's array.
  // REG_RSP is entry 4 and lands at 0x78 + 32 = 0x98; REG_RIP is the last, at 0xF8.
  const int order[] = {REG_RAX, REG_RCX, REG_RDX, REG_RBX, REG_RSP, REG_RBP, REG_RSI, REG_RDI, REG_R8,
                       REG_R9,  REG_R10, REG_R11, REG_R12, REG_R13, REG_R14, REG_R15, REG_RIP};
  for (uint32_t i = 0; i < sizeof order / sizeof order[0]; ++i)
    Put64(at + 0x78 + 8 * i, static_cast<uint64_t>(r[order[i]]));
  // The floating-point area is the processor's own 512-byte save format on both systems.
  if (context->uc_mcontext.fpregs) {
    Put32(at + 0x34, context->uc_mcontext.fpregs->mxcsr);
    Put(at + 0x100, context->uc_mcontext.fpregs, 512);
  }
#endif
  return at;
}

uint64_t Register(const ucontext_t* context, int which) {
#if defined(__x86_64__)
  return context ? static_cast<uint64_t>(context->uc_mcontext.gregs[which]) : 0;
#else
  (void)context;
  (void)which;
  return 0;
#endif
}

void PutException(int index, const MiniDumpCrash& crash, uint32_t contextAt) {
  const uint32_t at = Reserve(kExceptionStreamSize);
  Put32(at, crash.threadId);
  Put32(at + 8, crash.exceptionCode);
  Put64(at + 24, Register(crash.context, REG_RIP));
  if (crash.signal == SIGSEGV || crash.signal == SIGBUS) {
    // An access fault names whether it wrote (bit 1 of the page-fault error code) and where.
    Put32(at + 32, 2);
    // Error code 6 has bit 1 set and gives 1, a write; error code 4 gives 0. For other signals the
    // parameter count stays zero.
    Put64(at + 40, (Register(crash.context, REG_ERR) & 2) ? 1 : 0);
    Put64(at + 48, crash.info ? reinterpret_cast<uintptr_t>(crash.info->si_addr) : 0);
  }
  Put32(at + 160, kContextSize);
  Put32(at + 164, contextAt);
  PutDirectoryEntry(index, kMiniDumpExceptionStream, kExceptionStreamSize, at);
}

void PutThreadAndMemory(int threadIndex, int memoryIndex, const MiniDumpCrash& crash, uint32_t contextAt) {
  const uint64_t stackPointer = Register(crash.context, REG_RSP);
  uint64_t stackSize = 0;
  // Memory is copied only when the stack pointer lies in a readable mapping, as reading elsewhere
  // could fault inside the handler; otherwise the size stays 0. With 256 bytes left up to the
  // mapping's end, 256 are taken; with 100 KB left, 32 KB.
  if (gStackMapEnd > stackPointer && stackPointer >= gStackMapStart) {
    stackSize = gStackMapEnd - stackPointer;
    if (stackSize > kMiniDumpStackBytes) stackSize = kMiniDumpStackBytes;
  }
  const uint32_t stackAt = Reserve(static_cast<uint32_t>(stackSize));
  PutRawMemory(stackAt, static_cast<uintptr_t>(stackPointer), stackSize);

  const uint32_t threads = Reserve(4 + kThreadSize);
  Put32(threads, 1);
  const uint32_t thread = threads + 4;
  Put32(thread, crash.threadId);
  Put64(thread + 24, stackPointer);
  Put32(thread + 32, static_cast<uint32_t>(stackSize));
  Put32(thread + 36, stackAt);
  Put32(thread + 40, kContextSize);
  Put32(thread + 44, contextAt);
  PutDirectoryEntry(threadIndex, kMiniDumpThreadListStream, 4 + kThreadSize, threads);

  // The memory list describes the same copied bytes as the thread's stack entry, so the stack is
  // stored once.
  const uint32_t memory = Reserve(4 + kMemoryDescriptorSize);
  Put32(memory, 1);
  Put64(memory + 4, stackPointer);
  Put32(memory + 12, static_cast<uint32_t>(stackSize));
  Put32(memory + 16, stackAt);
  PutDirectoryEntry(memoryIndex, kMiniDumpMemoryListStream, 4 + kMemoryDescriptorSize, memory);
}

void PutModules(int index) {
  const uint32_t size = 4 + static_cast<uint32_t>(gModuleCount) * kModuleSize;
  // The whole table is reserved before any name, because PutString adds at the end of the buffer
  // and the entries must stay next to each other.
  const uint32_t at = Reserve(size);
  Put32(at, static_cast<uint32_t>(gModuleCount));
  PutDirectoryEntry(index, kMiniDumpModuleListStream, size, at);
  for (int i = 0; i < gModuleCount; ++i) {
    const uint32_t module = at + 4 + static_cast<uint32_t>(i) * kModuleSize;
    Put64(module, gModules[i].base);
    const uint64_t length = gModules[i].end - gModules[i].base;
    Put32(module + 8, length > 0xFFFFFFFFu ? 0xFFFFFFFFu : static_cast<uint32_t>(length));
    Put32(module + 20, PutString(gModules[i].path));
  }
}

}  // namespace

bool WriteMiniDump(int fd, const MiniDumpCrash& crash) {
  gDumpLength = 0;
  gOverflow = false;
  // Must come before the streams: the thread's stack size and the module list are taken from what
  // it finds. If the maps cannot be opened, both come out empty.
  ReadMaps(Register(crash.context, REG_RSP));

  Put32(0, kMiniDumpSignature);
  Put32(4, kMiniDumpVersion);
  Put32(8, kStreamCount);
  Put32(12, kHeaderSize);
  timespec now{};
  clock_gettime(CLOCK_REALTIME, &now);
  Put32(20, static_cast<uint32_t>(now.tv_sec));
  Reserve(kStreamCount * kDirectoryEntrySize);

  const uint32_t contextAt = PutContext(crash.context);
  PutSystemInfo(0);
  PutException(1, crash, contextAt);
  PutThreadAndMemory(2, 3, crash, contextAt);
  PutModules(4);
  if (gOverflow) return false;

  uint32_t done = 0;
  // write may take part of the bytes, so the loop goes on from where it stopped. A failure here
  // can leave an incomplete file behind.
  while (done < gDumpLength) {
    const ssize_t n = write(fd, gDump + done, gDumpLength - done);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    done += static_cast<uint32_t>(n);
  }
  return true;
}

}  // namespace platform
