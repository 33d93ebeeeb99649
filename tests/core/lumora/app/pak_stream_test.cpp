#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "core/animation/PakIFStream.h"
#include "core/support/CoreTestEnv.h"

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
