/*
 * Checks that reading a whole file delivers its exact bytes to a byte vector, a string or an
 * engine buffer, and that a failed read leaves the target as it was. The files come from a
 * temporary folder or from a substitute archive layer that can claim a wrong size. Some reads also
 * pass a fake recorder, which first stores their outcomes and then, with its playing flag set,
 * hands them back in the same order in place of what is on disk.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <map>
#include <string>
#include <vector>

#include "engine/base/Buffer.h"
#include "engine/base/FileAccess.h"
#include "engine/base/PakInterfaceBase.h"
#include "temp_folder.h"

namespace file_access_test {

using namespace Nimb;

namespace {

std::vector<uint8_t> Bytes(const std::string& s) { return std::vector<uint8_t>(s.begin(), s.end()); }

// Records reads as a demo recording does, and can answer them again as a playback does.
class FakeDemo : public FileReadRecorder {
 public:
  // Success is stored beside the bytes because an empty file and a failed read both have no data.
  struct Entry {
    bool ok;
    std::vector<uint8_t> data;
  };
  std::vector<Entry> recorded;
  bool playing = false;
  // Playback position. Entries are matched by order alone and the file name is ignored, so a test
  // must repeat its reads in the order it recorded them.
  size_t next = 0;

  bool ReplayFileRead(const std::string&, bool& ok, std::vector<uint8_t>& data) override {
    // False means that nothing was replayed and the real read has to take place.
    if (!playing) return false;
    // The checked access throws if playback asks for more reads than were recorded.
    const Entry& e = recorded.at(next++);
    ok = e.ok;
    data = e.data;
    return true;
  }
  void RecordFileRead(const std::string&, bool ok, const std::vector<uint8_t>& data) override {
    recorded.push_back({ok, data});
  }
};

// An archive layer whose files claim more bytes than they deliver.
class ShortReadLayer : public PakInterfaceBase {
 public:
  int claimedSize = 100;
  std::string content = "only this";
  // Every open makes a new handle and FClose deletes it, so a reader that does not close its file
  // leaks one.
  PFILE* FOpen(const char*, const char*) override { return new PFILE; }
  int FClose(PFILE* f) override {
    delete f;
    return 0;
  }
  int FSeek(PFILE* f, long offset, int origin) override {
    // Seeking to the end uses the claimed size, so a size taken by seek and tell is 100 while only
    // 9 bytes exist. Any other origin is taken as an offset from the start.
    f->mPos = origin == SEEK_END ? claimedSize + static_cast<int>(offset) : static_cast<int>(offset);
    return 0;
  }
  int FTell(PFILE* f) override { return f->mPos; }
  size_t FRead(void* buffer, int size, int count, PFILE* f) override {
    // What can be delivered depends on the real content: a request for 100 bytes at position 0
    // copies 9 and returns 9 when the item size is 1.
    size_t left = f->mPos < static_cast<int>(content.size()) ? content.size() - f->mPos : 0;
    size_t n = std::min(left, static_cast<size_t>(size) * count);
    std::memcpy(buffer, content.data() + f->mPos, n);
    f->mPos += static_cast<int>(n);
    return n / size;
  }
  // From here on the answers are fixed and take no account of the content; they are there to
  // complete the interface.
  int FGetC(PFILE*) override { return -1; }
  int FGetWC(PFILE*) override { return 0xFFFF; }
  int UnGetC(int, PFILE*) override { return -1; }
  char* FGetS(char*, int, PFILE*) override { return nullptr; }
  int FEof(PFILE*) override { return 1; }
  bool FileExists(const std::string&) override { return true; }
  bool IsInPak(const std::string&) override { return true; }
  bool IsStemInPak(const std::string&) override { return true; }
  PakFindHandle FindFirstFile(const char*, PakFindFileData*) override { return InvalidFindHandle(); }
  bool FindNextFile(PakFindHandle, PakFindFileData*) override { return false; }
  bool FindClose(PakFindHandle) override { return false; }
};

}  // namespace

TEST(FileAccess, MissingFileOpensNothing) {
  testutil::TempFolder t;
  EXPECT_EQ(p_fopen((t / "none.bin").c_str(), "rb"), nullptr);
  std::vector<uint8_t> data = Bytes("untouched");
  EXPECT_FALSE(ReadFileToBuffer(t / "none.bin", data));
  EXPECT_EQ(data, Bytes("untouched"));
}

TEST(FileAccess, ReadsWholeFiles) {
  testutil::TempFolder t;
  // The explicit length keeps the leading zero byte, which would otherwise end the string. The
  // line end and the 0x1A byte would suffer if the file were read in text mode on Windows.
  std::string binary("\0\x01\xff\r\n\x1a tail", 9);
  testutil::WriteFile(t / "Data.Bin", binary);
  testutil::WriteFile(t / "empty.bin", "");

  std::vector<uint8_t> data = Bytes("old");
  EXPECT_TRUE(ReadFileToBuffer(t.path + "\\data.bin", data));
  EXPECT_EQ(data, Bytes(binary));

  // An empty file is a success and must clear what the previous read left in the vector.
  EXPECT_TRUE(ReadFileToBuffer(t / "empty.bin", data));
  EXPECT_TRUE(data.empty());

  std::string text;
  EXPECT_TRUE(ReadFileToBuffer(t / "Data.Bin", text));
  EXPECT_EQ(text, binary);

  std::string big(300000, 'z');
  // One odd byte in the middle shows up if blocks of a long read are swapped, repeated or lost.
  big[123456] = 'q';
  testutil::WriteFile(t / "big.bin", big);
  EXPECT_TRUE(ReadFileToBuffer(t / "big.bin", text));
  EXPECT_EQ(text, big);

  EXPECT_FALSE(ReadFileToBuffer(t.path, data));  // a folder is no file
}

TEST(FileAccess, ShortReadIsAnError) {
  ShortReadLayer layer;
  // The process-wide archive layer is published when it is linked in; this test takes
  // its place for a moment.
  PakInterfaceBase* processLayer = GetPakPtr();
  ClearPakPtr();
  ASSERT_TRUE(PublishPakPtr(&layer));
  std::vector<uint8_t> data = Bytes("untouched");
  bool ok = ReadFileToBuffer("claims_more.bin", data);
  // Telling the position at the end now yields -1, which must be treated as a failure and not
  // turned into a huge length.
  layer.claimedSize = -1;  // a size that cannot be told
  bool unknownSize = ReadFileToBuffer("unknown.bin", data);
  layer.claimedSize = static_cast<int>(layer.content.size());
  bool exact = ReadFileToBuffer("exact.bin", data);
  // The results are held in variables and checked after the process-wide layer is back in place.
  // The substitute is a local object, so it must not stay published past the end of this test.
  ClearPakPtr();
  if (processLayer) PublishPakPtr(processLayer);
  EXPECT_FALSE(ok);
  EXPECT_FALSE(unknownSize);
  EXPECT_TRUE(exact);
  EXPECT_EQ(data, Bytes("only this"));
}

TEST(FileAccess, RecordingAndPlayback) {
  testutil::TempFolder t;
  testutil::WriteFile(t / "level.xml", "<level n=1/>");
  testutil::WriteFile(t / "empty.xml", "");

  FakeDemo demo;
  std::vector<uint8_t> data;
  EXPECT_TRUE(ReadFileToBuffer(t / "level.xml", data, &demo));
  EXPECT_TRUE(ReadFileToBuffer(t / "empty.xml", data, &demo));
  // The failed read is recorded as well; without its entry, playback would fall out of step with
  // the calls.
  EXPECT_FALSE(ReadFileToBuffer(t / "missing.xml", data, &demo));
  ASSERT_EQ(demo.recorded.size(), 3u);
  EXPECT_TRUE(demo.recorded[0].ok);
  EXPECT_EQ(demo.recorded[0].data, Bytes("<level n=1/>"));
  EXPECT_TRUE(demo.recorded[1].ok);
  EXPECT_TRUE(demo.recorded[1].data.empty());
  EXPECT_FALSE(demo.recorded[2].ok);

  // Played back after the file changed: the recorded bytes, not the new ones.
  testutil::WriteFile(t / "level.xml", "<level n=2/>");
  demo.playing = true;
  EXPECT_TRUE(ReadFileToBuffer(t / "level.xml", data, &demo));
  EXPECT_EQ(data, Bytes("<level n=1/>"));
  EXPECT_TRUE(ReadFileToBuffer(t / "empty.xml", data, &demo));
  EXPECT_TRUE(data.empty());
  data = Bytes("kept");
  testutil::WriteFile(t / "missing.xml", "now it exists");
  // The file exists by now, yet the recorded failure counts, and the vector keeps its content as
  // with a real failure.
  EXPECT_FALSE(ReadFileToBuffer(t / "missing.xml", data, &demo));
  EXPECT_EQ(data, Bytes("kept"));
}

TEST(FileAccess, IntoAnEngineBuffer) {
  testutil::TempFolder t;
  testutil::WriteFile(t / "save.dat", std::string("\x01\x02\x03\x04\x05", 5));
  testutil::WriteFile(t / "empty.dat", "");

  Buffer buffer;
  buffer.WriteLong(0xAABBCCDD);
  EXPECT_FALSE(ReadFileToBuffer(t / "none.dat", buffer));
  EXPECT_EQ(buffer.GetDataLen(), 4);  // untouched

  Buffer fresh;
  FakeDemo demo;
  ASSERT_TRUE(ReadFileToBuffer(t / "save.dat", fresh, &demo));
  EXPECT_EQ(fresh.GetDataLen(), 5);
  // The first four bytes 01 02 03 04 are read with the lowest byte first, giving 0x04030201, and
  // the fifth is left for ReadByte.
  EXPECT_EQ(fresh.ReadLong(), 0x04030201);
  EXPECT_EQ(fresh.ReadByte(), 5);
  EXPECT_TRUE(fresh.AtEnd());

  Buffer empty;
  EXPECT_TRUE(ReadFileToBuffer(t / "empty.dat", empty, &demo));
  EXPECT_EQ(empty.GetDataLen(), 0);

  // Replayed: the buffer is emptied and refilled, and reads start at the front.
  testutil::WriteFile(t / "save.dat", "changed");
  demo.playing = true;
  Buffer replayed;
  // Writing a value and reading it back moves both the length and the read position, so a replay
  // that merely appended or kept the old position would be noticed.
  replayed.WriteLong(7);
  replayed.ReadLong();
  ASSERT_TRUE(ReadFileToBuffer(t / "save.dat", replayed, &demo));
  // Five is the recorded length; the file on disk now holds the seven bytes of "changed".
  EXPECT_EQ(replayed.GetDataLen(), 5);
  EXPECT_EQ(replayed.ReadByte(), 1);
}

}  // namespace file_access_test
