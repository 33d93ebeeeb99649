#include "core/CallStack.h"

#include <condition_variable>
#include <cstdio>
#include <memory>
#include <mutex>
#include <thread>

#include "platform/StackTrace.h"

namespace zorel {
namespace {

// Shared between the waiting caller and the naming thread, which may outlive the wait.
struct Walk {
  std::mutex lock;
  std::condition_variable done_signal;
  bool done = false;
  std::string text;
};

std::string describe_frames(const std::vector<void*>& frames) {
  std::string text;
  for (void* frame : frames) {
    if (!frame) continue;
    std::string name = platform::FunctionNameAt(frame);
    if (name.empty()) {
      char address[32];
      std::snprintf(address, sizeof address, "0x%08llX", static_cast<unsigned long long>(reinterpret_cast<uintptr_t>(frame)));
      name = address;
    }
    text += name + "();\n";
  }
  return text;
}

}  // namespace

CallStack::CallStack() : frames_(platform::CaptureStack(kMaxFrames, 1)) {}

CallStack::CallStack(std::vector<void*> frames) : frames_(std::move(frames)) {
  if (frames_.size() > static_cast<size_t>(kMaxFrames)) frames_.resize(kMaxFrames);
}

std::ostream& CallStack::write(std::ostream& out, int timeLimitMs) const {
  auto walk = std::make_shared<Walk>();
  std::thread([walk, frames = frames_] {
    std::string text = describe_frames(frames);
    std::lock_guard<std::mutex> guard(walk->lock);
    walk->text = std::move(text);
    walk->done = true;
    walk->done_signal.notify_all();
  }).detach();
  std::unique_lock<std::mutex> guard(walk->lock);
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
