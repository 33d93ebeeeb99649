/*
 * Checks the little-endian writer, the reader and the fixed-place load and store helpers against
 * byte patterns written out by hand. The writer appends to a container the caller owns; the reader
 * walks the same bytes and has to ask for the fields in the order they were written. A read that
 * does not fit shows in its return value and in an unmoved position, so the tests look at both.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "engine/base/LittleEndian.h"

using namespace Nimb;

TEST(LittleEndian, WriterPutsLowBytesFirstIntoEitherByteString) {
  std::vector<uint8_t> bytes;
  // 0x1FF does not fit a byte, so U8 keeps the low eight bits, 0xFF. Tag adds its four characters
  // without a terminator, which gives 1 + 2 + 4 + 8 + 4 = 19 bytes.
  ByteWriter<std::vector<uint8_t>>(bytes).U8(0x1FF).U16(0xABCD).U32(0x01020304).U64(0x1122334455667788ull).Tag("RIFF");
  const std::vector<uint8_t> expected = {0xFF, 0xCD, 0xAB, 0x04, 0x03, 0x02, 0x01, 0x88, 0x77, 0x66,
                                         0x55, 0x44, 0x33, 0x22, 0x11, 'R',  'I',  'F',  'F'};
  EXPECT_EQ(bytes, expected);

  std::string text = "x";
  // Writing starts behind the text already there. The low byte 0x42 is 'B' and goes first, so "x"
  // becomes "xBA" before "yz" follows.
  ByteWriter<std::string>(text).U16(0x4142).Append("yz", 2);
  EXPECT_EQ(text, std::string("xBAyz"));
}

TEST(LittleEndian, ReaderReadsWhatTheWriterWrote) {
  std::string bytes;
  ByteWriter<std::string>(bytes).U8(7).U16(0xFFFF).U32(0x80000001u).U64(~0ull).Append("ab", 2);
  ByteReader in(bytes);
  uint8_t a = 0;
  uint16_t b = 0;
  uint32_t c = 0;
  uint64_t d = 0;
  char tail[2] = {};
  // && runs the reads from left to right and stops at the first failure. Together they take 1 + 2
  // + 4 + 8 + 2 = 17 bytes, all that was written, hence nothing left below.
  ASSERT_TRUE(in.U8(a) && in.U16(b) && in.U32(c) && in.U64(d) && in.Bytes(tail, 2));
  EXPECT_EQ(a, 7);
  EXPECT_EQ(b, 0xFFFF);
  EXPECT_EQ(c, 0x80000001u);
  EXPECT_EQ(d, ~0ull);
  EXPECT_EQ(std::string(tail, 2), "ab");
  EXPECT_EQ(in.Left(), 0u);
  EXPECT_FALSE(in.Failed());
}

// Each width at its edge: exactly enough bytes, and one short.
TEST(LittleEndian, AReadPastTheEndFailsAndLeavesThePosition) {
  const uint8_t bytes[8] = {1, 2, 3, 4, 5, 6, 7, 8};
  struct Case {
    size_t have;
    int width;
  } cases[] = {{1, 1}, {2, 2}, {4, 4}, {8, 8}};
  for (const Case& c : cases) {
    ByteReader exact(bytes, c.have);
    // For width 1 this reader has a length of zero, so the empty range is covered too.
    ByteReader shortOne(bytes, c.have - 1);
    uint64_t value = 99;
    uint64_t shortValue = 99;
    // The locals start at 9 and the 64-bit values at 99, so a 0 afterwards proves that a failed
    // read stores zero and does not just leave its output alone.
    auto read = [&](ByteReader& in, uint64_t& out) {
      bool ok = false;
      if (c.width == 1) {
        uint8_t v = 9;
        ok = in.U8(v);
        out = v;
      } else if (c.width == 2) {
        uint16_t v = 9;
        ok = in.U16(v);
        out = v;
      } else if (c.width == 4) {
        uint32_t v = 9;
        ok = in.U32(v);
        out = v;
      } else {
        ok = in.U64(out);
      }
      return ok;
    };
    EXPECT_TRUE(read(exact, value)) << c.width;
    EXPECT_EQ(exact.Left(), 0u);
    EXPECT_FALSE(read(shortOne, shortValue)) << c.width;
    EXPECT_EQ(shortValue, 0u) << c.width;
    EXPECT_EQ(shortOne.Position(), 0u) << c.width;
    EXPECT_TRUE(shortOne.Failed());
  }
  ByteReader in(bytes, 3);
  uint8_t out[4] = {0, 0, 0, 0};
  EXPECT_FALSE(in.Bytes(out, 4));
  EXPECT_EQ(out[0], 0);  // nothing copied
  EXPECT_FALSE(in.Skip(4));
  // This fits only because the two refused calls above left the position at 0. It ends exactly at
  // the end, where a copy of zero bytes must still succeed.
  EXPECT_TRUE(in.Skip(3));
  EXPECT_TRUE(in.Bytes(out, 0));
  ByteReader empty(nullptr, 0);
  EXPECT_FALSE(empty.U8(out[0]));
}

// Fixed-place values: the low byte first, whatever the alignment of the place.
TEST(LittleEndian, FixedPlaceLoadsAndStores) {
  const uint8_t bytes[7] = {0xAA, 0x01, 0x02, 0x03, 0x84, 0xFF, 0xFE};
  // Neighbouring offsets are used so that a swapped or shifted byte shows. The bytes 01 02 03 84
  // give 0x84030201, with the top bit set to catch sign trouble.
  EXPECT_EQ(LoadU16(bytes + 1), 0x0201u);
  EXPECT_EQ(LoadU16(bytes + 5), 0xFEFFu);
  EXPECT_EQ(LoadU32(bytes + 1), 0x84030201u);
  // Bytes 0 and 5 lie outside the store and must stay zero.
  uint8_t out[6] = {};
  StoreU32(out + 1, 0x84030201u);
  const uint8_t expected[6] = {0x00, 0x01, 0x02, 0x03, 0x84, 0x00};
  EXPECT_EQ(0, std::memcmp(out, expected, sizeof out));
  // A 16-bit store touches its two bytes only.
  uint8_t pair[4] = {0x11, 0x11, 0x11, 0x11};
  StoreU16(pair + 1, 0xFE01u);
  const uint8_t expectedPair[4] = {0x11, 0x01, 0xFE, 0x11};
  EXPECT_EQ(0, std::memcmp(pair, expectedPair, sizeof pair));
}
