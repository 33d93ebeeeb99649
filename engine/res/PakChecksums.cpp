/*
 * Turns a list of member checksums into text and back, one line per member. The parser accepts
 * only the layout the formatter writes, lowercase hex included, and skips a line that breaks it
 * without giving up the rest.
 */
#include "engine/res/PakChecksums.h"

#include <cstdio>
#include <cstdlib>

namespace Nimb {

std::string FormatPakChecksums(const std::vector<PakChecksum>& sums) {
  std::string text;
  for (const PakChecksum& sum : sums) {
    char head[32];
    std::snprintf(head, sizeof head, "%08x %u ", sum.crc, sum.size);
    text += head + sum.name + "\n";
  }
  return text;
}

std::vector<PakChecksum> ParsePakChecksums(const std::string& text) {
  std::vector<PakChecksum> sums;
  size_t start = 0;
  while (start < text.size()) {
    size_t end = text.find('\n', start);
    if (end == std::string::npos) break;  // a line without its end was cut
    const std::string line = text.substr(start, end - start);
    start = end + 1;
    // "xxxxxxxx size name": eight hex digits, a space, decimal digits, a space, the name.
    if (line.size() < 12 || line[8] != ' ') continue;
    if (line.find_first_not_of("0123456789abcdef") < 8) continue;
    const size_t gap = line.find(' ', 9);
    if (gap == std::string::npos || gap == 9 || gap - 9 > 10 || gap + 1 >= line.size()) continue;
    const std::string digits = line.substr(9, gap - 9);
    if (digits.find_first_not_of("0123456789") != std::string::npos) continue;
    const unsigned long long size = std::strtoull(digits.c_str(), nullptr, 10);
    // Ten digits can still exceed 32 bits, as 9999999999 does; the cast below would wrap it.
    if (size > 0xFFFFFFFFull) continue;
    PakChecksum sum;
    sum.crc = static_cast<uint32_t>(std::strtoul(line.substr(0, 8).c_str(), nullptr, 16));
    sum.size = static_cast<uint32_t>(size);
    // Takes everything after the second space, so a name may itself contain spaces.
    sum.name = line.substr(gap + 1);
    sums.push_back(std::move(sum));
  }
  return sums;
}

}  // namespace Nimb
