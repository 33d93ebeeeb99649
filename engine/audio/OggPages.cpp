/*
 * Walks the stream from its first byte, one page at a time, and returns words for the first
 * problem met. A page must be whole, begin with "OggS" and version 0, and match its checksum
 * before the walk steps over it. Each length check comes before the bytes it covers are read, so
 * at never passes size.
 */
#include "engine/audio/OggPages.h"

#include <array>
#include <cstring>
#include <string>

namespace Nimb {

namespace {

// The Ogg page checksum: CRC-32 with the polynomial 0x04C11DB7, not reflected, starting at 0.
uint32_t OggCrc(const uint8_t* bytes, size_t size) {
  // Holds the checksum of each single byte, built once on first use. For n = 1 the bit reaches the
  // top after seven shifts and the eighth gives 0x04C11DB7.
  static const std::array<uint32_t, 256> table = [] {
    std::array<uint32_t, 256> t{};
    for (uint32_t n = 0; n < 256; ++n) {
      uint32_t c = n << 24;
      for (int k = 0; k < 8; ++k) c = (c & 0x80000000u) ? (c << 1) ^ 0x04C11DB7u : c << 1;
      t[n] = c;
    }
    return t;
  }();
  uint32_t crc = 0;
  for (size_t i = 0; i < size; ++i) crc = (crc << 8) ^ table[((crc >> 24) ^ bytes[i]) & 0xFF];
  return crc;
}

constexpr size_t kHeaderBytes = 27;  // "OggS", version, flags, granule, serial, sequence, crc, segments
constexpr uint8_t kLastPage = 0x04;

}  // namespace

std::string OggStreamDamage(const uint8_t* bytes, size_t size) {
  size_t at = 0;
  int page = 0;
  bool ended = false;
  while (at < size) {
    ++page;
    const std::string which = "page " + std::to_string(page);
    if (size - at < kHeaderBytes) return "it ends in the middle of " + which;
    const uint8_t* head = bytes + at;
    if (std::memcmp(head, "OggS", 4) != 0 || head[4] != 0) return which + " does not begin as a page";
    const size_t segments = head[26];
    if (size - at < kHeaderBytes + segments) return "it ends in the middle of " + which;
    size_t body = 0;
    // The body length is the sum of the segment bytes: two segments of 255 and 10 make a page of
    // 27 + 2 + 265 = 294 bytes.
    for (size_t i = 0; i < segments; ++i) body += head[kHeaderBytes + i];
    const size_t whole = kHeaderBytes + segments + body;
    if (size - at < whole) return "it ends in the middle of " + which;
    const uint32_t stored = uint32_t(head[22]) | uint32_t(head[23]) << 8 | uint32_t(head[24]) << 16 |
                            uint32_t(head[25]) << 24;
    // The checksum covers the whole page with its own field read as zero.
    std::string copy(reinterpret_cast<const char*>(head), whole);
    std::memset(&copy[22], 0, 4);
    const uint32_t crc = OggCrc(reinterpret_cast<const uint8_t*>(copy.data()), copy.size());
    if (crc != stored) return which + " does not match its checksum";
    // Overwritten by each page, so only the final page's flag decides.
    ended = (head[5] & kLastPage) != 0;
    at += whole;
  }
  if (page == 0) return "it is empty";
  if (!ended) return "it ends after page " + std::to_string(page) + " without its last page";
  return std::string();
}

}  // namespace Nimb
