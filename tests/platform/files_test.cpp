#include <gtest/gtest.h>
#include <pwd.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "platform/FileLookup.h"
#include "platform/FileWrite.h"
#include "platform/Folders.h"
#include "platform/SharedLibrary.h"
#include "platform/Time.h"

namespace files_test {

using namespace platform;

namespace {

struct TempFolder {
  std::string path;
  TempFolder() {
    char tmpl[] = "/tmp/gv_platform_XXXXXX";
    path = mkdtemp(tmpl);
  }
  ~TempFolder() { std::system(("rm -rf '" + path + "'").c_str()); }
};

void Touch(const std::string& path) { std::ofstream(path) << "x"; }

}  // namespace

TEST(FileLookup, BackslashesAndCaseFolding) {
  TempFolder t;
  ASSERT_TRUE(MakeFolders(t.path + "/Data/Images"));
  Touch(t.path + "/Data/Images/Tomato.png");

  struct Case {
    std::string asked, expected;
  } cases[] = {
      {"/Data/Images/Tomato.png", "/Data/Images/Tomato.png"},
      {"\\data\\images\\tomato.PNG", "/Data/Images/Tomato.png"},
      {"/DATA/images/", "/Data/Images/"},
      {"/data/missing/tomato.png", "/data/missing/tomato.png"},  // unchanged when absent
  };
  for (const Case& c : cases) EXPECT_EQ(ResolvePath(t.path + c.asked), t.path + c.expected) << c.asked;
  EXPECT_TRUE(PathExists(t.path + "\\DATA\\IMAGES\\TOMATO.PNG"));
  EXPECT_FALSE(PathExists(t.path + "/data/images/potato.png"));
}

TEST(FileLookup, RelativePathsResolveFromTheCurrentFolder) {
  TempFolder t;
  ASSERT_TRUE(MakeFolders(t.path + "/Sub"));
  Touch(t.path + "/Sub/File.TXT");
  char old[4096];
  ASSERT_NE(getcwd(old, sizeof old), nullptr);
  ASSERT_EQ(chdir(t.path.c_str()), 0);
  EXPECT_EQ(ResolvePath("sub\\file.txt"), "Sub/File.TXT");
  EXPECT_EQ(ResolvePath("./SUB/file.txt"), "./Sub/File.TXT");
  ASSERT_EQ(chdir(old), 0);
}

TEST(Folders, XdgVariablesAndHome) {
  const char* oldData = std::getenv("XDG_DATA_HOME");
  std::string saved = oldData ? oldData : "";
  setenv("XDG_DATA_HOME", "/custom/data/", 1);
  EXPECT_EQ(DataHome(), "/custom/data");
  setenv("XDG_DATA_HOME", "relative", 1);  // relative values are ignored
  setenv("HOME", "/home/player", 1);
  EXPECT_EQ(DataHome(), "/home/player/.local/share");
  unsetenv("XDG_CONFIG_HOME");
  EXPECT_EQ(ConfigHome(), "/home/player/.config");
  if (oldData) setenv("XDG_DATA_HOME", saved.c_str(), 1); else unsetenv("XDG_DATA_HOME");
}

TEST(Folders, WithoutHomeThePasswordDatabaseGivesTheHome) {
  const char* names[] = {"HOME", "XDG_DATA_HOME", "XDG_CONFIG_HOME"};
  std::string saved[3];
  bool had[3];
  for (int i = 0; i < 3; ++i) {
    const char* v = std::getenv(names[i]);
    had[i] = v != nullptr;
    saved[i] = v ? v : "";
    unsetenv(names[i]);
  }
  const passwd* user = getpwuid(getuid());
  ASSERT_NE(user, nullptr);
  const std::string home = user->pw_dir;
  if (home == "/" || home.empty()) {
    // A user whose home is the root folder has none: nothing is put at the top of the disk.
    EXPECT_EQ(DataHome(), "");
  } else {
    EXPECT_EQ(HomeFolder(), home);
    EXPECT_EQ(DataHome(), home + "/.local/share");
    EXPECT_EQ(ConfigHome(), home + "/.config");
  }
  setenv("HOME", "relative/home", 1);  // not a place to write to either
  EXPECT_NE(DataHome().rfind("relative", 0), 0u);
  setenv("HOME", "/", 1);
  EXPECT_NE(DataHome(), "/.local/share");
  for (int i = 0; i < 3; ++i) {
    if (had[i]) setenv(names[i], saved[i].c_str(), 1); else unsetenv(names[i]);
  }
}

TEST(Folders, ExecutableFolderHoldsTheTestProgram) {
  std::string folder = ExecutableFolder();
  ASSERT_FALSE(folder.empty());
  EXPECT_EQ(ExecutablePath().rfind(folder + "/", 0), 0u);
}

TEST(SharedLibrary, LoadsByPathAndFindsFunctions) {
  SharedLibrary lib;
  ASSERT_TRUE(lib.Open("/lib/x86_64-linux-gnu/libm.so.6")) << lib.Error();
  auto cosine = lib.Function<double (*)(double)>("cos");
  ASSERT_NE(cosine, nullptr);
  EXPECT_DOUBLE_EQ(cosine(0.0), 1.0);
  EXPECT_EQ(lib.Symbol("no_such_function_here"), nullptr);
  EXPECT_FALSE(lib.Error().empty());
}

TEST(SharedLibrary, MissingOrInvalidFilesFailGracefully) {
  SharedLibrary lib;
  EXPECT_FALSE(lib.Open("./no_such_library.so"));
  EXPECT_FALSE(lib.Error().empty());
  // A bare name is looked for beside the program only, never on the search path.
  EXPECT_FALSE(lib.Open("libm.so.6"));
  EXPECT_FALSE(lib.IsOpen());
}

TEST(Time, TicksMoveForward) {
  uint64_t n0 = NanoCounter();
  uint32_t t0 = TickCountMs();
  SleepMs(20);
  EXPECT_GE(NanoCounter() - n0, 20000000u);
  EXPECT_GE(static_cast<uint32_t>(TickCountMs() - t0), 19u);
}

namespace {

std::string ReadAll(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

// Names in the folder other than the one given (a temporary file left behind shows here).
int OtherEntries(const std::string& folder, const std::string& keep) {
  int count = 0;
  for (const auto& entry : std::filesystem::directory_iterator(folder))
    count += entry.path().filename() != keep ? 1 : 0;
  return count;
}

}  // namespace

TEST(FileWrite, ReplacesTheWholeFileAndLeavesNoTemporary) {
  TempFolder dir;
  const std::string path = dir.path + "/out.bin";
  Touch(path);
  const std::string first("a\0b", 3);
  ASSERT_TRUE(WriteFileReplacing(path, first.data(), first.size()));
  EXPECT_EQ(ReadAll(path), first);
  ASSERT_TRUE(WriteFileReplacing(path, "", 0));  // an empty file is a file too
  EXPECT_EQ(ReadAll(path), "");
  EXPECT_EQ(OtherEntries(dir.path, "out.bin"), 0);
}

TEST(FileWrite, PrivateFilesAreTheOwnersOnly) {
  TempFolder dir;
  const std::string path = dir.path + "/settings";
  ASSERT_TRUE(WriteFileReplacing(path, "k=v\n", 4, FileWriteMode::Private));
  struct stat info {};
  ASSERT_EQ(stat(path.c_str(), &info), 0);
  EXPECT_EQ(info.st_mode & 0777, 0600u);
  EXPECT_EQ(ReadAll(path), "k=v\n");
  EXPECT_EQ(OtherEntries(dir.path, "settings"), 0);
}

TEST(FileWrite, AFailedWriteKeepsTheOldFile) {
  TempFolder dir;
  const std::string path = dir.path + "/keep.txt";
  Touch(path);
  // Nothing written: the old contents stay and the temporary file goes.
  std::string temp;
  FILE* file = OpenTempForWrite(path, &temp);
  ASSERT_NE(file, nullptr);
  std::fputs("half", file);
  EXPECT_FALSE(FinishTempWrite(file, temp, path, false));
  EXPECT_EQ(ReadAll(path), "x");
  EXPECT_EQ(OtherEntries(dir.path, "keep.txt"), 0);
  // A folder that does not exist cannot take the file.
  EXPECT_FALSE(WriteFileReplacing(dir.path + "/missing/file", "y", 1));
  EXPECT_FALSE(FinishTempWrite(nullptr, dir.path + "/none.tmp", dir.path + "/none", true));
  EXPECT_FALSE(PathExists(dir.path + "/none"));
}

// A writer with a file layer of its own writes the temporary file by name and hands it over;
// a link keeps pointing at its file, which takes the new contents.
TEST(FileWrite, ATemporaryWrittenElsewhereIsPutInPlaceOverALinksTarget) {
  TempFolder dir;
  const std::string target = dir.path + "/real.sav";
  const std::string link = dir.path + "/linked.sav";
  Touch(target);
  std::filesystem::create_symlink(target, link);
  const std::string temp = TempPathFor(link);
  EXPECT_EQ(temp, target + ".tmp");
  { std::ofstream(temp, std::ios::binary) << "new"; }
  EXPECT_TRUE(PutTempInPlace(temp, link));
  EXPECT_TRUE(std::filesystem::is_symlink(link));
  EXPECT_EQ(ReadAll(target), "new");
  EXPECT_FALSE(PathExists(temp));
  // A folder under the name cannot be replaced: the file stays away and the temporary goes.
  const std::string blocked = dir.path + "/blocked";
  std::filesystem::create_directories(blocked + "/inside");
  { std::ofstream(TempPathFor(blocked), std::ios::binary) << "y"; }
  EXPECT_FALSE(PutTempInPlace(TempPathFor(blocked), blocked));
  EXPECT_FALSE(PathExists(TempPathFor(blocked)));
  EXPECT_TRUE(std::filesystem::is_directory(blocked + "/inside"));
}

// What a write killed half-way leaves is removed at the next start: "<name>.tmp" anywhere in
// the folder's tree down to eight levels, "<name>.tmp<pid>" of a process that is gone. A
// living process's file, other names, folders and what a link leads to stay.
TEST(FileWrite, TemporariesLeftByKilledWritesAreRemoved) {
  namespace fs = std::filesystem;
  TempFolder root;
  TempFolder outside;
  const fs::path top(root.path);
  auto make = [](const fs::path& p) {
    fs::create_directories(p.parent_path());
    std::ofstream(p) << "x";
  };
  const pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) _exit(0);
  ASSERT_EQ(waitpid(child, nullptr, 0), child);
  const std::string gone = std::to_string(child);
  const std::string alive = std::to_string(getppid());
  const std::string own = std::to_string(getpid());

