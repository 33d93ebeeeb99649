// Object streams at their edges: values cut short by exactly one byte, reads of nothing,
// counts that exactly fill what is left, streams that do not begin at offset 0, and the
// nesting limit of objects read inside each other.
#include <gtest/gtest.h>

#include <cstring>
#include <list>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "core/Factory.h"
#include "core/io/IStream.h"
#include "core/io/OStream.h"
#include "core/io/RefsIo.h"
#include "core/support/CoreTestEnv.h"
#include "core/support/StreamBytes.h"

using namespace zorel;
using namespace zorel::io;
using streamtest::Bytes;

namespace {

// A buffer that cannot tell its position, as a pipe would be.
struct UnseekableBuf : std::stringbuf {
  using std::stringbuf::stringbuf;
  pos_type seekoff(off_type, std::ios_base::seekdir, std::ios_base::openmode) override { return pos_type(-1); }
  pos_type seekpos(pos_type, std::ios_base::openmode) override { return pos_type(-1); }
};

constexpr unsigned kShort = eofbit | failbit;

// Reads one value of `width` bytes from `available` bytes into a target filled with 0xAA.
// The state after the read and whether the target was left as it was.
struct ValueRead {
  unsigned state;
  bool untouched;
};

ValueRead ReadValue(int kind, size_t available) {
  const size_t widths[] = {1, 1, 2, 4, 4, 8, 16};
  std::string bytes(available, '\x55');
  std::stringbuf buffer(bytes);
  IStream in(&buffer);
  unsigned char target[16];
  std::memset(target, 0xAA, sizeof target);
  switch (kind) {
    case 0: read_bool(in, *reinterpret_cast<bool*>(target)); break;
    case 1: in >> *reinterpret_cast<uint8_t*>(target); break;
    case 2: in.read_int16(*reinterpret_cast<int16_t*>(target)); break;
    case 3: read_int32(in, *reinterpret_cast<int32_t*>(target)); break;
    case 4: read_int32(in, *reinterpret_cast<float*>(target)); break;
    case 5: in.read_pod8(target); break;
    default: in.read_pod16(target); break;
  }
  bool untouched = true;
  for (size_t i = 0; i < widths[kind]; ++i) untouched = untouched && target[i] == 0xAA;
  return {in.state(), untouched};
}

}  // namespace

TEST(StreamEdges, AValueCutShortByOneByteFailsAndLeavesTheTargetAlone) {
  const char* names[] = {"bool", "byte", "int16", "int32", "float", "pod8", "pod16"};
  const size_t widths[] = {1, 1, 2, 4, 4, 8, 16};
  for (int kind = 0; kind < 7; ++kind) {
    const size_t w = widths[kind];
    ValueRead cut = ReadValue(kind, w - 1);
    EXPECT_EQ(cut.state, kShort) << names[kind];
    EXPECT_TRUE(cut.untouched) << names[kind];
    ValueRead exact = ReadValue(kind, w);
    EXPECT_EQ(exact.state, 0u) << names[kind];
    EXPECT_FALSE(exact.untouched) << names[kind];
    ValueRead more = ReadValue(kind, w + 1);
    EXPECT_EQ(more.state, 0u) << names[kind];
  }
}
