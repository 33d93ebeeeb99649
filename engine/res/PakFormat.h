#pragma once
// The pak archive's fixed numbers, shared by the reader and the packer.
#include <cstdint>

namespace Nimb {

constexpr uint32_t kPakSignature = 0xBAC04AC0;
constexpr uint32_t kPakVersion = 0;
// Every stored byte is combined with this value by exclusive-or. It only keeps the data
// from being read at a glance; it protects nothing.
constexpr uint8_t kPakScramble = 0xF7;
// Flags bit that ends the directory.
constexpr uint8_t kPakEndOfDirectory = 0x80;
// The most members one archive may list. A record takes at least 14 bytes of the file but
// a few hundred bytes in memory, so the cap, not the file's size, bounds the directory.
constexpr int kPakMaxEntries = 65536;

}  // namespace Nimb
