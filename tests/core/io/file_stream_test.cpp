/*
 * Saves objects and strings to real files in a temporary folder, reads them back, and compares the
 * bytes on disk with streams built by hand. Score is the object saved, and its factory, registered
 * under a fixed name, lets a read make one again. An output stream must be closed or destroyed
 * before its path is read, because the new content takes the old file's place only then. Under
 * file_mask a failed open or read throws Failure; with mask 0 a failed open shows only in the
 * state.
 */
#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>
#include <memory>
#include <string>

#include "core/io/Factory.h"
#include "core/io/FileStream.h"
#include "core/support/StreamBytes.h"
#include "core/support/CoreTestEnv.h"

using namespace zorel;
using namespace zorel::io;
using streamtest::Bytes;

namespace {

struct Score : Object {
  int32_t points = 0;
  void write(OStream& out) const override { write_int32(out, points); }
  void read(IStream& in) override { read_int32(in, points); }
};
Factory<Score> score_factory("class zorel::test::Score");

// A stream given this mask throws when one of these bits gets set. eofbit is not among them, so it
// does not throw by itself.
constexpr unsigned file_mask = badbit | failbit | skippedbit;

}  // namespace

TEST(FileStreams, SaveAndLoadAFile) {
  coretest::TempFolder folder;
  std::string path = folder / "scores.dat";
  coretest::write_file(path, std::string(500, 'x'));  // a longer old file is emptied first
  Score score;
  score.points = 1234;
  {
    OFStream out(path.c_str(), open_mode::out | open_mode::trunc, file_mask);
    EXPECT_TRUE(out.file_buffer().is_open());
    out.write_object(&score, factory_name_of(score));
    write_string(out, "end");
  }
  // The object takes id 2, a new name, a body length of 4 for its one int32, then the value; the
  // string after it has no record of its own.
  EXPECT_EQ(coretest::read_file(path), Bytes()
                                           .header()
                                           .record(2).new_name("class zorel::test::Score").word(4).word(1234)
                                           .str("end")
                                           .data);
  IFStream in(path.c_str(), open_mode::in, file_mask);
  std::unique_ptr<Object> read(in.read_object());
  std::string end;
  in.read_string(end);
  EXPECT_EQ(dynamic_cast<Score*>(read.get())->points, 1234);
  EXPECT_EQ(end, "end");
  EXPECT_EQ(in.header_size(), 21);
}

TEST(FileStreams, AMissingFileThrowsTheSystemsMessageAndThePath) {
  coretest::TempFolder folder;
  std::string path = folder / "missing.dat";
  coretest::LogTail tail;
  try {
    IFStream in(path.c_str(), open_mode::in, file_mask);
    FAIL();
  } catch (const Failure& f) {
    EXPECT_EQ(std::string(f.what()), std::string(std::strerror(ENOENT)) + " ('" + path + "')");
  }
  EXPECT_NE(tail.text().find("[zorel.io] warning: '" + path + "' open failed: "), std::string::npos);
  // The same missing file with mask 0 leaves failbit and throws nothing.
  IFStream quiet(path.c_str(), open_mode::in, 0);
  EXPECT_EQ(quiet.state(), failbit);
}

TEST(FileStreams, ReopeningStartsANewPass) {
  coretest::TempFolder folder;
  Score score;
  OFStream out((folder / "a.dat").c_str(), open_mode::out | open_mode::trunc, file_mask);
  out.write_object(&score, factory_name_of(score));
  // Opening again must also forget the ids and names already written. Otherwise score, known as id
  // 2, would go into b.dat as a bare reference and the two files would differ.
  out.open((folder / "b.dat").c_str(), open_mode::out | open_mode::trunc, file_mask);
  out.write_object(&score, factory_name_of(score));
  out.close();
  EXPECT_EQ(coretest::read_file(folder / "a.dat"), coretest::read_file(folder / "b.dat"));
  EXPECT_FALSE(out.file_buffer().is_open());
}

TEST(FileStreams, ATruncatedSaveFailsUnderTheMask) {
  coretest::TempFolder folder;
  std::string path = folder / "cut.dat";
  // The record promises 4 bytes of body but the file ends there, so reading points fails and the
  // mask turns that into Failure.
  coretest::write_file(path, Bytes().header().record(2).new_name("class zorel::test::Score").word(4).data);
  IFStream in(path.c_str(), open_mode::in, file_mask);
  EXPECT_THROW(in.read_object(), Failure);
}

TEST(FileStreams, ASaveIsPutInPlaceOnlyWhenItSucceeds) {
  coretest::TempFolder folder;
  std::string path = folder / "slot_1.game";
  coretest::write_file(path, "previous save");
  struct Breaks : Object {
    void write(OStream&) const override { throw std::runtime_error("disk trouble"); }
    void read(IStream&) override {}
  } broken;
  try {
    OFStream out(path.c_str(), open_mode::out | open_mode::trunc, file_mask);
    write_string(out, "half");
    // The exception unwinds through out's destructor with "half" already written; that destructor
    // must drop the unfinished save, not put it in place.
    out.write_object(&broken, "class zorel::test::Breaks");
  } catch (const std::runtime_error&) {
  }
  EXPECT_EQ(coretest::read_file(path), "previous save");
  EXPECT_FALSE(std::filesystem::exists(path + ".tmp"));

  {
    OFStream out(path.c_str(), open_mode::out | open_mode::trunc, file_mask);
    write_string(out, "new");
    EXPECT_EQ(coretest::read_file(path), "previous save") << "in place only once closed";
  }
  EXPECT_EQ(coretest::read_file(path), Bytes().header().str("new").data);
  EXPECT_FALSE(std::filesystem::exists(path + ".tmp"));
}

// Saves take the program's one file-write path: a save through a link writes the file the
// link names, and the link stays a link.
TEST(FileStreams, ASaveThroughALinkReplacesTheLinkedFile) {
  coretest::TempFolder folder;
  const std::string target = folder / "real.game";
  const std::string link = folder / "slot.game";
  coretest::write_file(target, "previous save");
  std::filesystem::create_symlink(target, link);
  {
    OFStream out(link.c_str(), open_mode::out | open_mode::trunc, file_mask);
    write_string(out, "new");
  }
  // Replacing the path as given would turn the link itself into a plain file and leave the target
  // with the old save.
  EXPECT_TRUE(std::filesystem::is_symlink(link));
  EXPECT_EQ(coretest::read_file(target), Bytes().header().str("new").data);
  EXPECT_FALSE(std::filesystem::exists(target + ".tmp"));
  EXPECT_FALSE(std::filesystem::exists(link + ".tmp"));
}
