#pragma once
// The error box: a message, the last lines of the log file and an extra text, with the
// buttons the flags ask for. The box itself is a handler that the application shell can
// replace with a real message box; the default one writes the text to stderr and answers
// with the default button at once, so nothing blocks without a display or under tests.
#include <exception>
#include <functional>
#include <string>

namespace zorel {

enum class ErrorBoxButtons { ok, retry_cancel, abort_retry_ignore };
enum class ErrorBoxAnswer { ok, cancel, abort, retry, ignore };

struct ErrorBox {
  std::string caption;
  std::string text;
  ErrorBoxButtons buttons = ErrorBoxButtons::ok;
  ErrorBoxAnswer default_answer = ErrorBoxAnswer::ok;
  void* owner = nullptr;  // the owning window, or none
};

using ErrorBoxHandler = std::function<ErrorBoxAnswer(const ErrorBox&)>;

// Installs the box; an empty handler restores the default.
void set_error_box_handler(ErrorBoxHandler handler);
ErrorBoxAnswer default_error_box(const ErrorBox& box);

// Flags: 1 abort or cancel, 2 retry, 4 ignore. 3 shows Retry and Cancel, 7 Abort, Retry and
// Ignore (Retry default), anything else OK. Result: 1 cancel or abort, 2 retry, 4 ignore,
// 0 otherwise.
int report_error(const char* message, const char* caption, int flags, void* owner = nullptr,
                 const char* extra = nullptr);
// With what() as the message and the exception's type name as the caption.
int report_error_for_exception(const std::exception& e, int flags, void* owner = nullptr,
                               const char* extra = nullptr);

// The "Recent log entries" part of the box: the last lines (at most 9) of the log file.
std::string recent_log_entries(const std::string& path);

}  // namespace zorel
