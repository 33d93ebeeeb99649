// The buffer at its edges: 32-bit reads whose top bit is set, sign extension one bit short of
// the full width, and reading into no destination.
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "engine/base/Buffer.h"

namespace {

using Nimb::Buffer;

TEST(BufferEdges, ThirtyTwoBitReadsWithTheTopBitSet) {
  struct Case {
    std::vector<uint8_t> bytes;  // little-endian, least significant bit first
    int bits;
    bool signExtend;
    int32_t expected;
  } cases[] = {
      // Bit 31 set with other bits: at the full width nothing lies above to extend.
      {{0x01, 0x00, 0x00, 0x80}, 32, true, static_cast<int32_t>(0x80000001u)},
      {{0x01, 0x00, 0x00, 0x80}, 32, false, static_cast<int32_t>(0x80000001u)},
      {{0x34, 0x12, 0x00, 0xC0}, 32, true, static_cast<int32_t>(0xC0001234u)},
      // One bit short: bit 30 is the last taken, and only bit 31 is set above it.
      {{0x01, 0x00, 0x00, 0x40}, 31, true, static_cast<int32_t>(0xC0000001u)},
      {{0x01, 0x00, 0x00, 0x40}, 31, false, 0x40000001},
      // The top bit of the fourth byte lies past 31 bits and is not read.
      {{0x01, 0x00, 0x00, 0x80}, 31, true, 1},
  };
  for (const auto& c : cases) {
    Buffer b;
    b.SetData(c.bytes.data(), c.bytes.size());
    EXPECT_EQ(b.ReadNumBits(c.bits, c.signExtend), c.expected) << c.bits << " bits, top byte 0x" << std::hex
                                                               << int(c.bytes[3]);
    EXPECT_EQ(b.GetReadPos(), c.bits);
  }

  // The byte reads give the same words.
  Buffer b;
  b.WriteLong(0x80000001u);
  b.WriteLong(0xC0001234u);
  b.WriteLong(0x7FFFFFFFu);
  EXPECT_EQ(b.ReadLong(), static_cast<int32_t>(0x80000001u));
  EXPECT_EQ(b.ReadLong(), static_cast<int32_t>(0xC0001234u));
  EXPECT_EQ(b.ReadLong(), INT32_MAX);

  // An unaligned 32-bit bit read: one bit, then a word with bit 31 set straddling five bytes.
  Buffer u;
  u.WriteNumBits(1, 1);
  u.WriteNumBits(static_cast<int32_t>(0x80000002u), 32);
  EXPECT_EQ(u.ReadNumBits(1, false), 1);
  EXPECT_EQ(u.ReadNumBits(32, true), static_cast<int32_t>(0x80000002u));
  EXPECT_TRUE(u.AtEnd());
}

TEST(BufferEdges, ReadingIntoNoDestinationReadsNothing) {
  Buffer b;
  const uint8_t bytes[] = {0x11, 0x22, 0x33};
  b.SetData(bytes, sizeof bytes);
  b.ReadBytes(nullptr, 2);
  EXPECT_EQ(b.GetReadPos(), 0);
  uint8_t out[3] = {};
  b.ReadBytes(out, 0);
  EXPECT_EQ(b.GetReadPos(), 0);
  b.ReadBytes(out, 3);
  EXPECT_EQ(out[0], 0x11);
  EXPECT_EQ(out[2], 0x33);
  EXPECT_TRUE(b.AtEnd());
}

}  // namespace
