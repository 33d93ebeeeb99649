/*
 * Captures raw frames at construction and turns them into text only in write, where a detached
 * thread does the lookups while the caller waits for a limited time. The two share a Walk through
 * a shared_ptr, so a thread that finishes after the timeout still has a valid place for its
 * result. from_fault trims the captured frames before any of that.
 */
#include "core/CallStack.h"

#include <condition_variable>
#include <cstdio>
#include <memory>
#include <mutex>
#include <thread>

#include "core/TypeAndValue.h"
#include "platform/StackTrace.h"

namespace zorel {
namespace {

// Shared between the waiting caller and the naming thread, which may outlive the wait.
struct Walk {
  // Guards done and text.
  std::mutex lock;
  std::condition_variable done_signal;
  bool done = false;
  std::string text;
};

// Every frame holds a return address, which lies after its call: its function and its
// parameters are those of the byte before it.
std::string describe_frames(const std::vector<platform::StackFrame>& frames) {
  const TypeAndValue::MemoryReader read = platform::ReadMemory;
  std::string text;
  for (const platform::StackFrame& frame : frames) {
    if (!frame.pc) continue;
    std::string name = platform::FunctionNameAt(frame.pc);
    if (name.empty()) {
      char address[32];
      // At least eight digits are printed: 0x1234 becomes 0x00001234, and longer addresses simply
      // take more.
      std::snprintf(address, sizeof address, "0x%08llX", static_cast<unsigned long long>(reinterpret_cast<uintptr_t>(frame.pc)));
      text += std::string(address) + "();\n";
      continue;
    }
    text += name + "(";
    bool first = true;
    for (const platform::FrameParameter& parameter : platform::FrameParameters(frame, true)) {
      if (!first) text += ", ";
      first = false;
      text += TypeAndValue(parameter, TypeAndValue::default_aliases(), read).text();
    }
    text += ");\n";
  }
  return text;
}

}  // namespace

CallStack::CallStack() : frames_(platform::CaptureFrames(kMaxFrames, 1)) {}

CallStack CallStack::from_fault(uintptr_t fault_pc) {
  CallStack stack;
  auto& frames = stack.frames_;
  for (size_t i = 0; i < frames.size(); ++i) {
    if (reinterpret_cast<uintptr_t>(frames[i].pc) == fault_pc) {
      // With the fault at index 4 of 12 frames, the first four go and eight remain.
      frames.erase(frames.begin(), frames.begin() + static_cast<std::ptrdiff_t>(i));
      break;
    }
  }
  return stack;
}

CallStack::CallStack(std::vector<void*> frames) {
  for (void* pc : frames) {
    if (frames_.size() == static_cast<size_t>(kMaxFrames)) break;
    platform::StackFrame frame;
    frame.pc = pc;
    frames_.push_back(frame);
  }
}

std::ostream& CallStack::write(std::ostream& out, int timeLimitMs) const {
  auto walk = std::make_shared<Walk>();
  // The frames are copied because this CallStack may be gone before the thread ends.
  std::thread([walk, frames = frames_] {
    // The slow lookup runs without the lock; holding it would keep a timed-out caller waiting to
    // reacquire the mutex.
    std::string text = describe_frames(frames);
    std::lock_guard<std::mutex> guard(walk->lock);
    walk->text = std::move(text);
    walk->done = true;
    walk->done_signal.notify_all();
  }).detach();
  std::unique_lock<std::mutex> guard(walk->lock);
  // The predicate covers spurious wake-ups and a thread that finished before the wait began.
  if (!walk->done_signal.wait_for(guard, std::chrono::milliseconds(timeLimitMs), [&] { return walk->done; })) {
    out << std::endl << "CallStack - log timeout error ( " << timeLimitMs << " ms )" << std::endl;
    return out;
  }
  out << std::endl << "CallStack:" << std::endl << std::endl;
  out << walk->text;
  out << std::endl;
  return out;
}

}  // namespace zorel
