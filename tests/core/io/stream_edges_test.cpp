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

#include "core/io/Factory.h"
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

TEST(StreamEdges, PartialReadsOfNothingOneShortAndAtTheEnd) {
  std::stringbuf buffer(std::string("xyz"));
  IStream in(&buffer);
  char out[4] = {};
  EXPECT_EQ(in.read_partial(out, 0), 0);  // nothing asked: nothing is short
  EXPECT_EQ(in.state(), 0u);
  EXPECT_EQ(in.read_partial(out, 2), 2);
  EXPECT_EQ(in.state(), 0u);
  EXPECT_EQ(in.read_partial(out, 2), 1);  // one byte short of the request: eofbit only
  EXPECT_EQ(in.state(), static_cast<unsigned>(eofbit));
  EXPECT_EQ(out[0], 'z');
  EXPECT_EQ(in.read_partial(out, 0), 0);
  EXPECT_EQ(in.state(), static_cast<unsigned>(eofbit));

  std::stringbuf empty;
  IStream at_end(&empty);
  EXPECT_EQ(at_end.read_partial(out, 0), 0);
  EXPECT_EQ(at_end.state(), 0u);
  EXPECT_EQ(at_end.read_partial(out, 1), 0);  // nothing at all: failbit too
  EXPECT_EQ(at_end.state(), kShort);
}

TEST(StreamEdges, WideStringsOnAStreamThatCannotSeek) {
  struct Case {
    std::string bytes;
    unsigned state;
    std::wstring value;
  } cases[] = {
      {Bytes().word(3).text(std::string("a\0b\0c\0", 6)).data, 0u, L"abc"},
      {Bytes().word(3).text(std::string("a\0b\0c", 5)).data, kShort, L""},  // one byte short
      {Bytes().word(3).text(std::string("a\0b\0", 4)).data, kShort, L""},   // one unit short
      {Bytes().word(3).data, kShort, L""},
      {Bytes().word(0x7FFFFFFF).text(std::string("a\0", 2)).data, kShort, L""},
  };
  for (const Case& c : cases) {
    UnseekableBuf pipe(c.bytes);
    IStream in(&pipe);
    ASSERT_EQ(in.bytes_left(), -1);
    std::wstring value = L"old";
    in.read_wstring(value);
    EXPECT_EQ(in.state(), c.state) << c.bytes.size();
    EXPECT_EQ(value, c.value) << c.bytes.size();
  }
}

TEST(StreamEdges, EmptyElementsThatExactlyFillTheRest) {
  // Every element takes at least its 4-byte count: three empty strings fill 12 bytes exactly.
  struct Case {
    std::string bytes;
    unsigned state;
    size_t elements;
  } cases[] = {
      {Bytes().word(3).word(0).word(0).word(0).data, 0u, 3},
      {Bytes().word(0xFFFFFFFE).word(3).word(0).word(0).word(0).data, 0u, 3},  // after the escape
      {Bytes().word(4).word(0).word(0).word(0).data, kShort, 0},                // one element too many
      {Bytes().word(2).word(0).word(0).word(0).data, 0u, 2},                    // one word left over
  };
  for (const Case& c : cases) {
    {
      std::stringbuf buffer(c.bytes);
      IStream in(&buffer);
      std::vector<std::string> v = {"old"};
      read_string_vector(in, v);
      EXPECT_EQ(in.state(), c.state);
      EXPECT_EQ(v, std::vector<std::string>(c.elements));
    }
    {
      std::stringbuf buffer(c.bytes);
      IStream in(&buffer);
      std::list<std::string> l = {"old"};
      read_string_list(in, l);
      EXPECT_EQ(in.state(), c.state);
      EXPECT_EQ(l, std::list<std::string>(c.elements));
    }
  }
  // A set has no escape; three empty strings are one element.
  std::stringbuf buffer(Bytes().word(3).word(0).word(0).word(0).data);
  IStream in(&buffer);
  std::set<std::string> s;
  read_string_set(in, s);
  EXPECT_EQ(in.state(), 0u);
  EXPECT_EQ(s, std::set<std::string>{""});
}

TEST(StreamEdges, ATruncatedStringContainerKeepsWhatWasRead) {
  // Count 4, "a", "b", then a string of 5 bytes of which only 2 are there. The 16 bytes after
  // the count pass the count check (4 x 4), so the elements are read until the third fails.
  const std::string bytes = Bytes().word(4).str("a").str("b").word(5).text("xy").data;
  {
    std::stringbuf buffer(bytes);
    IStream in(&buffer);
    std::vector<std::string> v;
    read_string_vector(in, v);
    EXPECT_EQ(in.state(), kShort);
    EXPECT_EQ(v, (std::vector<std::string>{"a", "b", ""}));  // the failed element stays, emptied
  }
  {
    std::stringbuf buffer(bytes);
    IStream in(&buffer);
    std::list<std::string> l;
    read_string_list(in, l);
    EXPECT_EQ(in.state(), kShort);
    EXPECT_EQ(l, (std::list<std::string>{"a", "b", ""}));
  }
  {
    std::stringbuf buffer(bytes);
    IStream in(&buffer);
    std::set<std::string> s;
    read_string_set(in, s);
    EXPECT_EQ(in.state(), kShort);
    EXPECT_EQ(s, (std::set<std::string>{"a", "b"}));  // stops at the element that failed
  }
  {
    UnseekableBuf pipe(bytes);
    IStream in(&pipe);
    std::list<std::string> l;
    read_string_list(in, l);
    EXPECT_EQ(in.state(), kShort);
    EXPECT_EQ(l.size(), 3u);
    EXPECT_EQ(l.front(), "a");
  }
}

