// Case-folded lookups keep each folder's listing while the folder stays as it was: a name
// added, removed or renamed afterwards, or a folder made again under the same path, is seen
// at the next lookup, however recently the folder changed before.
#include <gtest/gtest.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <fstream>
#include <string>

#include "platform/FileLookup.h"

using platform::ResolvePath;

namespace {

struct Folder {
  std::string path;
  Folder() {
    char pattern[] = "/tmp/gv_lookup_XXXXXX";
    path = mkdtemp(pattern);
  }
  ~Folder() { std::system(("rm -rf '" + path + "'").c_str()); }
};

void Touch(const std::string& path) { std::ofstream(path) << "x"; }

// Sets the folder's times an hour back, as the game's installed data folders stand: its
// listing may then be kept.
void Settle(const std::string& folder) {
  struct timespec times[2];
  times[0].tv_sec = times[1].tv_sec = std::time(nullptr) - 3600;
  times[0].tv_nsec = times[1].tv_nsec = 0;
  ASSERT_EQ(utimensat(AT_FDCWD, folder.c_str(), times, 0), 0);
}

TEST(FileLookupListing, AKeptListingFollowsNamesAddedAndRemoved) {
  Folder t;
  Touch(t.path + "/Tomato.png");
  Settle(t.path);
  EXPECT_EQ(ResolvePath(t.path + "/TOMATO.png"), t.path + "/Tomato.png");
  // Missing names are looked for in the kept listing, as every image's other extensions are.
  EXPECT_EQ(ResolvePath(t.path + "/tomato.tga"), t.path + "/tomato.tga");

  Touch(t.path + "/Tomato.TGA");
  EXPECT_EQ(ResolvePath(t.path + "/tomato.tga"), t.path + "/Tomato.TGA") << "a stale listing was used";
  ASSERT_EQ(std::remove((t.path + "/Tomato.png").c_str()), 0);
  EXPECT_EQ(ResolvePath(t.path + "/TOMATO.png"), t.path + "/TOMATO.png");
}

TEST(FileLookupListing, NamesAddedToARecentlyChangedFolderAreFound) {
  Folder t;
  Touch(t.path + "/Seeds.xml");
  EXPECT_EQ(ResolvePath(t.path + "/seeds.XML"), t.path + "/Seeds.xml");
  Touch(t.path + "/Water.xml");
  EXPECT_EQ(ResolvePath(t.path + "/WATER.xml"), t.path + "/Water.xml");
  ASSERT_EQ(std::rename((t.path + "/Water.xml").c_str(), (t.path + "/Well.xml").c_str()), 0);
  EXPECT_EQ(ResolvePath(t.path + "/WATER.xml"), t.path + "/WATER.xml");
  EXPECT_EQ(ResolvePath(t.path + "/WELL.xml"), t.path + "/Well.xml");
}

TEST(FileLookupListing, AFolderMadeAgainUnderTheSamePathIsReadAgain) {
  Folder t;
  const std::string folder = t.path + "/Skin";
  ASSERT_EQ(mkdir(folder.c_str(), 0755), 0);
  Touch(folder + "/Button.png");
  Settle(folder);
  EXPECT_EQ(ResolvePath(folder + "/button.png"), folder + "/Button.png");

  ASSERT_EQ(std::rename(folder.c_str(), (t.path + "/Old").c_str()), 0);
  ASSERT_EQ(mkdir(folder.c_str(), 0755), 0);
  Touch(folder + "/BUTTON.png");
  Settle(folder);  // the same time as the first folder's: only its identity tells them apart
  EXPECT_EQ(ResolvePath(folder + "/button.png"), folder + "/BUTTON.png");
}

}  // namespace
