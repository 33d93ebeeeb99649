/*
 * Sends developer text to standard error behind one atomic switch, which starts off when NDEBUG is
 * defined and on otherwise. OutputErrorText ignores the switch, and the debug functions write
 * through it.
 */
#include "engine/base/DebugOutput.h"

#include <atomic>
#include <cstdarg>
#include <cstdio>

#include "engine/base/StringUtil.h"

namespace Nimb {

namespace {

#ifdef NDEBUG
std::atomic<bool> gDebugOutput{false};
#else
std::atomic<bool> gDebugOutput{true};
#endif

}  // namespace

bool DebugOutputEnabled() { return gDebugOutput.load(); }
void SetDebugOutputEnabled(bool enabled) { gDebugOutput.store(enabled); }

void OutputErrorText(const std::string& text) {
  std::fwrite(text.data(), 1, text.size(), stderr);
  std::fflush(stderr);
}

void OutputDebugText(const std::string& text) {
  if (DebugOutputEnabled()) OutputErrorText(text);
}

void OutputDebug(const wchar_t* format, ...) {
  // Returning here saves the formatting and narrowing when the output is off.
  if (!DebugOutputEnabled()) return;
  va_list args;
  va_start(args, format);
  std::wstring text = WVFormat(format, args);
  va_end(args);
  OutputDebugText(WStringToString(text));
}

}  // namespace Nimb
