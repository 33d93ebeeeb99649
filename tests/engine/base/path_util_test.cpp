/*
 * Covers the path helpers in two groups: pure text work on both slash styles, driven by tables,
 * and calls that act on real folders inside a temporary one. The file tests build a tree with
 * MkDir and WriteFile, run one helper and then look at the disk. Existence after a delete is
 * checked with a separate lstat helper, because the library's own lookup ignores case and accepts
 * wildcards. The deletion tests also keep files outside the deleted folder and read them back
 * afterwards.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>
#include <utime.h>

#include <string>

#include "engine/base/PathUtil.h"
#include "temp_folder.h"

using namespace Nimb;
using testutil::TempFolder;
using testutil::WriteFile;

namespace {

// lstat looks at the entry itself, so a link counts as present even if its target is missing.
bool Exists(const std::string& path) {
  struct stat st;
  return lstat(path.c_str(), &st) == 0;
}

}  // namespace

TEST(PathUtil, GetPathFrom) {
  struct Case {
    const char* relative;
    const char* base;
    const char* result;
  } cases[] = {
      {"data\\x.png", "C:\\game", "C:\\game\\data\\x.png"},
      {"..\\x.png", "C:\\game\\sub", "C:\\game\\x.png"},
      {"\\x", "C:\\game", "C:\\x"},
      {"a/../b", "C:\\g", "C:\\g\\a\\..\\b"},
      {"D:\\abs", "C:\\anything", "D:\\abs"},
      {"D:\\abs", "/home", "D:\\abs"},
      {"./a/b.xml", "/home/u/game", "/home/u/game/a/b.xml"},
      {"../../x", "/home/u/game/", "/home/x"},
      {"../../x", "../up", "../../x"},  // a folder name that is itself ".." grows
      {"/etc/x", "/home/u", "/etc/x"},
      {"x.png", "", "x.png"},
      {"name", "/home/u", "/home/u/name"},
      {"a\\b", "/home/u", "\\home\\u\\a\\b"},
  };
  // Leading ".." parts each drop one folder from the base: "../../x" on "/home/u/game/" loses game
  // and u and gives "/home/x". A ".." further inside is kept, as in "a/../b". One backslash in
  // either input turns all separators of the result into backslashes.
  for (const Case& c : cases)
    EXPECT_EQ(GetPathFrom(c.relative, c.base), c.result) << c.relative << " on " << c.base;
}

TEST(PathUtil, NamesAndFolders) {
  struct NameCase {
    const char* path;
    bool noExtension;
    const char* name;
  } names[] = {
      {"dir\\name.ext", false, "name.ext"}, {"dir\\name.ext", true, "name"}, {"a.b\\c", true, "c"},
      {"a/b.c.d", true, "b.c"},             {"plain", false, "plain"},        {"dir/", false, ""},
  };
  // The extension starts at the last dot of the name itself: "b.c.d" becomes "b.c", and the dot in
  // the folder "a.b" does not count.
  for (const NameCase& c : names) EXPECT_EQ(GetFileName(c.path, c.noExtension), c.name) << c.path;

  struct DirCase {
    const char* path;
    bool withSlash;
    const char* dir;
  } dirs[] = {
      {"a/b/c", false, "a/b"}, {"a/b/c", true, "a/b/"}, {"abc", false, ""},
      {"a\\b", true, "a\\"},   {"/x", false, ""},
  };
  // Without the slash, "/x" gives the same empty text as "abc", so a caller cannot tell the root
  // from no folder.
  for (const DirCase& c : dirs) EXPECT_EQ(GetFileDir(c.path, c.withSlash), c.dir) << c.path;

  EXPECT_EQ(RemoveTrailingSlash("a/b/"), "a/b");
  EXPECT_EQ(RemoveTrailingSlash("a\\b\\"), "a\\b");
  // One slash is removed per call, not the whole run.
  EXPECT_EQ(RemoveTrailingSlash("a//"), "a/");
  EXPECT_EQ(RemoveTrailingSlash("a"), "a");
}

TEST(PathUtil, CurrentFolderOfAnyLengthAndName) {
  TempFolder t;
  // Deeper than the old 256-character buffer, with non-ASCII names.
  std::string deep = t.path;
  // Each part adds 20 or 21 bytes, about 410 in all, because the five non-ASCII letters take two
  // bytes each. The underscore after them also ends the last hex escape.
  for (int i = 0; i < 20; ++i) deep += "/\xd0\x9f\xd0\xb0\xd0\xbf\xd0\xba\xd0\xb0_folder_" + std::to_string(i);
  ASSERT_GT(deep.size(), 300u);
  MkDir(deep);
  ASSERT_TRUE(Exists(deep));
  testutil::ScopedCurrentFolder inside(deep);
  ASSERT_TRUE(inside.ok());
  // The current folder is reported with links resolved, and the temporary folder may itself lie
  // behind one, so the expected path is resolved as well. realpath allocates the buffer, which is
  // freed at the end of the test.
  char* real = realpath(deep.c_str(), nullptr);
  ASSERT_NE(real, nullptr);
  EXPECT_EQ(GetCurDir(), std::string(real));
  EXPECT_EQ(GetFullPath("x.xml"), std::string(real) + "/x.xml");
  EXPECT_EQ(GetFullPath("../y.xml"), GetFileDir(real) + "/y.xml");
  free(real);
}

TEST(PathUtil, MkDirMakesEveryFolderAlongThePath) {
  TempFolder t;
  // Both slash styles are mixed in one path. Looking the result up with forward slashes proves
  // that the backslashes were taken as separators and not as part of a name.
  MkDir(t.path + "\\one\\two/three");
  EXPECT_TRUE(Exists(t / "one/two/three"));
  MkDir(t.path + "/one/two/three");  // existing folders are passed over
  EXPECT_TRUE(Exists(t / "one/two/three"));
}

TEST(PathUtil, FileExistsAndWriteTime) {
  TempFolder t;
  MkDir(t / "Shots");
  WriteFile(t / "Shots/Image1.png", "x");
  // The access time comes first and the modification time second; the second is the one expected
  // below.
  struct utimbuf times = {1000000000, 1234567890};
  ASSERT_EQ(utime((t / "Shots/Image1.png").c_str(), &times), 0);

  EXPECT_TRUE(FileExists(t / "Shots/Image1.png"));
  // Neither the backslashes nor the different case of the folder and file names may prevent a
  // match.
  EXPECT_TRUE(FileExists(t.path + "\\shots\\image1.PNG"));
  EXPECT_TRUE(FileExists(t / "Shots"));
  EXPECT_TRUE(FileExists(t / "Shots/*.png"));
  EXPECT_TRUE(FileExists(t / "shots/IMAGE?.png"));
  EXPECT_TRUE(FileExists(t / "Shots/*.*"));
  EXPECT_FALSE(FileExists(t / "Shots/*.jpg"));
  EXPECT_FALSE(FileExists(t / "Shots/Image2.png"));
  EXPECT_FALSE(FileExists(t / "Missing/*.*"));

  EXPECT_EQ(GetFileWriteTime(t / "Shots/Image1.png"), 1234567890);
  // A pattern gives the time of the file it matches; with no match the result is 0.
  EXPECT_EQ(GetFileWriteTime(t / "Shots/*.png"), 1234567890);
  EXPECT_EQ(GetFileWriteTime(t / "Shots/none.png"), 0);
}

TEST(PathUtil, DeleteFolderTree) {
  TempFolder t;
  MkDir(t / "dump/sub/deeper");
  WriteFile(t / "dump/a.png", "a");
  WriteFile(t / "dump/sub/b.png", "b");
  WriteFile(t / "dump/sub/deeper/c", "c");
  // The name differs in case from the folder on disk and must still be found. The parent folder
  // has to survive.
  EXPECT_TRUE(DeleteFolderTree(t.path + "\\DUMP"));
  EXPECT_FALSE(Exists(t / "dump"));
  EXPECT_TRUE(Exists(t.path));

  EXPECT_FALSE(DeleteFolderTree(t / "dump"));  // nothing there
  EXPECT_FALSE(DeleteFolderTree("x"));         // too short a path
}

TEST(PathUtil, DeleteFolderTreeNeverFollowsLinksOutOfTheFolder) {
  TempFolder t;
  MkDir(t / "outside/keep");
  WriteFile(t / "outside/keep/precious.txt", "keep me");
  WriteFile(t / "outside/file.txt", "keep me too");
  MkDir(t / "dump");
  WriteFile(t / "dump/img.png", "x");
  ASSERT_EQ(symlink((t / "outside").c_str(), (t / "dump/link_to_folder").c_str()), 0);
  ASSERT_EQ(symlink((t / "outside/file.txt").c_str(), (t / "dump/link_to_file").c_str()), 0);
  // A link without a target must be removed as an entry of its own. Were it skipped as missing,
  // the folder would not be empty and could not be removed.
  ASSERT_EQ(symlink((t / "nowhere").c_str(), (t / "dump/dangling").c_str()), 0);

  EXPECT_TRUE(DeleteFolderTree(t / "dump"));
  EXPECT_FALSE(Exists(t / "dump"));
  // The links are gone with the folder, but what they pointed to must be unchanged, both the
  // folder's contents and the single file.
  EXPECT_EQ(testutil::ReadFile(t / "outside/keep/precious.txt"), "keep me");
  EXPECT_EQ(testutil::ReadFile(t / "outside/file.txt"), "keep me too");

  // A folder name that is itself a link is not followed either.
  ASSERT_EQ(symlink((t / "outside").c_str(), (t / "alias").c_str()), 0);
  EXPECT_FALSE(DeleteFolderTree(t / "alias"));
  EXPECT_EQ(testutil::ReadFile(t / "outside/keep/precious.txt"), "keep me");
}

TEST(PathUtil, DeleteFolderTreeReportsWhatItCouldNotRemove) {
  // The superuser may delete in a folder without write permission, so the failure this test needs
  // would not occur.
  if (geteuid() == 0) GTEST_SKIP() << "permissions do not bind the superuser";
  TempFolder t;
  MkDir(t / "dump/locked");
  WriteFile(t / "dump/locked/f", "x");
  WriteFile(t / "dump/other", "y");
  // Without write permission the folder can still be listed, but its entries cannot be removed.
  // That makes one branch fail while its neighbour can go.
  ASSERT_EQ(chmod((t / "dump/locked").c_str(), 0555), 0);
  EXPECT_FALSE(DeleteFolderTree(t / "dump"));
  EXPECT_FALSE(Exists(t / "dump/other"));  // the rest went on
  EXPECT_TRUE(Exists(t / "dump/locked/f"));
  // Write permission is given back so that the temporary tree can be removed.
  chmod((t / "dump/locked").c_str(), 0755);
}
