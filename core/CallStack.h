#pragma once
// The call stack of the calling thread as text for the log: one line per frame with the
// function's name (or its address where the program has no name for it) and its parameters
// with their types and values, as the program's debug information describes them. The
// names are looked up on a separate thread that gets a time limit, so a damaged symbol table
// cannot hang a crash path.
#include <ostream>
#include <string>
#include <vector>

#include "platform/FrameParameters.h"

namespace zorel {

class CallStack {
 public:
  static constexpr int kMaxFrames = 512;
  static constexpr int kTimeLimitMs = 5000;

  // Captures the stack of the calling thread (without this constructor's own frame).
  CallStack();
  // The stack of a crash from the faulting instruction outwards: the frames of the crash
  // path before it are left out (all are kept when it is not among them).
  static CallStack from_fault(uintptr_t fault_pc);
  // For tests: the frames to describe.
  explicit CallStack(std::vector<void*> frames);

  // "\nCallStack:\n\n", a line "name(parameters);" (or "0x%08X();") per frame, then "\n";
  // or the time-out note when the names do not come within the limit.
  std::ostream& write(std::ostream& out, int timeLimitMs = kTimeLimitMs) const;

 private:
  std::vector<platform::StackFrame> frames_;
};

}  // namespace zorel
