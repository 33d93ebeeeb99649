// Reads driven by the input over a buffer holding the input itself, then a round trip of
// writes chosen by the input. Any read must stay inside the stored bytes, a byte read at
// the end must neither move nor yield anything but 0, and what is written must read back.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "engine/base/Buffer.h"

namespace {

// The op stream: one byte at a time from the input, 0 once it is used up.
struct Cursor {
  const uint8_t* data;
  size_t size;
  size_t pos = 0;
  uint8_t Next() { return pos < size ? data[pos++] : 0; }
  bool Done() const { return pos >= size; }
};

void Check(bool ok) {
  if (!ok) std::abort();
}

void RunReads(const uint8_t* data, size_t size) {
  Nimb::Buffer buffer;
  buffer.SetData(data, size);
  Cursor ops{data, size};
  // Bounded so that long string lengths cannot make one input slow.
  for (int step = 0; step < 64 && !ops.Done(); ++step) {
    const int64_t before = buffer.GetReadPos();
    switch (ops.Next() % 11) {
      case 0: {
        const bool fits = (before + 7) / 8 < static_cast<int64_t>(size);
        const uint8_t b = buffer.ReadByte();
        if (!fits) Check(b == 0 && buffer.GetReadPos() == before);
        break;
      }
      case 1: {
        const int bits = ops.Next() % 40;
        buffer.ReadNumBits(bits, ops.Next() & 1);
        Check(buffer.GetReadPos() <= std::max<int64_t>(before, static_cast<int64_t>(size) * 8));
        break;
      }
      case 2: buffer.ReadBoolean(); break;
      case 3: buffer.ReadShort(); break;
      case 4: buffer.ReadLong(); break;
      case 5: {
        const std::string s = buffer.ReadString();
        Check(s.size() <= static_cast<size_t>(Nimb::Buffer::kMaxStringLength));
        break;
      }
      case 6: {
        uint8_t dest[64];
        buffer.ReadBytes(dest, ops.Next() % sizeof dest);
        break;
      }
      case 7: buffer.SeekFront(); break;
      case 8: buffer.SetReadPos(ops.Next() * 3); break;
      case 9: Check(buffer.AtEnd() == (buffer.GetReadPos() >= static_cast<int64_t>(size) * 8)); break;
      default: Check(buffer.GetDataLen() == static_cast<int64_t>(size)); break;
    }
  }
}

void RunRoundTrip(const uint8_t* data, size_t size) {
  struct Op {
    int kind;
    uint32_t value;
    int bits;
    std::string text;
  };
  Cursor in{data, size};
  std::vector<Op> ops;
  Nimb::Buffer buffer;
  while (!in.Done() && ops.size() < 256) {
    Op op{in.Next() % 6, 0, 0, {}};
    for (int i = 0; i < 4; ++i) op.value = (op.value << 8) | in.Next();
    switch (op.kind) {
      case 0: op.value &= 0xFF; buffer.WriteByte(static_cast<uint8_t>(op.value)); break;
      case 1:
        op.bits = in.Next() % 33;
        buffer.WriteNumBits(static_cast<int32_t>(op.value), op.bits);
        break;
      case 2: op.value &= 0xFFFF; buffer.WriteShort(static_cast<uint16_t>(op.value)); break;
      case 3: buffer.WriteLong(op.value); break;
      case 4: op.value &= 1; buffer.WriteBoolean(op.value != 0); break;
      default: {
        const size_t n = in.Next() % 24;
        for (size_t i = 0; i < n; ++i) op.text.push_back(static_cast<char>(in.Next()));
        buffer.WriteString(op.text);
        break;
      }
    }
    ops.push_back(op);
  }
  for (const Op& op : ops) {
    switch (op.kind) {
      case 0: Check(buffer.ReadByte() == op.value); break;
      case 1: {
        const uint32_t mask = op.bits >= 32 ? ~0u : (1u << op.bits) - 1u;
        Check(static_cast<uint32_t>(buffer.ReadNumBits(op.bits, false)) == (op.value & mask));
        break;
      }
      case 2: Check(static_cast<uint16_t>(buffer.ReadShort()) == op.value); break;
      case 3: Check(static_cast<uint32_t>(buffer.ReadLong()) == op.value); break;
      case 4: Check(buffer.ReadBoolean() == (op.value != 0)); break;
      default: Check(buffer.ReadString() == op.text); break;
    }
  }
  Check(buffer.AtEnd());
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  RunReads(data, size);
  RunRoundTrip(data, size);
  return 0;
}
