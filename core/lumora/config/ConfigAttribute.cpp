#include "core/lumora/config/ConfigAttribute.h"

#include <cerrno>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>

#include "core/Exception.h"
#include "core/SourceLocation.h"

namespace zorel {
namespace lumora {
namespace {

bool is_digit(char c) { return c >= '0' && c <= '9'; }

// Optional sign then digits only, so strtoll cannot skip blanks or stop early unseen.
bool is_integer_text(const std::string& text, bool allow_minus) {
  size_t i = 0;
  if (i < text.size() && (text[i] == '+' || (allow_minus && text[i] == '-'))) ++i;
  if (i == text.size()) return false;
  for (; i < text.size(); ++i)
    if (!is_digit(text[i])) return false;
  return true;
}

// [sign] digits [. digits] [e [sign] digits], with digits on at least one side of the point.
// Named forms ("inf", "nan") and hexadecimal floats are not decimal numbers.
bool is_decimal_text(const std::string& text) {
  size_t i = 0, n = text.size();
  if (i < n && (text[i] == '+' || text[i] == '-')) ++i;
  size_t digits = 0;
  while (i < n && is_digit(text[i])) ++i, ++digits;
  if (i < n && text[i] == '.') {
    ++i;
    while (i < n && is_digit(text[i])) ++i, ++digits;
  }
  if (digits == 0) return false;
  if (i < n && (text[i] == 'e' || text[i] == 'E')) {
    ++i;
    if (i < n && (text[i] == '+' || text[i] == '-')) ++i;
    size_t exponent_digits = 0;
    while (i < n && is_digit(text[i])) ++i, ++exponent_digits;
    if (exponent_digits == 0) return false;
  }
  return i == n;
}

}  // namespace

ConfigAttribute::operator int() const {
  if (is_integer_text(text_, true)) {
    errno = 0;
    long long value = std::strtoll(text_.c_str(), nullptr, 10);
    if (errno == 0 && value >= INT32_MIN && value <= INT32_MAX) return static_cast<int>(value);
  }
  throw_domain_error(ZOREL_HERE("zorel::lumora::ConfigAttribute::operator int"), "Cannot convert value to Int");
}

ConfigAttribute::operator unsigned int() const {
  // A minus sign is refused: "-1" would otherwise wrap to the largest value.
  if (is_integer_text(text_, false)) {
    errno = 0;
    unsigned long long value = std::strtoull(text_.c_str(), nullptr, 10);
    if (errno == 0 && value <= UINT32_MAX) return static_cast<unsigned int>(value);
  }
  throw_domain_error(ZOREL_HERE("zorel::lumora::ConfigAttribute::operator unsigned int"),
                     "Cannot convert value to UInt");
}

ConfigAttribute::operator float() const {
  if (is_decimal_text(text_)) {
    errno = 0;
    float value = std::strtof(text_.c_str(), nullptr);
    // Underflow to a tiny or zero value still fits; only an overflow does not.
    if (!(errno == ERANGE && std::isinf(value))) return value;
  }
  throw_domain_error(ZOREL_HERE("zorel::lumora::ConfigAttribute::operator float"), "Cannot convert value to float");
}

ConfigAttribute::operator bool() const { return text_ == "true" || text_ == "1"; }

ConfigAttribute& ConfigAttribute::operator=(const std::string& text) {
  text_ = text;
  return *this;
}

ConfigAttribute& ConfigAttribute::operator=(const char* text) {
  text_ = text ? text : "";
  return *this;
}

ConfigAttribute& ConfigAttribute::operator=(int value) {
  text_ = std::to_string(value);
  return *this;
}

ConfigAttribute& ConfigAttribute::operator=(unsigned int value) {
  text_ = std::to_string(value);
  return *this;
}

ConfigAttribute& ConfigAttribute::operator=(float value) {
  char buffer[32];
  std::snprintf(buffer, sizeof buffer, "%.9g", static_cast<double>(value));
  text_ = buffer;
  return *this;
}

ConfigAttribute& ConfigAttribute::operator=(bool value) {
  text_ = value ? "true" : "false";
  return *this;
}

}  // namespace lumora
}  // namespace zorel
