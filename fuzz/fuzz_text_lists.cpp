// Arbitrary configuration texts through the list helpers: the pieces never hold more bytes
// than the text, and no more numbers come out than the text has digits.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "game/app/TextLists.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string text(reinterpret_cast<const char*>(data), size);  // a NUL ends the text early
  std::vector<std::string> pieces;
  zorel::green_vale::split_list(pieces, text.c_str());
  size_t total = 0;
  for (const std::string& piece : pieces) total += piece.size();
  if (total > size) __builtin_trap();
  std::vector<int32_t> numbers;
  zorel::green_vale::parse_numbers(numbers, text.c_str());
  size_t digits = 0;
  for (char c : text) digits += (c >= '0' && c <= '9') ? 1 : 0;
  if (numbers.size() > digits) __builtin_trap();
  return 0;
}
