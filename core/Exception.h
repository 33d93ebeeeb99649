#pragma once
// The maker's exception and its throw helpers. Every throw site of the maker's libraries
// reports what it throws to the "exception" log channel first, so that the log tells where
// a failure started even when something far up catches it.
#include <exception>

#include "core/ErrorInfo.h"
#include "core/SourceLocation.h"

namespace zorel {

class Exception : public std::exception {
 public:
  static constexpr int message_size = 2048;

  Exception() noexcept;
  // A null or empty message leaves the message empty; at most 2047 characters are kept.
  explicit Exception(const char* message) noexcept;
  explicit Exception(const ErrorInfo& info) noexcept;
  Exception(const char* message, const SourceLocation& where) noexcept;
  Exception(const ErrorInfo& info, const SourceLocation& where) noexcept;
  Exception(const Exception& other) noexcept = default;
  Exception& operator=(const Exception& other) noexcept = default;
  ~Exception() override;

  // The message; an empty one is first filled with the type's name, which then stays.
  const char* what() const noexcept override;
  // Writes the default text, the dynamic type's readable name, into a buffer of message_size.
  virtual void describe(char* buffer) const;

  // Where the maker's code threw it; empty for exceptions made elsewhere.
  const SourceLocation& location() const noexcept { return location_; }

 private:
  mutable char message_[message_size];
  SourceLocation location_;
};

// Writes the exception's type, the location and its text to the "exception" channel.
// Never throws.
void report_exception(const SourceLocation& where, const std::exception& e) noexcept;

[[noreturn]] void throw_logic_error(const SourceLocation& where, const char* message);
[[noreturn]] void throw_domain_error(const SourceLocation& where, const char* message);
[[noreturn]] void throw_runtime_error(const SourceLocation& where, const char* message);
// Throws zorel::Exception with the message and no report (states with no implementation).
[[noreturn]] void throw_exception(const char* message);

}  // namespace zorel
