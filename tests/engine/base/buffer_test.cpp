#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "engine/base/Buffer.h"

namespace {

using Nimb::Buffer;
using Bytes = std::vector<uint8_t>;

Bytes Stored(const Buffer& b) {
  const uint8_t* p = b.GetDataPtr();
  if (!p) return {};
  return Bytes(p, p + b.GetDataLen());
}

Buffer& Fill(Buffer& b, const Bytes& bytes) {
  b.SetData(bytes.data(), bytes.size());
  return b;
}

TEST(BufferTest, FreshBufferIsEmptyAndReadsZero) {
  Buffer b;
  EXPECT_TRUE(b.AtEnd());
  EXPECT_EQ(b.GetDataLen(), 0);
  EXPECT_EQ(b.GetDataPtr(), nullptr);
  EXPECT_EQ(b.ReadByte(), 0);
  EXPECT_EQ(b.GetReadPos(), 0);
  EXPECT_EQ(b.ReadLong(), 0);
  EXPECT_EQ(b.GetReadPos(), 0);
  EXPECT_EQ(b.ReadString(), "");
}

// Byte layouts worked out by hand from the bit order (LSB first, little-endian numbers).
struct LayoutCase {
  const char* name;
  void (*write)(Buffer&);
  Bytes bytes;
  int64_t dataLen;
};

const LayoutCase kLayouts[] = {
    {"three bits then a byte",
     [](Buffer& b) {
       b.WriteNumBits(5, 3);
       b.WriteByte(0xFF);
     },
     {0xFD, 0x07}, 2},
    {"short", [](Buffer& b) { b.WriteShort(0x1234); }, {0x34, 0x12}, 2},
    {"long", [](Buffer& b) { b.WriteLong(0x12345678); }, {0x78, 0x56, 0x34, 0x12}, 4},
    {"string ab", [](Buffer& b) { b.WriteString("ab"); }, {0x02, 0x00, 0x61, 0x62}, 4},
    {"empty string", [](Buffer& b) { b.WriteString(""); }, {0x00, 0x00}, 2},
    {"one bit then long",
     [](Buffer& b) {
       b.WriteNumBits(1, 1);
       b.WriteLong(0xA5);
     },
     {0x4B, 0x01, 0x00, 0x00, 0x00}, 5},
    {"booleans", [](Buffer& b) {
       b.WriteBoolean(true);
       b.WriteBoolean(false);
     },
     {0x01, 0x00}, 2},
    {"zero bits store nothing", [](Buffer& b) { b.WriteNumBits(-1, 0); }, {}, 0},
    {"bits above n are dropped", [](Buffer& b) { b.WriteNumBits(0xFF, 4); }, {0x0F}, 1},
    // 1 -> 0b1, then 2 bits of 2 -> 0b10 at bit 1, then 5 bits of 0x1F at bit 3.
    {"packed bit fields",
     [](Buffer& b) {
       b.WriteNumBits(1, 1);
       b.WriteNumBits(2, 2);
       b.WriteNumBits(0x1F, 5);
     },
     {0xFD}, 1},
    // 12-bit fields as the demo's mouse positions: 0xABC then 0x123.
    {"two twelve-bit fields",
     [](Buffer& b) {
       b.WriteNumBits(0xABC, 12);
       b.WriteNumBits(0x123, 12);
     },
     {0xBC, 0x3A, 0x12}, 3},
    // More than 32 bits repeat the value's bits (bit i mod 32).
    {"forty bits of one",
     [](Buffer& b) { b.WriteNumBits(1, 40); },
     {0x01, 0x00, 0x00, 0x00, 0x01}, 5},
    // A byte at bit 7: its low bit tops the first byte, the other seven start the next.
    {"byte at bit seven",
     [](Buffer& b) {
       b.WriteNumBits(0, 7);
       b.WriteByte(0x81);
     },
     {0x80, 0x40}, 2},
};

TEST(BufferTest, ByteLayouts) {
  for (const LayoutCase& c : kLayouts) {
    SCOPED_TRACE(c.name);
    Buffer b;
    c.write(b);
    EXPECT_EQ(Stored(b), c.bytes);
    EXPECT_EQ(b.GetDataLen(), c.dataLen);
  }
}

TEST(BufferTest, DataSizeCountsBits) {
  // 11 bits written: the read position reaches the end after 11 bits, not 16.
  Buffer b;
  b.WriteNumBits(5, 3);
  b.WriteByte(0xFF);
  EXPECT_EQ(b.ReadNumBits(3, false), 5);
  EXPECT_FALSE(b.AtEnd());
  EXPECT_EQ(b.ReadNumBits(8, false), 0xFF);
  EXPECT_EQ(b.GetReadPos(), 11);
  EXPECT_TRUE(b.AtEnd());
}

TEST(BufferTest, OneBitThenLongReadsBack) {
  Buffer b;
  b.WriteNumBits(1, 1);
  b.WriteLong(0xA5);
  EXPECT_EQ(b.GetDataLen(), 5);
  EXPECT_EQ(b.ReadNumBits(1, false), 1);
  EXPECT_EQ(b.ReadLong(), 0xA5);
  EXPECT_EQ(b.GetReadPos(), 33);
  EXPECT_TRUE(b.AtEnd());
}

struct SignCase {
  Bytes bytes;
  int bits;
  bool signExtend;
  int32_t expected;
};

TEST(BufferTest, ReadNumBitsSignExtension) {
  const SignCase cases[] = {
      {{0x05}, 3, true, -3},   // stream bits 1, 0, 1
      {{0x01}, 3, true, 1},    // stream bits 1, 0, 0
      {{0x05}, 3, false, 5},
      {{0x3F}, 6, true, -1},   // the demo's signed 6-bit mouse deltas
      {{0x20}, 6, true, -32},
      {{0x1F}, 6, true, 31},
      {{0xFF, 0xFF, 0xFF, 0xFF}, 32, true, -1},
      {{0x00, 0x00, 0x00, 0x80}, 32, false, INT32_MIN},
  };
  for (const SignCase& c : cases) {
    Buffer b;
    Fill(b, c.bytes);
    EXPECT_EQ(b.ReadNumBits(c.bits, c.signExtend), c.expected)
        << c.bits << " bits of 0x" << std::hex << int(c.bytes[0]);
  }
}

TEST(BufferTest, NumbersReadBackSigned) {
  Buffer b;
  Fill(b, {0xFF, 0xFF, 0x00, 0x80, 0x78, 0x56, 0x34, 0x12, 0xFE, 0xFF, 0xFF, 0xFF, 0x02});
  EXPECT_EQ(b.ReadShort(), -1);
  EXPECT_EQ(b.ReadShort(), INT16_MIN);
  EXPECT_EQ(b.ReadLong(), 0x12345678);
  EXPECT_EQ(b.ReadLong(), -2);
  EXPECT_TRUE(b.ReadBoolean());  // any non-zero byte
  EXPECT_TRUE(b.AtEnd());
}

TEST(BufferTest, ReadByteAtTheEndNeitherReadsNorMoves) {
  Buffer b;
  Fill(b, {0xAA, 0x55});
  EXPECT_EQ(b.ReadNumBits(3, false), 2);  // 0xAA = 1010 1010: bits 0, 1, 0
  // An unaligned byte at bit 3 needs bytes 0 and 1: still there.
  EXPECT_EQ(b.ReadByte(), 0xB5);  // (0xAA >> 3) | (0x55 << 5) cut to 8 bits
  EXPECT_EQ(b.GetReadPos(), 11);
  // At bit 11 the byte would need a third stored byte: 0, position kept.
  EXPECT_EQ(b.ReadByte(), 0);
  EXPECT_EQ(b.GetReadPos(), 11);
  EXPECT_EQ(b.ReadShort(), 0);
  EXPECT_EQ(b.GetReadPos(), 11);
  // Bit reads go on up to the last stored byte.
  EXPECT_EQ(b.ReadNumBits(5, false), 0x0A);  // 0x55 >> 3
  EXPECT_EQ(b.GetReadPos(), 16);
  EXPECT_TRUE(b.AtEnd());
}

TEST(BufferTest, ReadNumBitsStopsAtTheLastStoredByte) {
  // Three bits written: a bit read may see the unwritten zero bits of that byte.
  Buffer b;
  b.WriteNumBits(5, 3);
  EXPECT_EQ(b.ReadNumBits(8, false), 5);
  EXPECT_EQ(b.GetReadPos(), 8);
  EXPECT_TRUE(b.AtEnd());
  EXPECT_EQ(b.ReadNumBits(4, true), 0);
  EXPECT_EQ(b.GetReadPos(), 8);

  // Stopping early: only the top bit of 0x80 is left. It is 1, so with sign extension
  // the bits from n up are set, while those between stay 0.
  Buffer c;
  Fill(c, {0x80});
  EXPECT_EQ(c.ReadNumBits(7, false), 0);
  EXPECT_EQ(c.ReadNumBits(4, true), static_cast<int32_t>(0xFFFFFFF1u));
  EXPECT_EQ(c.GetReadPos(), 8);
}

TEST(BufferTest, ReadStringLengths) {
  struct Case {
    Bytes bytes;
    std::string expected;
    int64_t posAfter;
  };
  const Case cases[] = {
      {{0x00, 0x00, 0x41}, "", 16},
      {{0x02, 0x00, 0x61, 0x62, 0x63}, "ab", 32},
      {{0x00, 0x80, 0x41}, "", 16},  // -32768: empty, two bytes consumed
      {{0xFF, 0xFF, 0x41}, "", 16},  // -1
      // A length beyond the data: the missing bytes read as 0, nothing beyond is touched.
      {{0x04, 0x00, 0x61}, std::string("a\0\0\0", 4), 24},
  };
  for (const Case& c : cases) {
    Buffer b;
    Fill(b, c.bytes);
    EXPECT_EQ(b.ReadString(), c.expected);
    EXPECT_EQ(b.GetReadPos(), c.posAfter);
  }
}

// A string longer than its 16-bit length can describe is cut to the longest length the
// reader accepts, so the records after it stay in step.
TEST(BufferTest, OverlongStringIsCutAndTheStreamStaysReadable) {
  const size_t lengths[] = {32766, 32767, 32768, 40000, 65535, 65536, 65539, 100000};
  for (size_t length : lengths) {
    SCOPED_TRACE(length);
    std::string text(length, 'x');
    for (size_t i = 0; i < length; ++i) text[i] = static_cast<char>('a' + i % 26);
    const size_t kept = std::min<size_t>(length, 32767);
    for (int shift : {0, 5}) {
      Buffer b;
      b.WriteNumBits(0, shift);
      b.WriteString(text);
      b.WriteLong(0x0BADF00D);
      b.WriteString("after");
      EXPECT_EQ(b.GetDataLen(), static_cast<int64_t>((shift + 8 * (2 + kept + 4 + 2 + 5) + 7) / 8));
      b.ReadNumBits(shift, false);
      EXPECT_EQ(b.ReadString(), text.substr(0, kept));
      EXPECT_EQ(b.ReadLong(), 0x0BADF00D);
      EXPECT_EQ(b.ReadString(), "after");
      EXPECT_TRUE(b.AtEnd());
    }
  }
}

TEST(BufferTest, StringLengthFieldOfACutString) {
  Buffer b;
  b.WriteString(std::string(32768, 'z'));
  Bytes bytes = Stored(b);
  ASSERT_GE(bytes.size(), 2u);
  EXPECT_EQ(bytes[0], 0xFF);
  EXPECT_EQ(bytes[1], 0x7F);
  EXPECT_EQ(bytes.size(), 2u + 32767u);
}

TEST(BufferTest, SetDataThenReadFromTheFront) {
  Buffer b;
  const Bytes bytes = {0x10, 0x20, 0x30, 0x40};
  Fill(b, bytes);
  EXPECT_EQ(b.GetDataLen(), 4);
  EXPECT_FALSE(b.AtEnd());
  for (uint8_t v : bytes) EXPECT_EQ(b.ReadByte(), v);
  EXPECT_TRUE(b.AtEnd());
  EXPECT_EQ(b.ReadByte(), 0);
  b.SeekFront();
  EXPECT_FALSE(b.AtEnd());
  EXPECT_EQ(b.ReadLong(), 0x40302010);
}

TEST(BufferTest, SetDataReplacesTheBytesAndKeepsThePositions) {
  Buffer b;
  b.WriteLong(0x11111111);
  EXPECT_EQ(b.ReadByte(), 0x11);
  const Bytes bytes = {0xA1, 0xA2};
  Fill(b, bytes);
  EXPECT_EQ(Stored(b), bytes);
  EXPECT_EQ(b.GetDataLen(), 2);
  EXPECT_EQ(b.GetReadPos(), 8);
  EXPECT_EQ(b.ReadByte(), 0xA2);
  EXPECT_TRUE(b.AtEnd());
}

TEST(BufferTest, WritingAfterSetDataLeftTheWritePositionBeyondTheBytes) {
  // Five bits written, then the bytes replaced by none: the next unaligned write lands
  // in a byte that must be made first instead of beyond the stored data.
  Buffer b;
  b.WriteNumBits(1, 5);
  b.SetData(nullptr, 0);
  EXPECT_EQ(b.GetDataPtr(), nullptr);
  b.WriteByte(0xAB);
  EXPECT_EQ(Stored(b), (Bytes{0x60, 0x15}));  // 0xAB << 5 cut to 8 bits; 0xAB >> 3
  b.WriteNumBits(7, 3);  // bits 13..15: the top three bits of the second byte
  EXPECT_EQ(Stored(b), (Bytes{0x60, 0xF5}));
}

TEST(BufferTest, ClearStartsOver) {
  Buffer b;
  b.WriteNumBits(3, 2);
  b.WriteString("abc");
  b.ReadByte();
  b.Clear();
  EXPECT_EQ(b.GetDataLen(), 0);
  EXPECT_TRUE(b.AtEnd());
  EXPECT_EQ(b.GetDataPtr(), nullptr);
  EXPECT_EQ(b.GetReadPos(), 0);
  b.WriteByte(0x5A);
  EXPECT_EQ(Stored(b), (Bytes{0x5A}));
  EXPECT_EQ(b.ReadByte(), 0x5A);
}

TEST(BufferTest, BytesRoundTrip) {
  Buffer b;
  const uint8_t src[] = {1, 2, 3, 250, 0, 77};
  b.WriteNumBits(1, 1);
  b.WriteBytes(src, sizeof src);
  uint8_t dst[sizeof src + 2] = {};
  b.ReadNumBits(1, false);
  b.ReadBytes(dst, sizeof dst);  // the last two lie beyond the data
  for (size_t i = 0; i < sizeof src; ++i) EXPECT_EQ(dst[i], src[i]);
  EXPECT_EQ(dst[sizeof src], 0);
  EXPECT_EQ(dst[sizeof src + 1], 0);
}

TEST(BufferTest, ReadPositionCanBePutBack) {
  Buffer b;
  b.WriteNumBits(0, 3);
  b.WriteLong(17);
  b.WriteByte(9);
  b.ReadNumBits(3, false);
  const int64_t saved = b.GetReadPos();
  EXPECT_EQ(b.ReadLong(), 17);
  b.SetReadPos(saved);
  EXPECT_EQ(b.ReadLong(), 17);
  EXPECT_EQ(b.ReadByte(), 9);
}

// Any sequence of writes reads back by the same sequence of reads, at every alignment.
TEST(BufferTest, RandomSequencesRoundTrip) {
  std::mt19937 rng(20240601u);
  for (int round = 0; round < 200; ++round) {
    struct Op {
      int kind;
      int32_t value;
      int bits;
      std::string text;
    };
    std::vector<Op> ops;
    Buffer b;
    const int count = 1 + static_cast<int>(rng() % 40);
    for (int i = 0; i < count; ++i) {
      Op op{static_cast<int>(rng() % 6), static_cast<int32_t>(rng()), 0, {}};
      switch (op.kind) {
        case 0:
          op.value &= 0xFF;
          b.WriteByte(static_cast<uint8_t>(op.value));
          break;
        case 1:
          op.bits = 1 + static_cast<int>(rng() % 32);
          b.WriteNumBits(op.value, op.bits);
          break;
        case 2:
          op.value = static_cast<int16_t>(op.value);
          b.WriteShort(static_cast<uint16_t>(op.value));
          break;
        case 3:
          b.WriteLong(static_cast<uint32_t>(op.value));
          break;
        case 4:
          op.value &= 1;
          b.WriteBoolean(op.value != 0);
          break;
        default:
          for (uint32_t n = rng() % 12; n > 0; --n) op.text.push_back(static_cast<char>(rng()));
          b.WriteString(op.text);
          break;
      }
      ops.push_back(op);
    }
    for (const Op& op : ops) {
      switch (op.kind) {
        case 0: ASSERT_EQ(b.ReadByte(), op.value); break;
        case 1: {
          const uint32_t mask = op.bits == 32 ? ~0u : (1u << op.bits) - 1u;
          ASSERT_EQ(static_cast<uint32_t>(b.ReadNumBits(op.bits, false)),
                    static_cast<uint32_t>(op.value) & mask);
          break;
        }
        case 2: ASSERT_EQ(b.ReadShort(), op.value); break;
        case 3: ASSERT_EQ(b.ReadLong(), op.value); break;
        case 4: ASSERT_EQ(b.ReadBoolean(), op.value != 0); break;
        default: ASSERT_EQ(b.ReadString(), op.text); break;
      }
    }
    EXPECT_TRUE(b.AtEnd());
  }
}

}  // namespace
