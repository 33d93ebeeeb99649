#pragma once
// The parameters of a stack frame as the program's debug information describes them: each
// parameter's name, its type (followed through pointers to the innermost type) and where it
// lies in memory, for printing a call stack with values. Frames are captured with their
// canonical frame address (the stack pointer before the call), which the debug information
// places parameters against. A build without debug information, or a parameter that lives
// in a register, gives no place: its value cannot be printed.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace platform {

struct StackFrame {
  void* pc = nullptr;    // the instruction: the fault, or a return address
  uintptr_t cfa = 0;     // the frame's canonical frame address; 0 when unknown
};

// The calling thread's frames, innermost first, after skipping `skip` frames of the caller.
std::vector<StackFrame> CaptureFrames(int maxFrames, int skip = 0);

// Basic types by the numbers the call-stack text has always used for them.
enum BasicType {
  kNotBasic = 0, kVoid = 1, kChar = 2, kWideChar = 3, kInt = 6, kUInt = 7, kFloat = 8,
  kBool = 10, kLong = 13, kULong = 14
};

struct FrameParameter {
  std::string name;
  int pointerDepth = 0;
  int basicType = kNotBasic;  // of the innermost pointed-to type
  std::string typeName;       // the innermost type's qualified name; empty for a basic type
  size_t byteSize = 0;        // of the innermost type
  bool described = false;     // false: a kind of type the text does not name
  bool placed = false;        // the address is known
  uintptr_t address = 0;
};

// The named parameters of the function at pc (a return address is looked up at pc - 1 by the
// caller), in order; empty when the debug information does not know the function.
std::vector<FrameParameter> FrameParameters(const StackFrame& frame, bool returnAddress);

// Drops the session of the process's debug information and its lock, for a child made by
// fork (see ForgetStackNamesAfterFork).
void ForgetFrameDebugInformation();

// Copies size bytes at address; false (and nothing copied) when they cannot all be read.
bool ReadMemory(uintptr_t address, void* into, size_t size);

}  // namespace platform
