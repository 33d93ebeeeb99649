#include "game/app/NumberFormat.h"

namespace zorel {
namespace green_vale {

std::wstring format_thousands(int32_t value, const std::wstring& delimiter) {
  // Widened from the narrow digits: std::to_wstring goes through the C library's wide printf,
  // microseconds a number, and the heads-up display writes numbers in each frame it draws.
  const std::string digits = std::to_string(value);
  std::wstring text(digits.begin(), digits.end());
  if (delimiter.empty()) return text;
  // A negative value counts as one digit, so it never gets a delimiter.
  int count = 1;
  if (value >= 0) count = static_cast<int>(text.size());
  // From the right end leftwards, so each position still counts the digits before any
  // insertion.
  for (int i = 0; i < (count - 1) / 3; ++i) text.insert(static_cast<size_t>(count - 3 * i - 3), 1, delimiter[0]);
  return text;
}

}  // namespace green_vale
}  // namespace zorel
