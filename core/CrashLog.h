#pragma once
// The crash's call stack in the log: after a crash the stack of the failing thread, with each
// function's parameters and their values, is written to the default log, laid out as
// continuation lines of its last entry. The crash handler runs it in a copy of the crashed
// process and ends the copy when it takes too long.
namespace zorel {

// How long the copy may take: the walk's own limit and a margin to write it.
constexpr int kCrashLogLimitMs = 6000;
// The margin of that limit left for writing once the walk is done or has timed out.
constexpr int kCrashLogWriteMarginMs = 1000;

// The limit can be longer where the crash is a test's and the machine may be busy.
void install_crash_log(int limitMs = kCrashLogLimitMs);

}  // namespace zorel
