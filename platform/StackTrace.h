#pragma once
// The calling thread's stack as return addresses, and the names the program's symbol table
// gives them (functions exported by the program or its libraries; others have none).
#include <string>
#include <vector>

namespace platform {

// At most maxFrames addresses, innermost first, after skipping `skip` frames of the caller.
std::vector<void*> CaptureStack(int maxFrames, int skip = 0);

// The function holding the address, demangled and without its parameter list
// ("zorel::Log::write"); empty when the symbol table does not name it.
std::string FunctionNameAt(void* address);

}  // namespace platform
