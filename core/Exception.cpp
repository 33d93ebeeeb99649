/*
 * Keeps an exception's message in a fixed array inside the object and writes thrown errors to the
 * exception log. The helpers for standard exceptions report first and then throw, while
 * throw_exception throws without a report. An empty message is replaced by the type's name only
 * when what() is called.
 */
#include "core/Exception.h"

#include <cstring>
#include <stdexcept>
#include <string>
#include <typeinfo>

#include "core/Log.h"
#include "core/TypeName.h"

namespace zorel {

Exception::Exception() noexcept { message_[0] = '\0'; }

Exception::Exception(const char* message) noexcept {
  message_[0] = '\0';
  if (message && *message) copy_text(message_, message_size, message);
}

Exception::Exception(const ErrorInfo& info) noexcept {
  message_[0] = '\0';
  info.format(message_, message_size);
}

Exception::Exception(const char* message, const SourceLocation& where) noexcept : Exception(message) {
  location_ = where;
}

Exception::Exception(const ErrorInfo& info, const SourceLocation& where) noexcept : Exception(info) {
  location_ = where;
}

Exception::~Exception() = default;

const char* Exception::what() const noexcept {
  // Left until now because typeid(*this) in the constructor would still name Exception for an
  // object of a derived class.
  if (message_[0] == '\0') {
    try {
      describe(message_);
    } catch (...) {
      // Drops whatever a failed describe left behind; what() then returns an empty text, and a
      // later call tries again.
      message_[0] = '\0';
    }
  }
  return message_;
}

void Exception::describe(char* buffer) const {
  copy_text(buffer, message_size, type_name(typeid(*this)).c_str());
}

void report_exception(const SourceLocation& where, const std::exception& e) noexcept {
  try {
    LogEntry entry = exception_log().entry();
    if (!entry) return;
    entry << type_name(typeid(e)) << '\n' << "    ";
    if (where.file && *where.file) entry << where.file << '(' << where.line << ") : ";
    if (where.function && *where.function) entry << where.function << " : ";
    entry << '\n' << "    " << e.what() << '\n' << std::flush;
  } catch (...) {
    // Reporting must never turn one failure into another.
  }
}

namespace {

template <typename E>
[[noreturn]] void report_and_throw(const SourceLocation& where, const char* message) {
  // The standard exceptions must not be built from a null pointer. One E is made for the report
  // and a second, equal one is thrown.
  const char* text = message ? message : "";
  report_exception(where, E(text));
  throw E(text);
}

}  // namespace

void throw_logic_error(const SourceLocation& where, const char* message) {
  report_and_throw<std::logic_error>(where, message);
}

void throw_domain_error(const SourceLocation& where, const char* message) {
  report_and_throw<std::domain_error>(where, message);
}

void throw_runtime_error(const SourceLocation& where, const char* message) {
  report_and_throw<std::runtime_error>(where, message);
}

void throw_exception(const char* message) { throw Exception(message); }

}  // namespace zorel
