#include "core/lumora/properties/ValueText.h"

#include <algorithm>
#include <cstdint>

namespace zorel {
namespace properties {

namespace {

// The blanks of the classic locale, which the stream skips before a number or a separator.
bool is_blank(char c) { return c == ' ' || (c >= '\t' && c <= '\r'); }

// One integer as the stream's int extraction reads it: blanks, an optional sign, then decimal
// digits. False when no digit follows or the value leaves the int range. Read by hand because
// properties are read in every frame, where an input stream cost microseconds a number.
bool read_integer(const char*& p, const char* end, int& value) {
  while (p != end && is_blank(*p)) ++p;
  const bool negative = p != end && *p == '-';
  if (p != end && (*p == '-' || *p == '+')) ++p;
  if (p == end || *p < '0' || *p > '9') return false;
  constexpr int64_t kLimit = int64_t(INT32_MAX) + 1;  // the magnitude of INT32_MIN
  int64_t magnitude = 0;
  for (; p != end && *p >= '0' && *p <= '9'; ++p) magnitude = std::min(magnitude * 10 + (*p - '0'), kLimit + 1);
  if (magnitude > (negative ? kLimit : kLimit - 1)) return false;
  value = static_cast<int>(negative ? -magnitude : magnitude);
  return true;
}

}  // namespace

std::vector<int> scan_integers(const std::string& text) {
  const char* p = text.data();
  const char* const end = p + text.size();
  std::vector<int> numbers;
  for (;;) {
    int value = 0;
    if (!read_integer(p, end, value)) break;
    numbers.push_back(value);
    // The separator: the next character that is not a blank, whatever it is.
    while (p != end && is_blank(*p)) ++p;
    if (p == end) break;
    ++p;
  }
  return numbers;
}

namespace {

std::string join(std::initializer_list<int> values) {
  std::string text;
  for (int v : values) {
    if (!text.empty()) text += "; ";
    text += std::to_string(v);
  }
  return text;
}

}  // namespace

std::string to_text(const math::Point2I& value) { return join({value.x(), value.y()}); }

std::string to_text(const math::Dimensions2I& value) { return join({value.width(), value.height()}); }

std::string to_text(const math::Vector2I& value) { return join({value.x(), value.y()}); }

std::string to_text(const Nimb::Color& value) { return join({value.red, value.green, value.blue, value.alpha}); }

}  // namespace properties
}  // namespace zorel
