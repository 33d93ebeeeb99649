/*
 * Pins down the binary format and the error behaviour of IStream and OStream over in-memory
 * buffers. The format tests compare written output with bytes assembled by Bytes, or feed such
 * bytes to a reader and check values, position and state bits. Values carry no type tags, so reads
 * must follow the order and types of the writes. Two custom buffers take away seeking or putback,
 * which sends the streams down their fallback paths.
 */
#include <gtest/gtest.h>

#include <list>
#include <memory>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "core/io/IStream.h"
#include "core/io/OStream.h"
#include "core/support/StreamBytes.h"
#include "core/support/CoreTestEnv.h"

namespace stream_values_test {

using namespace zorel::io;
using streamtest::Bytes;

namespace {

// A buffer that cannot tell its position, as a pipe would be.
struct UnseekableBuf : std::stringbuf {
  // Returning -1 is how a streambuf reports a failed seek, so a stream on top cannot learn its
  // position or the distance to the end. The bytes still sit in the string buffer, so str() and
  // putback keep working.
  pos_type seekoff(off_type, std::ios_base::seekdir, std::ios_base::openmode) override { return pos_type(-1); }
  pos_type seekpos(pos_type, std::ios_base::openmode) override { return pos_type(-1); }
};

}  // namespace

// The header depends on whether the buffer can report a position: flags 2 when it can, 0 when it
// cannot. In the second case length_prefix must also be clear in the stream's own flags, so header
// and stream agree.
TEST(StreamHeader, WrittenWithFlagsTwoOrZero) {
  std::stringbuf seekable;
  OStream out(&seekable);
  out.open_stream();
  EXPECT_EQ(seekable.str(), Bytes().header(2).data);
  EXPECT_EQ(out.header_size(), 21);

  UnseekableBuf pipe;
  OStream piped(&pipe);
  piped.open_stream();
  EXPECT_EQ(pipe.str(), Bytes().header(0).data);
  EXPECT_EQ(piped.flags() & length_prefix, 0u);
}

// The word 7 after each header is there to be left unread: position 21 shows that exactly the
// header was consumed. For legacy input the probe has to be undone, so the position is back at 0
// and the registry is a Registry1.
TEST(StreamHeader, ReadAndLegacyDetection) {
  struct Case {
    std::string bytes;
    unsigned flags;
    bool legacy;
    unsigned state;
  } cases[] = {
      {Bytes().header(2).word(7).data, 2, false, 0},
      {Bytes().header(3).word(7).data, 2, false, 0},           // the reserved bit is dropped
      {Bytes().header(0x102).word(7).data, 0x102, false, 0},   // other bits are kept
      {Bytes().header(0).word(7).data, 0, false, 0},
      {Bytes().word(7).word(8).data, 0, true, 0},               // no signature: legacy
      {std::string("zo"), 0, true, 0},                          // shorter than four bytes
      {std::string("zorel::io::Str"), 0, true, 0},              // breaks off inside the signature
  };
  for (const Case& c : cases) {
    std::stringbuf buffer(c.bytes);
    IStream in(&buffer);
    in.open_stream();
    EXPECT_EQ(in.flags(), c.flags) << c.bytes;
    // Even "zo", which ends during the probe, leaves state 0, because running out of data while
    // looking for a signature only means legacy input here.
    EXPECT_EQ(in.state(), c.state) << c.bytes;
    EXPECT_EQ(in.tellg(), c.legacy ? 0 : 21) << c.bytes;
    EXPECT_EQ(dynamic_cast<Registry1*>(&in.registry()) != nullptr, c.legacy) << c.bytes;
  }
}

// The same truncated signature opens quietly as legacy when the mask is zero. With eofbit in the
// mask, reaching the end during the probe becomes a Failure.
TEST(StreamHeader, ABrokenSignatureThrowsOnlyUnderItsMask) {
  std::stringbuf buffer(Bytes().text("zorel::io::Str").data);
  IStream in(&buffer);
  in.set_state_and_mask(0, eofbit);
  EXPECT_THROW(in.open_stream(), Failure);
}

TEST(StreamValues, GoldenEncodings) {
  std::stringbuf buffer;
  OStream out(&buffer);
  write_int32(out, int32_t(-2));
  // A float is stored as its bit pattern, not converted: 1.0f becomes the word 0x3F800000.
  write_int32(out, 1.0f);
  write_bool(out, true);
  write_bool(out, false);
  // Low byte first, so 0x1234 comes out as 34 12. The 64-bit value below follows the same rule,
  // with its low word 0x05060708 ahead of 0x01020304.
  out.write_int16(0x1234);
  write_int64(out, int64_t(0x0102030405060708));
  write_string(out, "");
  write_string(out, "hi");
  out.write_wstring(L"ab");
  // The count is in 16-bit units, not characters. U+041F takes one unit and U+1F600 takes the
  // surrogate pair D83D DE00, so two characters are written with a count of 3 and six bytes of
  // text.
  out.write_wstring(L"\x041f\x1F600");
  write_string_vector(out, {"a", "bc"});
  // A std::set iterates in sorted order, so "y" is written before "z" whatever the order given
  // here.
  write_string_set(out, {"z", "y"});
  std::string expected = Bytes()
                             .word(0xFFFFFFFE)
                             .word(0x3F800000)
                             .byte(1)
                             .byte(0)
                             .byte(0x34)
                             .byte(0x12)
                             .word(0x05060708)
                             .word(0x01020304)
                             .word(0)
                             .str("hi")
                             .word(2)
                             .text(std::string("a\0b\0", 4))
                             .word(3)
                             .text(std::string("\x1f\x04\x3d\xd8\x00\xde", 6))
                             .word(2)
                             .str("a")
                             .str("bc")
                             .word(2)
                             .str("y")
                             .str("z")
                             .data;
  EXPECT_EQ(buffer.str(), expected);

  IStream in(&buffer);
  int32_t i = 0;
  float f = 0;
  // The variables start with values that differ from the expected ones, so a read that leaves its
  // target untouched is noticed. In the same way, empty starts as "x" and must be cleared by a
  // zero count.
  bool t = false, u = true;
  int16_t s = 0;
  int64_t l = 0;
  std::string empty = "x", hi;
  std::wstring ab, wide;
  std::vector<std::string> v;
  std::set<std::string> set;
  read_int32(in, i);
  read_int32(in, f);
  read_bool(in, t);
  read_bool(in, u);
  in.read_int16(s);
  in.read_pod8(&l);
  in.read_string(empty);
  in.read_string(hi);
  in.read_wstring(ab);
  in.read_wstring(wide);
  read_string_vector(in, v);
  read_string_set(in, set);
  EXPECT_EQ(in.state(), 0u);
  EXPECT_EQ(i, -2);
  EXPECT_EQ(f, 1.0f);
  EXPECT_TRUE(t);
  EXPECT_FALSE(u);
  EXPECT_EQ(s, 0x1234);
  EXPECT_EQ(l, 0x0102030405060708);
  EXPECT_EQ(empty, "");
  EXPECT_EQ(hi, "hi");
  EXPECT_EQ(ab, L"ab");
  EXPECT_EQ(wide, L"\x041f\x1F600");
  EXPECT_EQ(v, (std::vector<std::string>{"a", "bc"}));
  EXPECT_EQ(set, (std::set<std::string>{"y", "z"}));
}

// For vectors and lists a count of -2 is an escape: the real count, here 3, is in the next word.
// Strings treat -1 as empty without setting any state bit.
TEST(StreamValues, CountEscapesAndEmptyCounts) {
  std::string bytes = Bytes().word(0xFFFFFFFE).word(3).str("a").str("b").str("c").data;
  {
    std::stringbuf buffer(bytes);
    IStream in(&buffer);
    std::vector<std::string> v;
    read_string_vector(in, v);
    EXPECT_EQ(v, (std::vector<std::string>{"a", "b", "c"}));
  }
  {
    std::stringbuf buffer(bytes);
    IStream in(&buffer);
    std::list<std::string> l;
    read_string_list(in, l);
    EXPECT_EQ(l.size(), 3u);
  }
  {
    std::stringbuf buffer(bytes);
    IStream in(&buffer);
    std::set<std::string> s = {"old"};
    read_string_set(in, s);
    EXPECT_TRUE(s.empty()) << "-2 is a count like any other for a set";
    // Reading 3 here proves that the set consumed only the -2 word and left the rest of the data
    // in place.
    int32_t next = 0;
    read_int32(in, next);
    EXPECT_EQ(next, 3);
  }
  std::stringbuf minus_one(Bytes().word(0xFFFFFFFF).data);
  IStream in(&minus_one);
  std::string s = "old";
  in.read_string(s);
  EXPECT_EQ(s, "");
  EXPECT_EQ(in.state(), 0u);
}

// When the end is visible, a count is checked against the bytes left before anything is stored. A
// count of 5 with three bytes behind it therefore yields an empty string, not "abc". For wide
// strings, 0x40000000 units of two bytes make 0x80000000 bytes, which no longer fits a signed
// 32-bit size.
TEST(StreamValues, CountsBeyondTheDataFailWithoutAllocating) {
  struct Case {
    std::string bytes;
    int kind;  // 0 string, 1 wide string, 2 vector
  } cases[] = {
      {Bytes().word(0x7FFFFFFF).text("abc").data, 0},
      {Bytes().word(0x40000000).text("abcd").data, 1},
      {Bytes().word(0x7FFFFFF0).str("a").data, 2},
      {Bytes().word(5).text("abc").data, 0},
  };
  for (const Case& c : cases) {
    std::stringbuf buffer(c.bytes);
    IStream in(&buffer);
    std::string s;
    std::wstring w;
    std::vector<std::string> v;
    if (c.kind == 0) in.read_string(s);
    if (c.kind == 1) in.read_wstring(w);
    if (c.kind == 2) read_string_vector(in, v);
    EXPECT_EQ(in.state(), eofbit | failbit);
    EXPECT_TRUE(s.empty() && w.empty() && v.empty());
    // The small capacity shows that the claimed count was not used to reserve memory.
    EXPECT_LT(v.capacity(), 16u);
  }
  // Without a visible end the string is read in pieces: a huge count costs only the data.
  UnseekableBuf pipe;
  pipe.str(Bytes().word(0x7FFFFFFF).text("abc").data);
  IStream in(&pipe);
  std::string s;
  // Unlike in the seekable case, the bytes that did arrive are kept: the shortage is only
  // discovered after "abc" has been read.
  in.read_string(s);
  EXPECT_EQ(in.state(), eofbit | failbit);
  EXPECT_EQ(s, "abc");
}

// Two bytes are present where four are needed, so both eofbit and failbit are set. With a zero
// mask nothing throws, later reads leave the state as it is, and tellg answers -1 on the failed
// stream.
TEST(StreamState, ReadingPastTheEndWithMaskZero) {
  std::stringbuf buffer(Bytes().byte(1).byte(2).data);
  IStream in(&buffer);
  int32_t value = 77;
  read_int32(in, value);
  EXPECT_EQ(in.state(), eofbit | failbit);
  read_int32(in, value);
  EXPECT_EQ(in.state(), eofbit | failbit);
  EXPECT_EQ(in.tellg(), -1);
  std::string s = "kept?";
  in.read_string(s);
  EXPECT_EQ(s, "") << "strings are emptied before their count is read";
}

// Once failbit is set, writes are dropped without adding further bits, so the state afterwards is
// still exactly failbit.
TEST(StreamState, AFailedOutputStreamWritesNothing) {
  std::stringbuf buffer;
  OStream out(&buffer);
  out.set_state(failbit);
  write_int32(out, 5);
  write_string(out, "abc");
  EXPECT_EQ(buffer.str(), "");
  EXPECT_EQ(out.state(), failbit);
}

// skippedbit does not count as a failure for reading or writing. It can still be put in the mask,
// and then setting it throws like any other masked bit.
TEST(StreamState, SkippedAloneStillReadsAndWrites) {
  std::stringbuf buffer;
  OStream out(&buffer);
  out.set_state(skippedbit);
  write_string(out, "ok");
  EXPECT_EQ(buffer.str(), Bytes().str("ok").data);
  IStream in(&buffer);
  in.set_state(skippedbit);
  std::string s;
  in.read_string(s);
  EXPECT_EQ(s, "ok");
  IStream masked(&buffer);
  masked.set_state_and_mask(0, skippedbit);
  EXPECT_THROW(masked.set_state(skippedbit), Failure);
}

// A null buffer is accepted by the constructor, which records it as badbit. The first read or
// write then adds failbit.
TEST(StreamState, NoBufferIsBad) {
  IStream in(nullptr);
  EXPECT_EQ(in.state(), badbit);
  int32_t v = 0;
  read_int32(in, v);
  EXPECT_EQ(in.state(), badbit | failbit);
  OStream out(nullptr);
  out.write("x", 1);
  EXPECT_EQ(out.state() & (badbit | failbit), badbit | failbit);
}

TEST(StreamFailure, MessageNamesTheBufferClass) {
  std::stringbuf buffer;
  IStream in(&buffer);
  in.set_state_and_mask(0, failbit);
  try {
    int32_t v;
    read_int32(in, v);
    FAIL();
  } catch (const Failure& f) {
    std::string text = f.what();
    // rfind with start position 0 can only match at the very beginning, so this checks the prefix
    // of the message.
    EXPECT_EQ(text.rfind("i/o error ('", 0), 0u) << text;
    // std::stringbuf is an alias for basic_stringbuf<char>, so that is the name to look for in the
    // class name.
    EXPECT_NE(text.find("basic_stringbuf"), std::string::npos) << text;
  }
}

namespace {

// Hands out one byte per underflow and keeps no byte behind the read position, so that a
// putback can only be served by seeking (when seeking is allowed).
class TrickleBuf : public std::streambuf {
 public:
  TrickleBuf(std::string data, bool seekable) : data_(std::move(data)), seekable_(seekable) {}

