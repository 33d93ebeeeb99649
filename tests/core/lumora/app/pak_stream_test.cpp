#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>

#include "core/animation/PakIFStream.h"
#include "core/support/CoreTestEnv.h"
#include "engine/res/PakInterface.h"
#include "engine/res/PakWriter.h"

using zorel::lumora::PakIFStream;

TEST(PakIFStream, OpensReadsWholeValuesAndSeeks) {
  coretest::TempFolder folder;
  const std::string path = folder / "s.dat";
  coretest::write_file(path, std::string("zorel::io::Stream") + std::string("\x02\0\0\0", 4) + "abc");
  PakIFStream stream(path);
  ASSERT_TRUE(stream.is_open());
  EXPECT_TRUE(stream.good());
  EXPECT_EQ(stream.bytes_left_in_file(), 3);
  int32_t value = 7;
  EXPECT_EQ(stream.read(&value, 4), 0);  // three bytes left: the value is not read
  EXPECT_TRUE(stream.failed());
  EXPECT_EQ(stream.rdbuf()->pubseekoff(0, std::ios_base::end, std::ios_base::in), std::streampos(24));
  EXPECT_EQ(stream.rdbuf()->pubseekpos(0, std::ios_base::in), std::streampos(-1));
  stream.close();
  EXPECT_FALSE(stream.is_open());
}

TEST(PakIFStream, AMissingFileLeavesNoFileAndNoHeader) {
  PakIFStream stream("/nonexistent/file.dat");
  EXPECT_FALSE(stream.is_open());
  EXPECT_EQ(stream.bytes_left_in_file(), 0);
}

TEST(PakIFStream, AMemberOfAMountedArchiveOpensFromTheArchive) {
  coretest::TempFolder folder;
  const std::string archive = folder / "game.pak";
  // Only in the archive: the same name on the disk does not exist. A published archive layer
  // outlives the test and keeps what it mounted, so every run takes a name of its own.
  static int run = 0;
  const std::string member = "packed_only/run" + std::to_string(++run) + "/x_anim.dat";
  ASSERT_TRUE(Nimb::WritePakFile(archive, {{member, std::string("zorel::io::Stream") + std::string("\x00\0\0\0", 4) + "wxyz", 0}}));
  // The test program's archive layer, or one of our own.
  std::unique_ptr<Nimb::PakInterface> own;
  auto* pak = dynamic_cast<Nimb::PakInterface*>(Nimb::GetPakPtr());
  if (pak == nullptr) {
    own = std::make_unique<Nimb::PakInterface>();
    pak = own.get();
  }
  EXPECT_FALSE(PakIFStream(member).is_open()) << "not on the disk";
  ASSERT_TRUE(pak->AddPakFile(archive));
  PakIFStream stream(member);
  ASSERT_TRUE(stream.is_open());
  EXPECT_EQ(stream.bytes_left_in_file(), 4);
  char bytes[4] = {};
  EXPECT_EQ(stream.read(bytes, 4), 4);
  EXPECT_EQ(std::string(bytes, 4), "wxyz");
}
