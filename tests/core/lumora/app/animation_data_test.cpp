/*
 * Builds small animation files byte by byte, loads them through AnimationOptimizedData and checks
 * the frames, the frame size and the refusal of damaged input. The helpers stack up: i32 makes the
 * numbers, record and header use it, and two_frames joins them into the sample that the loading,
 * truncation and saving tests share. Saving is compared with that same sample, so reader and
 * writer are held to one layout. The last test needs no file: it checks the frames that
 * AnimationRegularData computes from a grid.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "core/lumora/skins/AnimationData.h"
#include "core/support/CoreTestEnv.h"

using zorel::lumora::AnimationData;
using zorel::lumora::AnimationOptimizedData;
using zorel::lumora::AnimationRegularData;

namespace {

std::string i32(int32_t v) {
  // The unsigned copy makes the shifts plain bit moves for negative values too. The lowest byte
  // goes first, so -2 becomes FE FF FF FF.
  uint32_t u = static_cast<uint32_t>(v);
  return std::string{char(u & 0xFF), char((u >> 8) & 0xFF), char((u >> 16) & 0xFF), char((u >> 24) & 0xFF)};
}

// Stream header: the 17-byte signature and the flags word 2.
std::string header() { return std::string("zorel::io::Stream") + i32(2); }

// A record takes 25 bytes: one zero byte, then six 32-bit numbers. The first four are edges, not a
// size, so 32, 0, 60, 40 is a frame 28 wide and 40 high.
std::string record(int l, int t, int r, int b, int x, int y) {
  return std::string(1, '\0') + i32(l) + i32(t) + i32(r) + i32(b) + i32(x) + i32(y);
}

// The example of two frames in a 40 x 56 box.
std::string two_frames(char reserved = 0) {
  // The whole sample is 84 bytes: 21 of header, 1 reserved, 4 of count, 2 x 25 of records and 8 of
  // frame size. The cuts in the failure test rely on these lengths.
  return header() + std::string(1, reserved) + i32(2) + record(0, 0, 32, 48, 3, 4) + record(32, 0, 60, 40, 5, 8) +
         i32(40) + i32(56);
}

struct Loaded {
  bool ok;
  AnimationOptimizedData data;
};

// The result goes into the caller's object, and ok has no value until this has run.
void load_bytes(const std::string& bytes, Loaded& out) {
  coretest::TempFolder folder;
  const std::string path = folder / "x_anim.dat";
  coretest::write_file(path, bytes);
  out.ok = out.data.load(path);
}

void expect_frame(const AnimationData::Frame& f, int l, int t, int r, int b, int x, int y) {
  EXPECT_EQ(f.rect.left(), l);
  EXPECT_EQ(f.rect.top(), t);
  EXPECT_EQ(f.rect.right(), r);
  EXPECT_EQ(f.rect.bottom(), b);
  EXPECT_EQ(f.offset.x(), x);
  EXPECT_EQ(f.offset.y(), y);
}

}  // namespace

TEST(AnimationData, ReadsTheTwoFrameExample) {
  // The reserved byte after the header must not affect the result, so a zero and a non-zero value
  // are both tried.
  for (char reserved : {'\0', '\x7f'}) {
    Loaded loaded;
    load_bytes(two_frames(reserved) + "trailing bytes change nothing", loaded);
    ASSERT_TRUE(loaded.ok);
    EXPECT_EQ(loaded.data.frame_count(), 2);
    expect_frame(loaded.data.frame(0), 0, 0, 32, 48, 3, 4);
    expect_frame(loaded.data.frame(1), 32, 0, 60, 40, 5, 8);
    // An index one past the last frame yields an all-zero frame.
    expect_frame(loaded.data.frame(2), 0, 0, 0, 0, 0, 0);
    EXPECT_EQ(loaded.data.frame_size().width(), 40);
    EXPECT_EQ(loaded.data.frame_size().height(), 56);
  }
}

TEST(AnimationData, EscapedCountAndEmptyTable) {
  Loaded escaped;
  // A count of -2 is an escape: the real count, here 1, follows in the next four bytes. The zero
  // byte is added as a char because a "\0" literal would append nothing.
  load_bytes(header() + '\0' + i32(-2) + i32(1) + record(1, 2, 3, 4, 5, 6) + i32(7) + i32(8), escaped);
  ASSERT_TRUE(escaped.ok);
  ASSERT_EQ(escaped.data.frame_count(), 1);
  expect_frame(escaped.data.frame(0), 1, 2, 3, 4, 5, 6);

  Loaded empty;
  load_bytes(header() + '\0' + i32(0) + i32(9) + i32(10), empty);
  ASSERT_TRUE(empty.ok);
  EXPECT_EQ(empty.data.frame_count(), 0);
  EXPECT_EQ(empty.data.frame_size().width(), 9);
  EXPECT_EQ(empty.data.frame_size().height(), 10);
}

// The cuts fall at chosen places: dropping 21 bytes removes exactly the header, and dropping 20 of
// 84 leaves 64, which is 13 bytes into the second record (bytes 51 to 75).
TEST(AnimationData, MissingHeaderlessShortOrOversizedFilesFailEmpty) {
  AnimationOptimizedData none;
  EXPECT_FALSE(none.load("/nonexistent/x_anim.dat"));

  const std::string whole = two_frames();
  struct Case {
    const char* what;
    std::string bytes;
  } cases[] = {
      {"headerless", whole.substr(21)},
      {"cut in the second record", whole.substr(0, whole.size() - 20)},
      {"cut in the frame height", whole.substr(0, whole.size() - 1)},
      {"header only", header()},
      {"negative count", header() + '\0' + i32(-5) + i32(1) + i32(1)},
      {"count past the data", header() + '\0' + i32(0x7FFFFFFF) + record(0, 0, 1, 1, 0, 0) + i32(1) + i32(1)},
      {"escaped count left -2", header() + '\0' + i32(-2)},
  };
  for (const Case& c : cases) {
    Loaded loaded;
    load_bytes(c.bytes, loaded);
    EXPECT_FALSE(loaded.ok) << c.what;
    // A failed load must leave no partial result: in the case cut in the second record the first
    // one is complete, yet the count has to be 0.
    EXPECT_EQ(loaded.data.frame_count(), 0) << c.what;
    EXPECT_EQ(loaded.data.frame_size().width(), 0) << c.what;
    EXPECT_EQ(loaded.data.frame_size().height(), 0) << c.what;
  }
}

TEST(AnimationData, CountIsCheckedExactlyAtTheBytesLeft) {
  // Two records present: a count of 2 fits exactly, 3 is one past it, 1 one short (the
  // rest then reads as the frame size and trailing bytes).
  const std::string body = record(0, 0, 1, 1, 0, 0) + record(1, 1, 2, 2, 0, 0) + i32(4) + i32(4);
  // After the count come 58 bytes, 50 of records and 8 of frame size. Three records would need 75,
  // so that load must fail.
  Loaded exact, past, short_of;
  load_bytes(header() + '\0' + i32(2) + body, exact);
  load_bytes(header() + '\0' + i32(3) + body, past);
  load_bytes(header() + '\0' + i32(1) + body, short_of);
  EXPECT_TRUE(exact.ok);
  EXPECT_EQ(exact.data.frame_count(), 2);
  EXPECT_FALSE(past.ok);
  EXPECT_TRUE(short_of.ok);
  EXPECT_EQ(short_of.data.frame_count(), 1);
}

TEST(AnimationData, SaveWritesTheLayoutByteForByte) {
  AnimationOptimizedData table;
  AnimationData::Frame a, b;
  a.rect = zorel::math::Rectangle2<int>(0, 0, 32, 48);
  a.offset = zorel::math::Point2I(3, 4);
  b.rect = zorel::math::Rectangle2<int>(32, 0, 60, 40);
  b.offset = zorel::math::Point2I(5, 8);
  table.add_frame(a);
  table.add_frame(b);
  table.set_frame_size(40, 56);
  coretest::TempFolder folder;
  ASSERT_TRUE(table.save(folder / "t_anim.dat"));
  // The sample's default reserved byte is zero, so this also fixes what save writes there, and
  // that a count of 2 is written without the escape.
  EXPECT_EQ(coretest::read_file(folder / "t_anim.dat"), two_frames());
  // Saving does not create missing folders; it reports failure.
  EXPECT_FALSE(table.save(folder / "no/such/t_anim.dat"));
}

// The arguments are the image's width and height, then columns and rows, so a cell is 256 / 4 by
// 128 / 2. Frame 7 lies in column 7 / 2 = 3 and row 7 % 2 = 1, which puts its corner at (192, 64).
TEST(AnimationData, RegularGridRunsDownEachColumn) {
  AnimationRegularData grid(256, 128, 4, 2);
  ASSERT_EQ(grid.frame_count(), 8);
  EXPECT_EQ(grid.frame_size().width(), 64);
  EXPECT_EQ(grid.frame_size().height(), 64);
  expect_frame(grid.frame(0), 0, 0, 64, 64, 0, 0);
  expect_frame(grid.frame(1), 0, 64, 64, 128, 0, 0);
  expect_frame(grid.frame(2), 64, 0, 128, 64, 0, 0);
  expect_frame(grid.frame(7), 192, 64, 256, 128, 0, 0);
  expect_frame(grid.frame(8), 0, 0, 0, 0, 0, 0);
  // Zero columns must give an empty table rather than a division by zero.
  AnimationRegularData none(256, 128, 0, 2);
  EXPECT_EQ(none.frame_count(), 0);
}