 protected:
  int_type underflow() override {
    if (at_ >= data_.size()) return traits_type::eof();
    current_ = data_[at_];
    setg(&current_, &current_, &current_ + 1);
    return traits_type::to_int_type(current_);
  }
  // Advances at_ past the byte and then empties the get area. With nothing behind the read
  // position, a putback ends in the default pbackfail, which refuses it.
  int_type uflow() override {
    int_type c = underflow();
    if (c != traits_type::eof()) ++at_;
    setg(nullptr, nullptr, nullptr);
    return c;
  }
  // Accepts targets from 0 up to and including the size, and answers -1 outside that range. After
  // four bytes are read, offset -4 from the current position gives 4 - 4 = 0. The get area is
  // dropped so the next read fetches from the new at_.
  pos_type seekoff(off_type off, std::ios_base::seekdir dir, std::ios_base::openmode) override {
    if (!seekable_) return pos_type(-1);
    off_type base = dir == std::ios_base::beg ? 0 : dir == std::ios_base::cur ? static_cast<off_type>(at_) : static_cast<off_type>(data_.size());
    off_type target = base + off;
    if (target < 0 || target > static_cast<off_type>(data_.size())) return pos_type(-1);
    at_ = static_cast<size_t>(target);
    setg(nullptr, nullptr, nullptr);
    return pos_type(target);
  }
  pos_type seekpos(pos_type pos, std::ios_base::openmode which) override { return seekoff(pos, std::ios_base::beg, which); }

