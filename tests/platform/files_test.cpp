#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>

#include "platform/FileLookup.h"
#include "platform/Folders.h"
#include "platform/SharedLibrary.h"
#include "platform/Time.h"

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
