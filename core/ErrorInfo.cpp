/*
 * Formats a chain of error records into a fixed caller buffer, truncating when it runs out. The
 * derived formats write their own lead text, then call ErrorInfo::format at its end, which appends
 * the next_ records and finally the optional text.
 */
#include "core/ErrorInfo.h"

#include <cstring>
#include <string>

#include "platform/CoreFiles.h"

namespace zorel {

int copy_text(char* buffer, int size, const char* text) {
  if (!buffer || size <= 0) return 0;
  int n = 0;
  if (text) {
    size_t len = std::strlen(text);
    // One byte is kept for the terminator: size 4 and "hello" give "hel" and 3.
    n = static_cast<int>(len < static_cast<size_t>(size - 1) ? len : static_cast<size_t>(size - 1));
    std::memcpy(buffer, text, static_cast<size_t>(n));
  }
  buffer[n] = '\0';
  return n;
}

int ErrorInfo::format(char* buffer, int size) const {
  if (!buffer || size <= 0) return 0;
  buffer[0] = '\0';
  int n = next_ ? next_->format(buffer, size) : 0;
  if (text_ && *text_) {
    // n stays below size, so a full buffer just gets its terminator rewritten.
    n += copy_text(buffer + n, size - n, " ('");
    n += copy_text(buffer + n, size - n, text_);
    n += copy_text(buffer + n, size - n, "')");
  }
  return n;
}

int TextualErrorInfo::format(char* buffer, int size) const {
  if (!buffer || size <= 0) return 0;
  int n = copy_text(buffer, size, fixed_);
  return n + ErrorInfo::format(buffer + n, size - n);
}

SystemErrorInfo::SystemErrorInfo(unsigned code, const char* text, const ErrorInfo* next)
    : ErrorInfo(text, next), code_(0) {
  set_code(code);
}

unsigned SystemErrorInfo::set_code(unsigned code) {
  // A zero code takes the last system error, so it must be read before another call changes it.
  code_ = code != 0 ? code : static_cast<unsigned>(platform::LastError());
  return code_;
}

int SystemErrorInfo::format(char* buffer, int size) const {
  if (!buffer || size <= 0) return 0;
  std::string message = platform::ErrorMessage(static_cast<int>(code_));
  int n = copy_text(buffer, size, message.c_str());
  while (n > 0 && (buffer[n - 1] == '\r' || buffer[n - 1] == '\n')) buffer[--n] = '\0';
  return n + ErrorInfo::format(buffer + n, size - n);
}

}  // namespace zorel
