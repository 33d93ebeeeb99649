/*
 * Checks the stream buffer that sits between standard streams and a file: reading, writing,
 * changing from one to the other, putting characters back, seeking, and what happens after a short
 * write. Two tests use FileBuf on real files; the others put MemoryBuf over a MemoryFile, whose
 * data and position show exactly what has reached the file. Written characters wait in the buffer
 * until it is full, synced or closed. The file is opened before the buffer is used, and declared
 * before it so that it outlives it.
 */
#include <gtest/gtest.h>

#include <istream>
#include <ostream>
#include <string>

#include "core/File.h"
#include "core/FileBuf.h"
#include "core/support/CoreTestEnv.h"

using namespace zorel;

namespace {

// A file in memory whose writes can be cut short.
class MemoryFile : public AbstractFile {
 public:
  std::string data;
  int64_t position = 0;
  int64_t write_limit = -1;  // bytes the next writes may still take; -1 for no limit

  int64_t size() override { return static_cast<int64_t>(data.size()); }
  bool flush() override { return true; }
  int64_t read(void* out, int64_t n) override {
    // A seek may have put the position past the end; left is then negative and the read gives 0.
    int64_t left = size() - position;
    int64_t got = n < left ? n : left;
    if (got <= 0) return 0;
    data.copy(static_cast<char*>(out), static_cast<size_t>(got), static_cast<size_t>(position));
    position += got;
    return got;
  }
  int64_t write(const void* in, int64_t n) override {
    // The limit is a running total: with 2 left, a write of 4 stores two bytes and returns 2, and
    // the next write stores none. Any negative limit skips both steps.
    if (write_limit >= 0 && n > write_limit) n = write_limit;
    if (write_limit >= 0) write_limit -= n;
    // Growing the string first keeps the replace below in range; a gap left by a seek past the end
    // is filled with zero bytes.
    if (position + n > size()) data.resize(static_cast<size_t>(position + n));
    data.replace(static_cast<size_t>(position), static_cast<size_t>(n), static_cast<const char*>(in), static_cast<size_t>(n));
    position += n;
    return n;
  }
  int64_t seek(int64_t offset, int origin) override {
    // Any origin other than 0 or 1 counts from the end. A negative target returns -1 and leaves
    // the position alone, but one past the end is accepted.
    int64_t base = origin == 0 ? 0 : origin == 1 ? position : size();
    if (base + offset < 0) return -1;
    return position = base + offset;
  }
  const ErrorInfo* error_info() const override { return nullptr; }

 protected:
  // Ignores the name and leaves data as it is, so a test can fill the file before opening it.
  bool do_open(const char*, int) override { return true; }
  bool do_close() override { return true; }
};

struct MemoryBuf : io::BasicFileBuf {
  explicit MemoryBuf(MemoryFile* file) : io::BasicFileBuf(file) {}
  using io::BasicFileBuf::pubseekoff;
};

}  // namespace

TEST(FileBuf, ReadsThroughAStreamInTextMode) {
  coretest::TempFolder folder;
  coretest::write_file(folder / "t.ini", "[a]\r\nerror=5\r\n");
  io::FileBuf buffer;
  ASSERT_EQ(buffer.open((folder / "t.ini").c_str(), open_mode::in), &buffer);
  EXPECT_TRUE(buffer.is_open());
  std::istream in(&buffer);
  std::string line1, line2;
  std::getline(in, line1);
  // Four characters were taken, but "[a]" with CR LF is five bytes in the file, and the position
  // is counted in file bytes.
  EXPECT_EQ(buffer.pubseekoff(0, std::ios_base::cur), 5) << "the logical position counts CR LF";
  std::getline(in, line2);
  EXPECT_EQ(line1, "[a]");
  EXPECT_EQ(line2, "error=5");
  EXPECT_EQ(buffer.close(), &buffer);
  EXPECT_EQ(buffer.close(), nullptr) << "closing a closed buffer fails";
}

TEST(FileBuf, WritesGoOutOnCloseAndOpenFailsReturnNull) {
  coretest::TempFolder folder;
  {
    // The inner block ends the buffer's life without a close() call, so its destructor has to
    // write out the waiting characters before the file is read back.
    io::FileBuf buffer;
    ASSERT_NE(buffer.open((folder / "o.bin").c_str(), open_mode::out | open_mode::trunc | open_mode::binary), nullptr);
    std::ostream out(&buffer);
    out << "hello " << 42;
  }
  EXPECT_EQ(coretest::read_file(folder / "o.bin"), "hello 42");
  io::FileBuf missing;
  EXPECT_EQ(missing.open((folder / "none/x").c_str(), open_mode::in), nullptr);
  EXPECT_NE(missing.error_info(), nullptr);
  EXPECT_TRUE(missing.file_name().empty());
}

TEST(FileBuf, SwitchingBetweenReadingAndWritingNeedsASeek) {
  MemoryFile file;
  file.data = "abcdef";
  ASSERT_TRUE(file.open("mem", open_mode::in | open_mode::out | open_mode::binary));
  MemoryBuf buffer(&file);
  // The first read puts the buffer in reading mode, and sputc is refused until a seek. After the
  // seek to 2 the 'X' replaces 'c', and from then on reading is refused until the next seek.
  EXPECT_EQ(buffer.sgetc(), 'a');
  EXPECT_EQ(buffer.sputc('X'), std::char_traits<char>::eof()) << "still reading";
  EXPECT_EQ(buffer.pubseekoff(2, std::ios_base::beg), 2);
  EXPECT_EQ(buffer.sputc('X'), 'X');
  EXPECT_EQ(buffer.sgetc(), std::char_traits<char>::eof()) << "now writing";
  EXPECT_EQ(buffer.pubsync(), 0);
  EXPECT_EQ(file.data, "abXdef");
  EXPECT_EQ(buffer.pubseekoff(0, std::ios_base::beg), 0);
  EXPECT_EQ(buffer.sbumpc(), 'a');
}

