#pragma once
// The number of a list record: right-aligned in five characters filled with '0' (longer
// numbers are not cut; a negative number gets its zeros before the sign).
#include <string>

namespace zorel {
namespace lumora {

std::string to_padded_string(int number);

}  // namespace lumora
}  // namespace zorel
