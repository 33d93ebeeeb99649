#include "core/ListText.h"

#include <cstring>

namespace zorel {

namespace {

bool is_trim_space(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r'; }

std::string trimmed(const char* begin, const char* end) {
  while (begin < end && is_trim_space(*begin)) ++begin;
  while (end > begin && is_trim_space(end[-1])) --end;
  return std::string(begin, end);
}

}  // namespace

void split_list(std::vector<std::string>& out, const char* text) {
  out.clear();
  if (text == nullptr) return;
  const size_t n = std::strlen(text);
  size_t pos = 0;
  const char* found = std::strchr(text, ';');
  while (found != nullptr) {
    const size_t i = static_cast<size_t>(found - text);
    out.push_back(trimmed(text + pos, text + i));
    pos = i + 1;
    // Blanks and control characters after a separator are skipped; bytes above 127 are
    // letters of the code page, never blanks.
    while (pos < n && static_cast<unsigned char>(text[pos]) <= 32) ++pos;
    found = std::strchr(text + i + 1, ';');
  }
  if (pos < n) out.push_back(trimmed(text + pos, text + n));
}

}  // namespace zorel
