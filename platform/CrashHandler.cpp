/*
 * Catches fatal signals and writes a text report and a minidump, lets a log writer run and starts
 * a reporter program before the process dies. InstallCrashHandler prepares the paths, arguments
 * and an alternate stack beforehand, because a crashed process cannot rely on its heap.
 * OnFatalSignal then fills gReport through the Append functions and calls WriteReport, WriteDump,
 * RunLogWriter and StartReporter in that order. The last two work in forked children. Afterwards
 * the signal is raised again with its default action.
 */
#include "platform/CrashHandler.h"

#include "platform/MiniDump.h"
#include "platform/StackTrace.h"

#include <execinfo.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/syscall.h>
#include <sys/utsname.h>
#include <sys/wait.h>
#include <time.h>
#include <ucontext.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>

extern char** environ;

namespace platform {
namespace {

constexpr int kSignals[] = {SIGSEGV, SIGBUS, SIGILL, SIGFPE, SIGABRT, SIGTRAP};
constexpr int kNumSignals = sizeof kSignals / sizeof kSignals[0];
constexpr int kMaxFrames = 128;
constexpr size_t kInfoSize = 16 * 1024;
constexpr size_t kReportSize = 64 * 1024;

// The action each signal had before, at the signal's index in kSignals, for UninstallCrashHandler
// to put back.
struct sigaction gPrevious[kNumSignals];
bool gInstalled = false;
// Set by the first fatal signal and not cleared again. A forked child inherits it, so a fault
// inside the log writer ends that child without a second report.
std::atomic<int> gHandling{0};
char gReportPath[PATH_MAX];
char gReportTemp[PATH_MAX + 8];
char gReporterPath[PATH_MAX];
char gDumpPath[PATH_MAX];
char gDumpPrevious[PATH_MAX + 8];
constexpr int kMaxReporterArguments = 3;
char gReporterArguments[kMaxReporterArguments][256];
int gReporterArgumentCount = 0;
std::atomic<CrashLogWriter> gLogWriter{nullptr};
std::atomic<int> gLogLimitMs{0};
char gInfo[kInfoSize];
std::atomic<bool> gInfoReady{false};
char gReport[kReportSize];
size_t gReportLength = 0;
char* gAltStack = nullptr;

// The exception names of the report, keyed by the crash's kind; the code is the one the
// report always carried for that kind.
struct ExceptionName {
  int signal;
  int code;  // si_code, or 0 for any
  unsigned exceptionCode;
  const char* name;
};
// The first match wins, so a signal's rows with an exact code stand before its row with 0: SIGBUS
// with BUS_ADRALN is a misalignment, with another code an in-page error. SIGABRT has no row and is
// reported as unknown, as is a SIGFPE whose code is not listed.
constexpr ExceptionName kNames[] = {
    {SIGSEGV, 0, 0xC0000005u, "Access Violation"},
    {SIGBUS, BUS_ADRALN, 0x80000002u, "Data Type Misalignment"},
    {SIGBUS, 0, 0xC0000006u, "In Page Error"},
    {SIGILL, ILL_PRVOPC, 0xC0000096u, "Privileged Instruction"},
    {SIGILL, 0, 0xC000001Du, "Illegal Instruction"},
    {SIGFPE, FPE_INTDIV, 0xC0000094u, "Integer Divide by Zero"},
    {SIGFPE, FPE_INTOVF, 0xC0000095u, "Integer Overflow"},
    {SIGFPE, FPE_FLTDIV, 0xC000008Eu, "Divide by Zero"},
    {SIGFPE, FPE_FLTOVF, 0xC0000091u, "Float Overflow"},
    {SIGFPE, FPE_FLTUND, 0xC0000093u, "Float Underflow"},
    {SIGFPE, FPE_FLTRES, 0xC000008Fu, "Float Inexact Result"},
    {SIGFPE, FPE_FLTINV, 0xC0000090u, "Float Invalid Operation"},
    {SIGTRAP, TRAP_TRACE, 0x80000004u, "Single step"},
    {SIGTRAP, 0, 0x80000003u, "Breakpoint"},
};

const ExceptionName* FindName(int signal, int code) {
  for (const ExceptionName& entry : kNames)
    if (entry.signal == signal && (entry.code == 0 || entry.code == code)) return &entry;
  return nullptr;
}

// ---- Formatting into the static report, without the C library's formatted output. ----

void Append(const char* text, size_t length) {
  // Text past the 64 KiB is cut off without notice; the report is kept by length and needs no
  // closing zero.
  const size_t room = gReportLength < kReportSize ? kReportSize - gReportLength : 0;
  if (length > room) length = room;
  if (length == 0) return;
  memcpy(gReport + gReportLength, text, length);
  gReportLength += length;
}
void Append(const char* text) { Append(text, strlen(text)); }

// Digits come out lowest first and are reversed at the end. Zeros pad up to minDigits, which must
// not pass the 17 places: 0x1A with 4 gives 001A.
void AppendHex(unsigned long long value, int minDigits) {
  char digits[17];
  int n = 0;
  do {
    digits[n++] = "0123456789ABCDEF"[value & 15];
    value >>= 4;
  } while (value != 0 && n < 16);
  while (n < minDigits) digits[n++] = '0';
  char out[17];
  for (int i = 0; i < n; ++i) out[i] = digits[n - 1 - i];
  Append(out, static_cast<size_t>(n));
}

void AppendLowerHex(unsigned value) {
  char out[9];
  int n = 0;
  do {
    out[n++] = "0123456789abcdef"[value & 15];
    value >>= 4;
  } while (value != 0);
  for (int i = n - 1; i >= 0; --i) Append(&out[i], 1);
}

void AppendDecimal(long long value) {
  char out[24];
  int n = 0;
  unsigned long long v = value < 0 ? 0ull - static_cast<unsigned long long>(value) : static_cast<unsigned long long>(value);
  do {
    out[n++] = static_cast<char>('0' + v % 10);
    v /= 10;
  } while (v != 0);
  if (value < 0) out[n++] = '-';
  for (int i = n - 1; i >= 0; --i) Append(&out[i], 1);
}

// Line ends in the report are "\r\n"; the stack lines come from the C library with "\n".
void AppendWithCRLF(const char* text, size_t length) {
  for (size_t i = 0; i < length; ++i) {
    if (text[i] == '\n' && (i == 0 || text[i - 1] != '\r')) Append("\r", 1);
    Append(&text[i], 1);
  }
}

// faultingPc is the instruction that crashed; every other frame holds a return address, which
// lies after its call. A call that never returns (as to a [[noreturn]] function) can be the
// last instruction of its function, so that the address after it is already outside it: each
// return address is named by the byte before it, which is inside the call.
void AppendStack(void* const* frames, int count, uintptr_t faultingPc) {
  void* named[kMaxFrames];
  for (int i = 0; i < count; ++i) {
    const uintptr_t pc = reinterpret_cast<uintptr_t>(frames[i]);
    // A zero address stays as it is: one less would wrap to the highest address.
    named[i] = reinterpret_cast<void*>(pc != faultingPc && pc != 0 ? pc - 1 : pc);
  }
  // The C library writes the symbolic lines to a descriptor; a pipe brings them back here.
  int fds[2];
  // Nothing reads until all lines are written, so a blocking write to a full pipe would hang for
  // ever; non-blocking, the lines that do not fit are lost instead.
  if (pipe2(fds, O_CLOEXEC | O_NONBLOCK) != 0) return;
  backtrace_symbols_fd(named, count, fds[1]);
  close(fds[1]);
  char chunk[1024];
  ssize_t n;
  while ((n = read(fds[0], chunk, sizeof chunk)) > 0) AppendWithCRLF(chunk, static_cast<size_t>(n));
  close(fds[0]);
}

void AppendRegisters(const ucontext_t* context) {
#if defined(__x86_64__)
  const greg_t* r = context->uc_mcontext.gregs;
  struct Reg {
    const char* name;
    int index;
  };
  const Reg lines[][4] = {
      {{"RAX", REG_RAX}, {"RBX", REG_RBX}, {"RCX", REG_RCX}, {"RDX", REG_RDX}},
      {{"RSI", REG_RSI}, {"RDI", REG_RDI}, {"R8", REG_R8}, {"R9", REG_R9}},
      {{"R10", REG_R10}, {"R11", REG_R11}, {"R12", REG_R12}, {"R13", REG_R13}},
      {{"R14", REG_R14}, {"R15", REG_R15}, {"RIP", REG_RIP}, {"RSP", REG_RSP}},
      {{"RBP", REG_RBP}, {"Flags", REG_EFL}, {nullptr, 0}, {nullptr, 0}},
  };
  for (const auto& line : lines) {
    for (int i = 0; i < 4 && line[i].name; ++i) {
      if (i) Append(" ");
      Append(line[i].name);
      Append(":");
      AppendHex(static_cast<unsigned long long>(r[line[i].index]), 16);
    }
    Append("\r\n");
  }
#else
  (void)context;
#endif
  Append("\r\n");
}

void AppendSystem() {
  utsname name;
  if (uname(&name) != 0) return;
  Append("System: ");
  Append(name.sysname);
  Append(" ");
  Append(name.release);
  Append(" ");
  Append(name.machine);
  Append("\r\n");
}

void WriteReport() {
  // A temporary file renamed over the report: an earlier report is never left half written.
  int fd = open(gReportTemp, O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
  if (fd < 0) return;
  size_t done = 0;
  while (done < gReportLength) {
    ssize_t n = write(fd, gReport + done, gReportLength - done);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) break;
    done += static_cast<size_t>(n);
  }
  bool ok = done == gReportLength && fsync(fd) == 0;
  close(fd);
  if (ok) rename(gReportTemp, gReportPath);
  else unlink(gReportTemp);
}

void WriteDump(int signal, const siginfo_t* info, const ucontext_t* context, unsigned exceptionCode) {
  if (gDumpPath[0] == 0) return;
  // One earlier dump is kept: a dump already at the path moves to the ".prev" name and replaces
  // the one there.
  rename(gDumpPath, gDumpPrevious);
  int fd = open(gDumpPath, O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
  if (fd < 0) return;
  MiniDumpCrash crash;
  crash.signal = signal;
  crash.info = info;
  crash.context = context;
  crash.exceptionCode = exceptionCode;
  crash.threadId = static_cast<uint32_t>(syscall(SYS_gettid));
  WriteMiniDump(fd, crash);
  fsync(fd);
  close(fd);
}

void RunLogWriter(uintptr_t faultPc) {
  const CrashLogWriter writer = gLogWriter.load();
  if (!writer) return;
  // _Fork runs no fork handlers, so it can be called from a signal handler. The writer works on
  // the child's copy of memory, and a hang or crash there cannot stop the rest of the reporting.
  const pid_t child = _Fork();
  if (child < 0) return;
  if (child == 0) {
    ForgetStackNamesAfterFork();
    writer(faultPc);
    _exit(0);
  }
  const timespec step{0, 10 * 1000 * 1000};
  // Polls every 10 ms until the child is done or its time is up. With a limit of 25 ms it is
  // killed at the check where waited is 30, after three sleeps.
  for (int waited = 0; waitpid(child, nullptr, WNOHANG) == 0; waited += 10) {
    if (waited >= gLogLimitMs.load()) {
      kill(child, SIGKILL);
      waitpid(child, nullptr, 0);
      return;
    }
    nanosleep(&step, nullptr);
  }
}

void StartReporter() {
  if (gReporterPath[0] == 0) return;
  pid_t child = _Fork();
  // The parent returns at once, also when the fork failed, and does not wait: the process may end
  // while the reporter runs on.
  if (child != 0) return;
  char* argv[2 + kMaxReporterArguments + 1] = {gReporterPath, gReportPath};
  for (int i = 0; i < gReporterArgumentCount; ++i) argv[2 + i] = gReporterArguments[i];
  argv[2 + gReporterArgumentCount] = nullptr;
  execve(gReporterPath, argv, environ);
  _exit(127);
}

void OnFatalSignal(int signal, siginfo_t* info, void* rawContext) {
  if (gHandling.exchange(1) != 0) {
    // A fault while reporting, or a second thread crashing: end without another report.
    ::signal(signal, SIG_DFL);
    raise(signal);
    return;
  }
  gReportLength = 0;
  const ExceptionName* name = FindName(signal, info ? info->si_code : 0);
  if (name) {
    Append("Exception: ");
    Append(name->name);
    Append(" (code 0x");
    AppendLowerHex(name->exceptionCode);
  } else {
    Append("Unknown exception: (signal ");
    AppendDecimal(signal);
  }
  Append(") at address ");
  AppendHex(reinterpret_cast<uintptr_t>(info ? info->si_addr : nullptr), 16);
  Append(" in thread ");
  AppendHex(static_cast<unsigned long long>(syscall(SYS_gettid)), 1);
  Append("\r\n\r\n");

  void* frames[kMaxFrames];
  int count = backtrace(frames, kMaxFrames);
  const auto* context = static_cast<const ucontext_t*>(rawContext);
  AppendStack(frames, count, context ? static_cast<uintptr_t>(context->uc_mcontext.gregs[REG_RIP]) : 0);
  Append("\r\n");
  AppendRegisters(static_cast<const ucontext_t*>(rawContext));
  AppendSystem();
  if (gInfoReady && gInfo[0]) {
    Append("\r\n");
    Append(gInfo);
  }
  // The report goes to disk first: a fault in a later step then cannot lose it, and the reporter
  // is handed its path.
  WriteReport();
  WriteDump(signal, info, context, name ? name->exceptionCode : 0);
  RunLogWriter(context ? static_cast<uintptr_t>(context->uc_mcontext.gregs[REG_RIP]) : 0);
  StartReporter();

  // The default action ends the process (and writes a core file where the system keeps them).
  ::signal(signal, SIG_DFL);
  // The signal is blocked while its own handler runs, so the raised one takes effect when this
  // function returns.
  raise(signal);
}

// Refuses a path that does not fit with its closing zero rather than cutting it, since a cut path
// would name another file.
bool CopyPath(char* dest, size_t size, const std::string& path) {
  if (path.size() + 1 > size) return false;
  memcpy(dest, path.c_str(), path.size() + 1);
  return true;
}

// The working folder may change between installation and a crash, so paths are fixed now. An empty
// path stays empty, which turns the dump or the reporter off.
std::string Absolute(const std::string& path) {
  if (path.empty() || path[0] == '/') return path;
  char cwd[PATH_MAX];
  if (!getcwd(cwd, sizeof cwd)) return path;
  return std::string(cwd) + "/" + path;
}

}  // namespace

// May be called again to change the paths and arguments; the alternate stack and the signal
// actions are set up once.
bool InstallCrashHandler(const CrashHandlerSettings& settings) {
  std::string report = Absolute(settings.reportPath);
  if (!CopyPath(gReportPath, sizeof gReportPath, report) ||
      !CopyPath(gReportTemp, sizeof gReportTemp, report + ".tmp") ||
      !CopyPath(gReporterPath, sizeof gReporterPath, Absolute(settings.reporterPath)) ||
      !CopyPath(gDumpPath, sizeof gDumpPath, Absolute(settings.dumpPath)) ||
      !CopyPath(gDumpPrevious, sizeof gDumpPrevious, settings.dumpPath.empty() ? "" : Absolute(settings.dumpPath) + ".prev"))
    return false;
  gReporterArgumentCount = 0;
  for (const std::string& argument : settings.reporterArguments) {
    // Arguments past the third are dropped, and each is cut to 255 bytes.
    if (gReporterArgumentCount == kMaxReporterArguments) break;
    char* into = gReporterArguments[gReporterArgumentCount++];
    const size_t n = std::min(argument.size(), sizeof gReporterArguments[0] - 1);
    std::memcpy(into, argument.data(), n);
    into[n] = '\0';
  }
  // backtrace loads its unwinder on first use, which allocates: do that now, not in the handler.
  void* warm[2];
  backtrace(warm, 2);
  // After a stack overflow the ordinary stack has no room for the handler. The alternate one
  // serves only the calling thread and must not be freed while it is registered.
  if (!gAltStack) {
    size_t size = 64 * 1024 + static_cast<size_t>(SIGSTKSZ);
    gAltStack = static_cast<char*>(malloc(size));
    if (!gAltStack) return false;
    stack_t stack{};
    stack.ss_sp = gAltStack;
    stack.ss_size = size;
    if (sigaltstack(&stack, nullptr) != 0) return false;
  }
  if (gInstalled) return true;
  struct sigaction action {};
  action.sa_sigaction = OnFatalSignal;
  action.sa_flags = SA_SIGINFO | SA_ONSTACK;
  sigemptyset(&action.sa_mask);
  for (int i = 0; i < kNumSignals; ++i) {
    if (sigaction(kSignals[i], &action, &gPrevious[i]) != 0) return false;
  }
  gInstalled = true;
  return true;
}

void UninstallCrashHandler() {
  if (!gInstalled) return;
  for (int i = 0; i < kNumSignals; ++i) sigaction(kSignals[i], &gPrevious[i], nullptr);
  gInstalled = false;
}

void SetCrashLogWriter(CrashLogWriter writer, int limitMs) {
  // The limit goes in first, so a handler that sees the writer also sees its limit.
  gLogLimitMs = limitMs;
  gLogWriter = writer;
}

void SetCrashInfoText(const std::string& text) {
  // Lowered while the text changes: a crash in the middle then leaves the text out instead of
  // printing a mixture.
  gInfoReady = false;
  size_t length = std::min(text.size(), kInfoSize - 1);
  memcpy(gInfo, text.data(), length);
  gInfo[length] = 0;
  gInfoReady = true;
}

// Gives the same wording as the handler's report, for code that may allocate: SIGSEGV becomes
// "Exception: Access Violation (code 0xc0000005)".
std::string CrashExceptionName(int signal, int code) {
  const ExceptionName* name = FindName(signal, code);
  if (!name) return "Unknown exception: (signal " + std::to_string(signal) + ")";
  char codeText[16];
  snprintf(codeText, sizeof codeText, "0x%x", name->exceptionCode);
  return std::string("Exception: ") + name->name + " (code " + codeText + ")";
}

// The checkers would report the bad store themselves; the point is a real fault.
__attribute__((no_sanitize("address", "undefined"))) void ForceCrash() {
  volatile int* nowhere = nullptr;
  *nowhere = 1;
  // Still ends in a fatal signal should the store not fault.
  abort();
}

}  // namespace platform