TEST(FileBuf, UpToEightCharactersGoBackBeforeTheBuffer) {
  MemoryFile file;
  file.data = "xyz";
  ASSERT_TRUE(file.open("mem", open_mode::in | open_mode::binary));
  MemoryBuf buffer(&file);
  EXPECT_EQ(buffer.sgetc(), 'x');
  // The characters go in front of the current one, so they come out in reverse: '7' first and '0'
  // last, then "xyz".
  for (int i = 0; i < 8; ++i) EXPECT_EQ(buffer.sputbackc(static_cast<char>('0' + i)), '0' + i) << i;
  EXPECT_EQ(buffer.sputbackc('9'), std::char_traits<char>::eof());
  // Only the eight characters put back are counted; "xyz" waits behind them and is not part of the
  // number.
  EXPECT_EQ(buffer.in_avail(), 8);
  std::string back;
  for (int i = 0; i < 11; ++i) back += static_cast<char>(buffer.sbumpc());
  EXPECT_EQ(back, "76543210xyz");
  EXPECT_EQ(buffer.sbumpc(), std::char_traits<char>::eof());
}

TEST(FileBuf, AShortWriteBlocksTheBufferUntilASeek) {
  MemoryFile file;
  ASSERT_TRUE(file.open("mem", open_mode::out | open_mode::binary));
  MemoryBuf buffer(&file);
  char small[4];
  buffer.pubsetbuf(small, sizeof small);
  file.write_limit = 2;
  // The four-byte buffer takes "abcd"; 'e' forces it out, the file accepts only "ab", and sputn
  // stops at 4. The "cd" never reaches the file, as the final "abz" shows.
  EXPECT_EQ(buffer.sputn("abcdef", 6), 4) << "the fifth character finds the file full";
  EXPECT_TRUE(buffer.in_error_mode());
  EXPECT_EQ(buffer.sputc('z'), std::char_traits<char>::eof());
  // In error mode a sync still returns 0, so its result does not reveal the failure; in_error_mode
  // does.
  EXPECT_EQ(buffer.pubsync(), 0);
  file.write_limit = -1;
  EXPECT_EQ(buffer.pubseekoff(0, std::ios_base::end), 2);
  EXPECT_FALSE(buffer.in_error_mode());
  EXPECT_EQ(buffer.sputc('z'), 'z');
  EXPECT_EQ(buffer.pubsync(), 0);
  EXPECT_EQ(file.data, "abz");
}

TEST(FileBuf, UnbufferedWritesOneCharacterAtATime) {
  MemoryFile file;
  ASSERT_TRUE(file.open("mem", open_mode::out | open_mode::binary));
  MemoryBuf buffer(&file);
  buffer.pubsetbuf(nullptr, 0);
  // Each new character pushes out the one before it: 'b' sends 'a', 'c' sends 'b', and 'c' stays
  // until the sync.
  buffer.sputn("abc", 3);
  EXPECT_EQ(file.data, "ab") << "the last character waits in the one-byte buffer";
  buffer.pubsync();
  EXPECT_EQ(file.data, "abc");
}

TEST(FileBuf, RelativeSeeksInsideTheBufferAndTheLogicalPosition) {
  MemoryFile file;
  file.data = "a\nb\nc";
  ASSERT_TRUE(file.open("mem", open_mode::in));  // text mode: each line feed counts two
  MemoryBuf buffer(&file);
  EXPECT_EQ(buffer.sbumpc(), 'a');
  EXPECT_EQ(file.position, 5);
  // The position is the file's 5 less what is still unread: a line feed, b, a line feed and c
  // count 2+1+2+1 = 6. The data has bare line feeds, so the result falls below zero.
  EXPECT_EQ(buffer.pubseekoff(0, std::ios_base::cur), 5 - 6);
  // Moving two characters on skips a line feed and 'b', leaving a line feed and 'c', which count
  // 3.
  EXPECT_EQ(buffer.pubseekoff(2, std::ios_base::cur), 5 - 3);
  EXPECT_EQ(buffer.sbumpc(), '\n');
  EXPECT_EQ(buffer.in_avail(), 1);
  EXPECT_EQ(buffer.pubseekoff(1, std::ios_base::beg), 1);
  EXPECT_EQ(buffer.sbumpc(), '\n');
}

TEST(FileBuf, ShowManyCountsWhatTheFileHoldsBeyondItsPosition) {
  MemoryFile file;
  file.data = "0123456789";
  ASSERT_TRUE(file.open("mem", open_mode::in | open_mode::binary));
  MemoryBuf buffer(&file);
  // Nothing is buffered yet, so the answer is the file's size less its position, 10 - 0.
  EXPECT_EQ(buffer.in_avail(), 10);
  MemoryFile closed;
  MemoryBuf none(&closed);
  EXPECT_EQ(none.in_avail(), -1);
  EXPECT_EQ(none.pubseekoff(0, std::ios_base::beg), -1);
}
