#pragma once
// The calling thread's stack as return addresses, and the names and source lines of code
// addresses: from the symbol table of the program and its libraries, and where that does not
// name them (a build that exports nothing), from their debug information.
#include <cstdint>
#include <string>
#include <vector>

namespace platform {

// At most maxFrames addresses, innermost first, after skipping `skip` frames of the caller.
std::vector<void*> CaptureStack(int maxFrames, int skip = 0);

// The function holding the address, demangled and without its parameter list
// ("zorel::Log::write"); empty when neither the symbol table nor the debug information names it.
std::string FunctionNameAt(void* address);

struct SourcePlace {
  std::string function;  // demangled, without parameters; empty when unknown
  std::string file;      // empty when the debug information has no line for it
  int line = 0;
};

// The place of a code address given as an offset into a module file (the program or a shared
// library, as the crash report's stack lines name them), from the file's debug information.
SourcePlace SourcePlaceInModule(const std::string& modulePath, uint64_t offset);

// In a child made by fork: drops the parent's debug-information sessions and their locks,
// which a thread that does not exist in the child may hold.
void ForgetStackNamesAfterFork();

// A crash report with each stack line ("module(+0x1f)[0x...]" or "module(symbol+0x1f)[0x...]")
// followed by the function and its source line where the debug information knows them. Not
// for the crashed process itself: it reads files and allocates.
std::string AddSourcePlaces(const std::string& report);

}  // namespace platform
