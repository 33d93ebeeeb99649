#pragma once
// Where a throw happens: filled by the throw site with its own file, line and function.

namespace zorel {

struct SourceLocation {
  const char* file = "";      // static, not owned; may be empty
  int line = 0;               // 0 when unknown
  const char* function = "";  // with its namespaces; static, not owned; may be empty

  constexpr SourceLocation() = default;
  constexpr SourceLocation(const char* f, int l, const char* fn) : file(f), line(l), function(fn) {}
};

}  // namespace zorel

// The location of the line it stands on, with the function named by the caller because the
// compiler's own names carry no namespaces (__func__) or a whole signature.
#define ZOREL_HERE(function) ::zorel::SourceLocation(__FILE__, __LINE__, function)
