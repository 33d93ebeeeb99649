/*
 * Registers a crash writer that sends the faulting thread's stack to the default log and flushes
 * it.
 */
#include "core/CrashLog.h"

#include "core/CallStack.h"
#include "core/Log.h"
#include "platform/CrashHandler.h"

namespace zorel {

namespace {

int walk_limit_ms = kCrashLogLimitMs - kCrashLogWriteMarginMs;

void write_crash_stack(uintptr_t fault_pc) {
  LogStream& log = default_log();
  CallStack::from_fault(fault_pc).write(log, walk_limit_ms);
  log.flush();
}

}  // namespace

void install_crash_log(int limitMs) {
  // A limit of 6000 leaves 5000 ms for the walk.
  walk_limit_ms = limitMs - kCrashLogWriteMarginMs;
  platform::SetCrashLogWriter(write_crash_stack, limitMs);
}

}  // namespace zorel
