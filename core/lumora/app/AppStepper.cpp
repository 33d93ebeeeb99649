#include "core/lumora/app/AppStepper.h"

#include "core/Profiler.h"
#include "core/lumora/screens/LumoraScreenSystem.h"
#include "platform/WinMessages.h"

namespace zorel {
namespace lumora {

bool is_queued_message(uint32_t message) {
  return (message >= 0x200 && message <= 0x20D) || (message >= 0x100 && message <= 0x108) || message == 0xA0 ||
         message >= 0x8000;
}

bool is_engine_input(uint32_t message) {
  using namespace platform;
  switch (message) {
    case WM_KEYDOWN:
    case WM_KEYUP:
    case WM_CHAR:
    case WM_SYSKEYDOWN:
    case WM_SYSKEYUP:
    case WM_MOUSEWHEEL:
    case WM_ACTIVATEAPP:
      return true;
    default:
      return message >= WM_MOUSEMOVE && message <= WM_MBUTTONUP;
  }
}

void AppStepper::process_input() {
  ProfileScope scope("App_Impl_::process_input()");
  if (screens_ != nullptr) {
    // A message handler may queue more (a screen posting to itself): those wait for the
    // next step, so the queue is taken whole first.
    std::vector<MessageEntry> taken;
    taken.swap(pending_);
    for (const MessageEntry& m : taken) screens_->process_message(m.message, m.wparam, m.lparam);
    if (pending_.empty()) {
      taken.clear();
      pending_.swap(taken);  // keeps the capacity for the next step
    }
  } else {
    pending_.clear();
  }
}

void AppStepper::step() {
  const int64_t frame_ms = clock_.frame_time_ms();
  if (cursor_step_) cursor_step_(static_cast<float>(frame_ms) / 1000.0f);
  process_input();
  if (screens_ != nullptr) {
    frame_time_s_ = static_cast<float>(frame_ms) / 1000.0f;
    screens_->calculate();
  }
}

}  // namespace lumora
}  // namespace zorel