  fs::path deep = top;
  for (int level = 1; level <= 9; ++level) {
    deep /= "d" + std::to_string(level);
    make(deep / "level.tmp");
  }
  const std::vector<fs::path> removed = {
      top / "config" / "config_user.cfg.xml.tmp",
      top / "greenvale" / "profiles" / "0" / "saved_games" / "adventure" / "slots.dat.tmp",
      top / ("registry.tmp" + gone),
      top / "d1" / "level.tmp",
      top / "d1/d2/d3/d4/d5/d6/d7" / "level.tmp",
      top / "d1/d2/d3/d4/d5/d6/d7/d8" / "level.tmp",
  };
  const std::vector<fs::path> kept = {
      top / ("registry.tmp" + alive),
      top / ("registry.tmp" + own),
      top / "registry.tmpx",
      top / ".tmp",
      top / "slots.dat.tmp.bad",
      top / "slots.dat",
      top / "d1/d2/d3/d4/d5/d6/d7/d8/d9" / "level.tmp",
      fs::path(outside.path) / "far.tmp",
  };
  for (const auto& p : removed) make(p);
  for (const auto& p : kept) make(p);
  fs::create_directories(top / "folder.tmp");
  fs::create_directory_symlink(outside.path, top / "link");
  fs::create_symlink(fs::path(outside.path) / "far.tmp", top / "linked.tmp");

