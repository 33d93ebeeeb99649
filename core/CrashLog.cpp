#include "core/CrashLog.h"

#include "core/CallStack.h"
#include "core/Log.h"
#include "platform/CrashHandler.h"

namespace zorel {

namespace {

void write_crash_stack(uintptr_t fault_pc) {
  LogStream& log = default_log();
  CallStack::from_fault(fault_pc).write(log);
  log.flush();
}

}  // namespace

void install_crash_log() { platform::SetCrashLogWriter(write_crash_stack, kCrashLogLimitMs); }

}  // namespace zorel
