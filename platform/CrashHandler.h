#pragma once
// The fatal-signal handler. On a crash it writes a text report (what happened and where, the
// stack with symbol names where the program exports them, the registers, the system) to the
// report file, writes the crash dump, starts the report window as a separate program when one is configured, and
// lets the signal end the process.
//
// Everything the handler does is async-signal-safe: it runs on an alternate stack (so a stack
// overflow is reported too), formats into static buffers, writes with write(2) and renames a
// temporary file over the report, and starts the reporter with _Fork and execve. It shows no
// window and touches no lock, clipboard or window-system code of the crashed process.
#include <cstdint>
#include <string>
#include <vector>

namespace platform {

struct CrashHandlerSettings {
  // Where the report goes (made absolute at install, so a later change of folder is harmless).
  std::string reportPath = "crash.txt";
  // The report window's program, started with the report's path as its one argument; empty
  // for none.
  std::string reporterPath;
  // Further arguments after the report's path (at most three, each cut to 255 bytes).
  std::vector<std::string> reporterArguments;
  // The crash dump in the minidump layout; empty for none. A dump already there is moved
  // aside to the same name with ".prev" added.
  std::string dumpPath;
};

// Installs the handler for SIGSEGV, SIGBUS, SIGILL, SIGFPE, SIGABRT and SIGTRAP; calling it
// again replaces the settings. False when the alternate stack or a handler cannot be set.
bool InstallCrashHandler(const CrashHandlerSettings& settings);
// Puts the previous handlers back.
void UninstallCrashHandler();

// Runs after the report and the dump are written, in a copy of the crashed process (a child
// made with _Fork), so that what it does (reading debug information, allocating, writing a
// log) can neither hang nor harm the crash path: the copy gets limitMs, then it is ended.
// The writer is given the faulting instruction's address. Null for none.
using CrashLogWriter = void (*)(uintptr_t faultPc);
void SetCrashLogWriter(CrashLogWriter writer, int limitMs);

// Text appended to the report (the application's crash information); copied, cut to 16 KiB.
void SetCrashInfoText(const std::string& text);

// The report's first line for a signal number and its si_code, as the handler writes it
// (without the address and thread); for tests.
std::string CrashExceptionName(int signal, int code);

// Causes an invalid memory access (the "-crash" switch).
[[noreturn]] void ForceCrash();

}  // namespace platform