  // With the five levels between d1 and d7 that the list does not name.
  EXPECT_EQ(platform::RemoveLeftTemporaries(root.path), static_cast<int>(removed.size() + 5));
  for (const auto& p : removed) EXPECT_FALSE(fs::exists(p)) << p;
  for (const auto& p : kept) EXPECT_TRUE(fs::exists(p)) << p;
  EXPECT_TRUE(fs::is_directory(top / "folder.tmp"));
  EXPECT_TRUE(fs::is_symlink(top / "linked.tmp"));
  EXPECT_EQ(platform::RemoveLeftTemporaries(root.path + "/no such folder"), 0);
}

// A group of writes stopped between putting its files in place leaves its journal beside the
// staged temporary files, which hold the newer contents: the folder is left as it is.
TEST(FileWrite, TemporariesOfAJournaledGroupStay) {
  namespace fs = std::filesystem;
  TempFolder root;
  const fs::path profile = fs::path(root.path) / "profiles" / "0";
  const fs::path staged = profile / "saved_games" / "adventure" / "autosave.game.tmp";
  fs::create_directories(staged.parent_path());
  std::ofstream(profile / "user.dat.tmp") << "new";
  std::ofstream(staged) << "new";
  std::ofstream(profile / (std::string("progress") + platform::kWriteJournalSuffix)) << "j";
  std::ofstream(fs::path(root.path) / "stray.tmp") << "x";
  EXPECT_EQ(platform::RemoveLeftTemporaries(root.path), 1);
  EXPECT_TRUE(fs::exists(profile / "user.dat.tmp"));
  EXPECT_TRUE(fs::exists(staged));
  EXPECT_FALSE(fs::exists(fs::path(root.path) / "stray.tmp"));
}

// A file staged for a group of writes: its temporary file holds the whole contents, synced,
// and the file itself stays as it was until the temporary file is put in place.
TEST(FileWrite, AStagedTemporaryWaitsBesideTheFileItReplaces) {
  TempFolder dir;
  const std::string path = dir.path + "/pair.sav";
  Touch(path);
  ASSERT_TRUE(WriteTempFile(path, "new", 3));
  EXPECT_EQ(ReadAll(path), "x");
  EXPECT_EQ(ReadAll(TempPathFor(path)), "new");
  EXPECT_TRUE(PutTempInPlace(TempPathFor(path), path));
  EXPECT_EQ(ReadAll(path), "new");
  EXPECT_EQ(OtherEntries(dir.path, "pair.sav"), 0);
  // A folder that does not exist takes no temporary file.
  EXPECT_FALSE(WriteTempFile(dir.path + "/missing/pair.sav", "y", 1));
  EXPECT_FALSE(PathExists(dir.path + "/missing"));
}

}  // namespace files_test
