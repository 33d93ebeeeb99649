// Bytes from outside come only from regular files: a FIFO (or a device, or a folder) under a
// data file's name is refused at once instead of blocking the program for good.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <functional>
#include <string>
#include <thread>

#include "platform/CoreFiles.h"
#include "platform/MappedFile.h"
#include "platform/RegistryStore.h"
#include "tests/engine/base/temp_folder.h"
#include "tests/platform/fifo_rescue.h"

using namespace platform;
using testutil::OpenedWithoutWaiting;

TEST(RegularFiles, EveryReaderRefusesAFifoAtOnce) {
  testutil::TempFolder dir;
  const std::string fifo = dir.path + "/data.xml";
  ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
  struct Case {
    const char* what;
    std::function<bool()> opens;
  } cases[] = {
      {"descriptor for reading",
       [&] {
         int fd = FileOpen(fifo, FileAccess::Read, FileCreation::OpenExisting);
         if (fd >= 0) FileClose(fd);
         return fd >= 0;
       }},
      {"descriptor for reading and writing",
       [&] {
         int fd = FileOpen(fifo, FileAccess::ReadWrite, FileCreation::OpenAlways);
         if (fd >= 0) FileClose(fd);
         return fd >= 0;
       }},
      {"stream",
       [&] {
         FILE* f = OpenRegularStream(fifo, "rb");
         if (f) std::fclose(f);
         return f != nullptr;
       }},
      {"mapping", [&] { MappedFile m; return m.Open(fifo); }},
  };
  for (const Case& c : cases) {
    bool opened = true;
    EXPECT_TRUE(OpenedWithoutWaiting(fifo, [&] { opened = c.opens(); })) << c.what;
    EXPECT_FALSE(opened) << c.what;
  }
  EXPECT_EQ(OpenRegularForReading(fifo), -1);
  EXPECT_EQ(LastError(), EINVAL);
  EXPECT_EQ(OpenRegularForReading(dir.path), -1);
  EXPECT_EQ(OpenRegularForReading("/dev/null"), -1);
}

TEST(RegularFiles, ASettingsStoreThatIsAFifoIsNotWaitedFor) {
  testutil::TempFolder dir;
  const std::string fifo = dir.path + "/registry";
  ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
  RegistryStore store(fifo);
  uint32_t type = 0;
  std::string data;
  bool found = true;
  EXPECT_TRUE(OpenedWithoutWaiting(fifo, [&] { found = store.QueryValue("HKEY_CURRENT_USER\\Software\\T", "v", type, data); }));
  EXPECT_FALSE(found);
  // Nothing is saved over what is not a file of ours.
  EXPECT_FALSE(store.SetValue("HKEY_CURRENT_USER\\Software\\T", "v", 4, std::string(4, '\0')));
  struct stat st;
  ASSERT_EQ(lstat(fifo.c_str(), &st), 0);
  EXPECT_TRUE(S_ISFIFO(st.st_mode));
}

TEST(RegularFiles, ARegularFileStillOpensForEveryUse) {
  testutil::TempFolder dir;
  const std::string file = dir.path + "/plain.txt";
  { std::FILE* f = std::fopen(file.c_str(), "wb"); std::fputs("abc", f); std::fclose(f); }
  int fd = FileOpen(file, FileAccess::Read, FileCreation::OpenExisting);
  ASSERT_GE(fd, 0);
  char bytes[4] = {};
  EXPECT_EQ(FileRead(fd, bytes, 3), 3);  // blocking reads again after the check
  EXPECT_STREQ(bytes, "abc");
  FileClose(fd);
  FILE* f = OpenRegularStream(file, "rb");
  ASSERT_NE(f, nullptr);
  std::fclose(f);
  // Writing is not restricted to regular files: a log may go to a device.
  fd = FileOpen("/dev/null", FileAccess::Write, FileCreation::OpenExisting);
  EXPECT_GE(fd, 0);
  FileClose(fd);
}
