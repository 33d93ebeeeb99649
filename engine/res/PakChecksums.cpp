#include "engine/res/PakChecksums.h"

#include <array>
#include <cstdio>
#include <cstdlib>

namespace Nimb {

uint32_t Crc32(const void* data, size_t size) {
  static const std::array<uint32_t, 256> table = [] {
    std::array<uint32_t, 256> t{};
    for (uint32_t n = 0; n < 256; ++n) {
      uint32_t c = n;
      for (int k = 0; k < 8; ++k) c = (c & 1) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
      t[n] = c;
    }
    return t;
  }();
  const uint8_t* bytes = static_cast<const uint8_t*>(data);
  uint32_t crc = 0xFFFFFFFFu;
  for (size_t i = 0; i < size; ++i) crc = table[(crc ^ bytes[i]) & 0xFF] ^ (crc >> 8);
  return crc ^ 0xFFFFFFFFu;
}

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
    if (size > 0xFFFFFFFFull) continue;
    PakChecksum sum;
    sum.crc = static_cast<uint32_t>(std::strtoul(line.substr(0, 8).c_str(), nullptr, 16));
    sum.size = static_cast<uint32_t>(size);
    sum.name = line.substr(gap + 1);
    sums.push_back(std::move(sum));
  }
  return sums;
}

}  // namespace Nimb
