/*
 * Fills short numbers up with zeros in front: 42 becomes "00042" and -7 becomes "000-7".
 */
#include "core/lumora/properties/PaddedString.h"

namespace zorel {
namespace lumora {

std::string to_padded_string(int number) {
  std::string text = std::to_string(number);
  if (text.size() < 5) text.insert(0, 5 - text.size(), '0');
  return text;
}

}  // namespace lumora
}  // namespace zorel
