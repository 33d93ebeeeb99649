#pragma once
// Money and counts as the screens show them: decimal digits with a delimiter between each
// group of three from the right.
#include <cstdint>
#include <string>

namespace zorel {
namespace green_vale {

// Only the delimiter's first character is used; an empty delimiter gives the plain digits.
// Negative values come back without delimiters.
std::wstring format_thousands(int32_t value, const std::wstring& delimiter);

}  // namespace green_vale
}  // namespace zorel