 private:
  std::string data_;
  bool seekable_;
  size_t at_ = 0;
  char current_ = 0;
};

}  // namespace

// Each buffer offers a different way back: two can take bytes into memory, the third can only
// seek. Reading 5 again and then 0x01020304 shows that exactly four bytes were returned, no more
// and no fewer.
TEST(StreamGiveBack, TheNextReadReturnsTheBytesAgain) {
  std::string bytes = Bytes().word(5).word(0x01020304).data;
  struct Case {
    const char* what;
    std::unique_ptr<std::streambuf> buffer;
  };
  // The cases own the buffers; IStream is given only a raw pointer, so the vector has to outlive
  // each stream.
  std::vector<Case> cases;
  cases.push_back({"string buffer", std::make_unique<std::stringbuf>(bytes)});
  auto pipe = std::make_unique<UnseekableBuf>();
  pipe->str(bytes);
  cases.push_back({"unseekable buffer with its bytes in memory", std::move(pipe)});
  cases.push_back({"seek-only buffer", std::make_unique<TrickleBuf>(bytes, true)});
  for (Case& c : cases) {
    SCOPED_TRACE(c.what);
    IStream in(c.buffer.get());
    uint32_t word = 0;
    read_int32(in, word);
    ASSERT_EQ(word, 5u);
    // The word 5 in stream order, low byte first. give_back receives the same bytes that were just
    // read.
    unsigned char raw[4] = {5, 0, 0, 0};
    in.give_back(raw, 4);
    ASSERT_TRUE(in.good());
    uint32_t again = 0, next = 0;
    read_int32(in, again);
    read_int32(in, next);
    EXPECT_EQ(again, 5u);
    EXPECT_EQ(next, 0x01020304u);
    EXPECT_TRUE(in.good());
  }
}

// With neither putback nor seeking possible, give_back cannot keep its promise and must fail the
// stream.
TEST(StreamGiveBack, ABufferThatCanTakeNothingBackFailsTheStream) {
  TrickleBuf buffer(Bytes().word(7).data, false);
  IStream in(&buffer);
  uint16_t half = 0;
  in.read_uint16(half);
  EXPECT_EQ(half, 7u);
  unsigned char raw[2] = {7, 0};
  in.give_back(raw, 2);
  EXPECT_TRUE(in.failed());
  // The 16-bit read succeeds, since four bytes are available, so the exception can only come from
  // give_back setting the masked failbit.
  EXPECT_THROW(
      {
        TrickleBuf again(Bytes().word(7).data, false);
        IStream masked(&again);
        masked.set_state_and_mask(0, failbit);
        masked.read_uint16(half);
        masked.give_back(raw, 2);
      },
      Failure);
}

}  // namespace stream_values_test
