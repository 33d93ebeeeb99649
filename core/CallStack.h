#pragma once
// The call stack of the calling thread as text for the log: one line per frame with the
// function's name, or its address where the program has no name for it. The names are
// looked up on a separate thread that gets a time limit, so a damaged symbol table cannot
// hang a crash path. Parameter names and values would need the program's debug information,
// which is not read here: every frame's parameter list is empty.
#include <ostream>
#include <string>
#include <vector>

namespace zorel {

class CallStack {
 public:
  static constexpr int kMaxFrames = 512;
  static constexpr int kTimeLimitMs = 5000;

  // Captures the stack of the calling thread (without this constructor's own frame).
  CallStack();
  // For tests: the frames to describe.
  explicit CallStack(std::vector<void*> frames);

  // "\nCallStack:\n\n", a line "name();" (or "0x%08X();") per frame, then "\n"; or the
  // time-out note when the names do not come within the limit.
  std::ostream& write(std::ostream& out, int timeLimitMs = kTimeLimitMs) const;

 private:
  std::vector<void*> frames_;
};

}  // namespace zorel