TEST(StreamEdges, AStreamOpenedAwayFromOffsetZero) {
  // The header is measured from where the stream begins, not from the buffer's start.
  std::stringbuf written;
  written.sputn("junk!", 5);
  OStream out(&written);
  out.open_stream();
  EXPECT_EQ(out.header_size(), 21);
  EXPECT_EQ(out.flags() & length_prefix, static_cast<unsigned>(length_prefix));
  write_int32(out, int32_t(7));
  EXPECT_EQ(written.str(), "junk!" + Bytes().header(2).word(7).data);

  std::stringbuf buffer(written.str());
  buffer.pubseekpos(5, std::ios_base::in);
  IStream in(&buffer);
  in.open_stream();
  EXPECT_EQ(in.header_size(), 21);
  EXPECT_EQ(in.tellg(), 26);
  int32_t value = 0;
  read_int32(in, value);
  EXPECT_EQ(value, 7);

  // A legacy stream there goes back to its own first byte, not to the buffer's.
  std::stringbuf legacy("junk!" + Bytes().word(7).word(8).data);
  legacy.pubseekpos(5, std::ios_base::in);
  IStream old(&legacy);
  old.open_stream();
  EXPECT_EQ(old.tellg(), 5);
  read_int32(old, value);
  EXPECT_EQ(value, 7);
  EXPECT_EQ(old.state(), 0u);
}

namespace {

struct Link : Object {
  static int alive;
  RefsPtr<Link> next;
  Link() { ++alive; }
  ~Link() override { --alive; }
  void write(OStream& out) const override { write_refs_ptr(out, next); }
  void read(IStream& in) override { read_refs_ptr(in, next); }
};
int Link::alive = 0;
Factory<Link> link_factory("class zorel::test::Link");

// A chain of `length` links, each holding the next, the last holding none.
RefsPtr<Link> Chain(int length) {
  RefsPtr<Link> head;
  for (int i = 0; i < length; ++i) {
    RefsPtr<Link> link(new Link);
    link->next = head;
    head = link;
  }
  return head;
}

int Length(const RefsPtr<Link>& head) {
  int n = 0;
  for (const Link* l = head.get(); l; l = l->next.get()) ++n;
  return n;
}

}  // namespace

TEST(StreamEdges, ObjectsNestedToTheLimitAndOnePast) {
  ASSERT_EQ(IStream::max_depth, 1024);
  struct Case {
    int depth;
    bool reads;
  } cases[] = {{1023, true}, {1024, true}, {1025, false}};
  for (const Case& c : cases) {
    const int before = Link::alive;
    {
      std::stringbuf buffer;
      {
        OStream out(&buffer);
        out.open_stream();
        write_refs_ptr(out, Chain(c.depth));
        ASSERT_EQ(out.state(), 0u);
      }
      IStream in(&buffer);
      in.open_stream();
      RefsPtr<Link> read;
      read_refs_ptr(in, read);
      EXPECT_EQ(!in.failed(), c.reads) << c.depth;
      if (c.reads) {
        EXPECT_EQ(Length(read), c.depth);
      }
    }
    EXPECT_EQ(Link::alive, before) << c.depth;
  }
}

namespace {

// A buffer that counts the questions about its position, each a system call on a file.
struct CountingBuf : std::stringbuf {
  using std::stringbuf::stringbuf;
  int seeks = 0;
  pos_type seekoff(off_type off, std::ios_base::seekdir dir, std::ios_base::openmode which) override {
    ++seeks;
    return std::stringbuf::seekoff(off, dir, which);
  }
  pos_type seekpos(pos_type pos, std::ios_base::openmode which) override {
    ++seeks;
    return std::stringbuf::seekpos(pos, which);
  }
};

}  // namespace

TEST(StreamEdges, ThePositionIsKeptAsTheStreamReadsNotAskedOfTheBufferEachTime) {
  // A thousand strings, each checked against the bytes left: the buffer is asked where it
  // stands and where it ends once, however many values follow.
  Bytes bytes;
  bytes.text("xy");  // the stream begins two bytes into its buffer
  for (int i = 0; i < 1000; ++i) bytes.str("value " + std::to_string(i));
  CountingBuf buffer(bytes.data);
  buffer.pubseekoff(2, std::ios_base::beg, std::ios_base::in);
  buffer.seeks = 0;
  IStream in(&buffer);
  for (int i = 0; i < 1000; ++i) {
    std::string value;
    in.read_string(value);
    ASSERT_EQ(value, "value " + std::to_string(i));
  }
  EXPECT_TRUE(in.good());
  EXPECT_LE(buffer.seeks, 3);
  EXPECT_EQ(in.bytes_left(), 0);
  EXPECT_EQ(in.tellg(), static_cast<int64_t>(bytes.data.size()));

  // Bytes given back and a seek move the kept position with the buffer's.
  CountingBuf again(Bytes().word(7).word(8).word(9).data);
  IStream back(&again);
  int32_t v = 0;
  read_int32(back, v);
  read_int32(back, v);
  EXPECT_EQ(back.tellg(), 8);
  const unsigned char eight[4] = {8, 0, 0, 0};
  back.give_back(eight, 4);
  EXPECT_EQ(back.tellg(), 4);
  EXPECT_EQ(back.bytes_left(), 8);
  read_int32(back, v);
  EXPECT_EQ(v, 8);
  EXPECT_EQ(back.seekg(0), 0);
  EXPECT_EQ(back.bytes_left(), 12);
  read_int32(back, v);
  EXPECT_EQ(v, 7);
  EXPECT_EQ(back.tellg(), static_cast<int64_t>(again.pubseekoff(0, std::ios_base::cur, std::ios_base::in)));
}
