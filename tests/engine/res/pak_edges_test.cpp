// The pak layer at its edges: the longest member name an archive can hold, the working-folder
// prefix in another case, a line read into a buffer of one byte, and a member named exactly
// like the text after a find pattern's '*'.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <string>
#include <thread>
#include <vector>

#include "engine/res/PakInterface.h"
#include "engine/res/PakWriter.h"
#include "tests/engine/res/ResTestSupport.h"

using namespace Nimb;
using namespace restest;

namespace {

std::string Upper(std::string s) {
  for (char& c : s) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return s;
}

std::string Lower(std::string s) {
  for (char& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return s;
}

}  // namespace

TEST(PakEdges, TheLongestMemberNameIsFound) {
  TempDir dir;
  // Names of 254 and 255 bytes: the name length is one byte, and a key has room for 255.
  const std::string longest = "dir\\" + std::string(251, 'n');  // 255
  const std::string shorter = "dir\\" + std::string(250, 's');  // 254
  ASSERT_EQ(longest.size(), 255u);
  std::string image;
  EXPECT_TRUE(BuildPakImage({{longest, "", 0}}, &image));
  EXPECT_FALSE(BuildPakImage({{longest + "n", "", 0}}, &image));  // 256: the writer refuses
  ASSERT_TRUE(WritePakFile("long.pak", {{longest, "L", 0}, {shorter, "S", 0}}));
  PakInterface pak;
  ASSERT_TRUE(pak.AddPakFile("long.pak"));

  EXPECT_EQ(ReadAll(pak, longest), "L");
  EXPECT_EQ(ReadAll(pak, "DIR/" + Upper(std::string(251, 'n'))), "L");
  EXPECT_EQ(ReadAll(pak, shorter), "S");
  EXPECT_TRUE(pak.IsInPak(longest));
  // A longer spelling that normalises to the same 255 characters finds it too.
  EXPECT_EQ(ReadAll(pak, "other/../" + longest), "L");
  EXPECT_EQ(ReadAll(pak, "dir//" + std::string(251, 'n')), "L");
  // One character more is no archive name and is looked for on the disk only.
  EXPECT_FALSE(pak.IsInPak(longest + "n"));
  EXPECT_EQ(ReadAll(pak, longest + "n"), "<null>");
  EXPECT_TRUE(pak.IsStemInPak(longest + ".txt"));
}

TEST(PakEdges, TheWorkingFolderPrefixMatchesInAnyCase) {
  TempDir dir;
  ASSERT_TRUE(WritePakFile("w.pak", {{"data\\images\\a.png", "PNG", 0}}));
  PakInterface pak;
  ASSERT_TRUE(pak.AddPakFile("w.pak"));
  const std::string cwd = dir.path();
  struct Case {
    std::string name;
    std::string key;
  } cases[] = {
      {cwd + "/data/images/a.png", "DATA\\IMAGES\\A.PNG"},
      {Upper(cwd) + "/data/images/a.png", "DATA\\IMAGES\\A.PNG"},
      {Lower(cwd) + "/DATA/IMAGES/A.PNG", "DATA\\IMAGES\\A.PNG"},
      {Upper(cwd) + "\\data\\images\\a.png", "DATA\\IMAGES\\A.PNG"},
      {cwd + "/", ""},  // the folder itself: nothing is left
      // A sibling folder whose name starts like the working folder is not inside it.
      {cwd + "x/a.png", Upper(cwd + "x/a.png")},
      {cwd, Upper(cwd)},  // without the separator the prefix does not match
  };
  for (Case& c : cases) {
    for (char& ch : c.key)
      if (ch == '/') ch = '\\';
    std::string key;
    ASSERT_TRUE(PakInterface::NormalizeFileName(c.name, &key)) << c.name;
    EXPECT_EQ(key, c.key) << c.name;
  }
  EXPECT_EQ(ReadAll(pak, Upper(cwd) + "/data/images/a.png"), "PNG");
  EXPECT_EQ(ReadAll(pak, Lower(cwd) + "/Data/Images/A.png"), "PNG");
}

TEST(PakEdges, LineReadsIntoBuffersOfOneAndNoByte) {
  TempDir dir;
  ASSERT_TRUE(WritePakFile("t.pak", {{"t.txt", "ab", 0}}));
  PakInterface pak;
  ASSERT_TRUE(pak.AddPakFile("t.pak"));
  PublishedLayer published(&pak);
  PFILE* f = p_fopen("t.txt", "r");
  ASSERT_NE(f, nullptr);
  char buf[4] = {'x', 'x', 'x', 'x'};
  // Room for the terminator only: an empty line, and nothing is consumed.
  EXPECT_EQ(p_fgets(buf, 1, f), buf);
  EXPECT_EQ(buf[0], 0);
  EXPECT_EQ(buf[1], 'x');
  EXPECT_EQ(p_ftell(f), 0);
  // No room at all: nothing is read or written.
  buf[0] = 'x';
  EXPECT_EQ(p_fgets(buf, 0, f), nullptr);
  EXPECT_EQ(buf[0], 'x');
  EXPECT_EQ(p_ftell(f), 0);
  // Room for one character.
  EXPECT_STREQ(p_fgets(buf, 2, f), "a");
  EXPECT_STREQ(p_fgets(buf, 2, f), "b");
  EXPECT_EQ(p_ftell(f), 2);
  // At the end even a buffer of one byte answers null.
  EXPECT_EQ(p_fgets(buf, 1, f), nullptr);
  EXPECT_EQ(p_fclose(f), 0);
}

TEST(PakEdges, AMemberNamedExactlyLikeThePatternsSuffixIsListed) {
  TempDir dir;
  ASSERT_TRUE(WritePakFile("s.pak", {{"xml\\.xml", "1", 0}, {"xml\\a.xml", "2", 0}, {"xml\\xml", "3", 0}}));
  PakInterface pak;
  ASSERT_TRUE(pak.AddPakFile("s.pak"));
  // ".XML" is exactly the text after the '*'; "XML" is one character shorter and does not end
  // with it.
  EXPECT_EQ(ListMatches(pak, "xml\\*.xml"), (std::vector<std::string>{".XML", "A.XML"}));
  EXPECT_EQ(ListMatches(pak, "xml\\*xml"), (std::vector<std::string>{".XML", "A.XML", "XML"}));
  EXPECT_EQ(ListMatches(pak, "xml\\.*"), (std::vector<std::string>{".XML"}));  // the literal start of the name
}

TEST(PakEdges, AnArchiveNameThatIsNotARegularFileIsRefusedWithoutWaiting) {
  TempDir dir;
  ASSERT_EQ(mkfifo("main.pak", 0600), 0);
  ASSERT_EQ(mkdir("folder.pak", 0700), 0);
  // A reader that blocked on the FIFO is let go after a while, so a fault fails the test
  // instead of hanging it.
  std::atomic<bool> done{false};
  std::thread rescue([&] {
    for (int i = 0; i < 300 && !done; ++i) std::this_thread::sleep_for(std::chrono::milliseconds(10));
    if (!done) {
      int fd = open("main.pak", O_WRONLY | O_NONBLOCK);
      if (fd >= 0) close(fd);
    }
  });
  PakInterface pak;
  const auto start = std::chrono::steady_clock::now();
  EXPECT_FALSE(pak.AddPakFile("main.pak"));
  done = true;
  EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(2));
  rescue.join();
  EXPECT_FALSE(pak.AddPakFile("folder.pak"));
}

TEST(PakEdges, TheDirectoryIsReadUpToItsMemberLimit) {
  // Exactly at the limit, one short of it and one past it.
  for (int count : {kPakMaxEntries - 1, kPakMaxEntries, kPakMaxEntries + 1}) {
    TempDir dir;
    std::string directory;
    directory.reserve(static_cast<size_t>(count) * 24);
    for (int i = 0; i < count; ++i) directory += Record("m" + std::to_string(i), 0);
    WriteFile("big.pak", Scramble(U32(kPakSignature) + U32(kPakVersion) + directory +
                                  std::string(1, char(kPakEndOfDirectory))));
    PakInterface pak;
    const bool mounted = pak.AddPakFile("big.pak");
    EXPECT_EQ(mounted, count <= kPakMaxEntries) << count;
    EXPECT_EQ(ReadAll(pak, "m0") == "", mounted) << count;
  }
}
