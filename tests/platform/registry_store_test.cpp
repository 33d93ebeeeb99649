// The key store that keeps the engine's settings: typed values under case-insensitive key
// paths, one file rewritten whole, damaged files set aside.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>

#include "platform/RegistryStore.h"
#include "platform/WinMessages.h"

namespace registry_store_test {

using namespace platform;

namespace {

struct TempFolder {
  std::string path;
  TempFolder() {
    char tmpl[] = "/tmp/gv_registry_XXXXXX";
    path = mkdtemp(tmpl);
  }
  ~TempFolder() { std::system(("rm -rf '" + path + "'").c_str()); }
};

std::string Dword(uint32_t v) {
  std::string s(4, '\0');
  for (int i = 0; i < 4; ++i) s[static_cast<size_t>(i)] = static_cast<char>((v >> (8 * i)) & 0xFF);
  return s;
}

std::string ReadFile(const std::string& path) {
  std::ifstream f(path, std::ios::binary);
  std::stringstream ss;
  ss << f.rdbuf();
  return ss.str();
}

bool Exists(const std::string& path) {
  struct stat st;
  return stat(path.c_str(), &st) == 0;
}

const char kKey[] = "HKEY_CURRENT_USER\\SOFTWARE\\Fernbrook\\Green Vale";

}  // namespace

TEST(RegistryStore, RoundTripThroughTheFile) {
  TempFolder t;
  std::string path = t.path + "/sub/registry";
  std::string awkward("line\nbreak=%[x]\t\x01\xC0\xFF", 17);
  {
    RegistryStore store(path);
    EXPECT_FALSE(store.KeyExists(kKey));
    ASSERT_TRUE(store.SetValue(kKey, "MusicVolume", REG_DWORD, Dword(85)));
    ASSERT_TRUE(store.SetValue(kKey, "PreferredX", REG_DWORD, Dword(0xFFFFFFFB)));
    ASSERT_TRUE(store.SetValue(std::string(kKey) + "\\Test3D", "RuntimeError", REG_SZ, awkward));
    ASSERT_TRUE(store.SetValue(kKey, "", REG_SZ, ""));
    ASSERT_TRUE(store.SetValue(kKey, "Blob", REG_BINARY, std::string("\x00\x10\x20", 3)));
    ASSERT_TRUE(store.SetValue(kKey, "Odd dword", REG_DWORD, "12"));
  }
  RegistryStore again(path);
  struct Case {
    std::string key, name;
    uint32_t type;
    std::string data;
  } cases[] = {
      {kKey, "MusicVolume", REG_DWORD, Dword(85)},
      {"hkey_current_user\\software\\FERNBROOK\\green vale", "musicvolume", REG_DWORD, Dword(85)},
      {std::string(kKey) + "\\", "PreferredX", REG_DWORD, Dword(0xFFFFFFFB)},
      {std::string(kKey) + "\\Test3D", "RuntimeError", REG_SZ, awkward},
      {kKey, "", REG_SZ, ""},
      {kKey, "Blob", REG_BINARY, std::string("\x00\x10\x20", 3)},
      {kKey, "Odd dword", REG_DWORD, "12"},
  };
  for (const Case& c : cases) {
    uint32_t type = 99;
    std::string data;
    ASSERT_TRUE(again.QueryValue(c.key, c.name, type, data)) << c.key << " / " << c.name;
    EXPECT_EQ(type, c.type) << c.name;
    EXPECT_EQ(data, c.data) << c.name;
  }
  // Parents of a key exist; missing values and keys are absent.
  EXPECT_TRUE(again.KeyExists("HKEY_CURRENT_USER\\SOFTWARE"));
  uint32_t type;
  std::string data;
  EXPECT_FALSE(again.QueryValue(kKey, "SfxVolume", type, data));
  EXPECT_FALSE(again.QueryValue("HKEY_CURRENT_USER\\SOFTWARE\\Other", "MusicVolume", type, data));
  // Nothing but the file is left in the folder (the temporary file was renamed).
  EXPECT_EQ(std::system(("test $(ls -A '" + t.path + "/sub' | wc -l) -eq 1").c_str()), 0);
}

TEST(RegistryStore, DamagedFilesGiveDefaultsAndAreSetAside) {
  const char* damaged[] = {
      "",                                                  // empty
      "some other file\n",                                 // wrong header
      "greenvale-registry 1\nMusicVolume=dword:85\n",      // value outside a key
      "greenvale-registry 1\n[K]\nA=dword:99999999999\n",  // number too big
      "greenvale-registry 1\n[K]\nA=dword:-1\n",
      "greenvale-registry 1\n[K]\nA=sz:%4\n",              // cut escape
      "greenvale-registry 1\n[K]\nA=sz:%zz\n",
      "greenvale-registry 1\n[K]\nA=hex(3):ABC\n",         // odd hex
      "greenvale-registry 1\n[K\nA=dword:1\n",
      "greenvale-registry 1\n[K]\nA=float:1.5\n",
      "greenvale-registry 1\n[K]\nno equals sign\n",
      "greenvale-registry 1\n[]\n",
  };
  for (const char* text : damaged) {
    TempFolder t;
    std::string path = t.path + "/registry";
    std::ofstream(path, std::ios::binary) << text;
    RegistryStore store(path);
    uint32_t type;
    std::string data;
    EXPECT_FALSE(store.QueryValue("K", "A", type, data)) << text;
    EXPECT_FALSE(store.KeyExists("K")) << text;
    EXPECT_TRUE(Exists(path + ".bad")) << text;
    EXPECT_EQ(ReadFile(path + ".bad"), text);
    // The store works on: a write makes a fresh file.
    EXPECT_TRUE(store.SetValue("K", "A", REG_DWORD, Dword(1))) << text;
    RegistryStore reread(path);
    EXPECT_TRUE(reread.QueryValue("K", "A", type, data)) << text;
  }
}

// A file cut at a line's end, or with one bit changed, still reads as lines: the check on its
// first line tells. Every cut and every flipped bit of a written file is found; through the
// store such a file is set aside with its bytes. A file of the form written before the check
// (no check on its first line) reads as it always did, and its next write adds the check.
TEST(RegistryStore, EveryCutAndEveryFlippedBitOfAWrittenFileIsFound) {
  TempFolder t;
  const std::string path = t.path + "/registry";
  {
    RegistryStore store(path);
    ASSERT_TRUE(store.SetValue(kKey, "MusicVolume", REG_DWORD, Dword(85)));
    ASSERT_TRUE(store.SetValue(kKey, "Name", REG_SZ, "Wren"));
    ASSERT_TRUE(store.SetValue(std::string(kKey) + "\\Test3D", "Blob", REG_BINARY, std::string("\x00\x10", 2)));
  }
  const std::string whole = ReadFile(path);
  ASSERT_TRUE(RegistryStore::ParseText(whole, nullptr, nullptr));
  for (size_t cut = 0; cut < whole.size(); ++cut)
    EXPECT_FALSE(RegistryStore::ParseText(whole.substr(0, cut), nullptr, nullptr)) << "cut at " << cut;
  for (size_t at = 0; at < whole.size(); ++at) {
    for (int bit = 0; bit < 8; ++bit) {
      std::string flipped = whole;
      flipped[at] = static_cast<char>(flipped[at] ^ (1 << bit));
      EXPECT_FALSE(RegistryStore::ParseText(flipped, nullptr, nullptr)) << "byte " << at << " bit " << bit;
    }
  }

  // Through the store: cut after its first value's line, and with the volume's 8 made a 9.
  const size_t firstValueEnd = whole.find("MusicVolume=dword:85\n") + std::strlen("MusicVolume=dword:85\n");
  std::string nine = whole;
  nine[nine.find("dword:85") + 6] = '9';
  for (const std::string& damaged : {whole.substr(0, firstValueEnd), nine}) {
    std::ofstream(path, std::ios::binary) << damaged;
    RegistryStore store(path);
    uint32_t type;
    std::string data;
    EXPECT_FALSE(store.QueryValue(kKey, "MusicVolume", type, data)) << damaged;
    EXPECT_EQ(ReadFile(path + ".bad"), damaged);
    std::remove((path + ".bad").c_str());
  }

  const std::string older = "greenvale-registry 1\n[K]\nA=dword:5\n";
  std::ofstream(path, std::ios::binary) << older;
  RegistryStore store(path);
  uint32_t type = 0;
  std::string data;
  ASSERT_TRUE(store.QueryValue("K", "A", type, data));
  EXPECT_EQ(data, Dword(5));
  EXPECT_FALSE(Exists(path + ".bad"));
  ASSERT_TRUE(store.SetValue("K", "A", REG_DWORD, Dword(4)));
  EXPECT_EQ(ReadFile(path), "greenvale-registry 1 check=14:CC28BBFD\n[K]\nA=dword:4\n");
  // Without the check a cut at a line's end cannot be told; a cut inside a line still can.
  EXPECT_FALSE(RegistryStore::ParseText(older.substr(0, older.size() - 1), nullptr, nullptr));
}

TEST(RegistryStore, AFailedWriteIsReportedAndChangesNothing) {
  TempFolder t;
  // A file where the folder should be: the store's folder cannot be made.
  std::ofstream(t.path + "/blocker") << "x";
  RegistryStore blocked(t.path + "/blocker/registry");
  EXPECT_FALSE(blocked.SetValue(kKey, "MusicVolume", REG_DWORD, Dword(1)));
  EXPECT_FALSE(blocked.CreateKey(kKey));
  uint32_t type;
  std::string data;
  EXPECT_FALSE(blocked.QueryValue(kKey, "MusicVolume", type, data));
  EXPECT_FALSE(blocked.KeyExists(kKey));

  // A write that fails after good ones leaves the earlier values in memory and on disk.
  std::string path = t.path + "/ok/registry";
  RegistryStore store(path);
  ASSERT_TRUE(store.SetValue(kKey, "A", REG_DWORD, Dword(1)));
  std::string before = ReadFile(path);
  ASSERT_EQ(std::system(("rm -rf '" + t.path + "/ok' && touch '" + t.path + "/ok'").c_str()), 0);
  EXPECT_FALSE(store.SetValue(kKey, "A", REG_DWORD, Dword(2)));
  ASSERT_TRUE(store.QueryValue(kKey, "A", type, data));
  EXPECT_EQ(data, Dword(1));
}

TEST(RegistryStore, SetAsideCopiesAreNumberedAndNeverReplaced) {
  TempFolder t;
  const std::string path = t.path + "/registry";
  std::ofstream(path + ".bad", std::ios::binary) << "first damage";
  std::ofstream(path + ".bad2", std::ios::binary) << "second damage";
  std::ofstream(path, std::ios::binary) << "third damage";
  RegistryStore store(path);
  EXPECT_FALSE(store.KeyExists("K"));
  EXPECT_EQ(ReadFile(path + ".bad"), "first damage");
  EXPECT_EQ(ReadFile(path + ".bad2"), "second damage");
  EXPECT_EQ(ReadFile(path + ".bad3"), "third damage");
  EXPECT_FALSE(Exists(path));
}

TEST(RegistryStore, ADamagedFileThatCannotBeSetAsideIsNeverSavedOver) {
  TempFolder t;
  // A name one character short of the longest a folder entry may have: the file exists, but
  // no name with ".bad" added can.
  const std::string path = t.path + "/" + std::string(254, 'r');
  const std::string damaged = "not settings\n";
  {
    std::ofstream out(path, std::ios::binary);
    ASSERT_TRUE(out.good());
    out << damaged;
  }
  RegistryStore store(path);
  EXPECT_FALSE(store.KeyExists("K"));
  EXPECT_FALSE(store.SetValue("K", "A", REG_DWORD, Dword(1)));
  EXPECT_EQ(ReadFile(path), damaged);
}

TEST(RegistryStore, AStoreThatCannotBeReadIsLeftAlone) {
  TempFolder t;
  // A folder where the file should be cannot be read as a file.
  const std::string folderPath = t.path + "/registry";
  ASSERT_EQ(mkdir(folderPath.c_str(), 0700), 0);
  RegistryStore inFolder(folderPath);
  EXPECT_FALSE(inFolder.KeyExists("K"));
  EXPECT_FALSE(inFolder.SetValue("K", "A", REG_DWORD, Dword(1)));
  struct stat st;
  ASSERT_EQ(stat(folderPath.c_str(), &st), 0);
  EXPECT_TRUE(S_ISDIR(st.st_mode));
  EXPECT_FALSE(Exists(folderPath + ".bad"));

  if (geteuid() == 0) GTEST_SKIP() << "permissions do not stop the superuser";
  const std::string path = t.path + "/locked";
  const std::string good = "greenvale-registry 1\n[K]\nA=dword:5\n";
  std::ofstream(path, std::ios::binary) << good;
  ASSERT_EQ(chmod(path.c_str(), 0), 0);
  RegistryStore locked(path);
  uint32_t type;
  std::string data;
  EXPECT_FALSE(locked.QueryValue("K", "A", type, data));
  EXPECT_FALSE(locked.SetValue("K", "A", REG_DWORD, Dword(1)));
  EXPECT_FALSE(Exists(path + ".bad"));
  chmod(path.c_str(), 0600);
  EXPECT_EQ(ReadFile(path), good);
}

TEST(RegistryStore, TemporariesOfDeadProcessesAreRemovedAtStart) {
  TempFolder t;
  const std::string path = t.path + "/registry";
  const pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) _exit(0);
  ASSERT_EQ(waitpid(child, nullptr, 0), child);
  const std::string dead = path + ".tmp" + std::to_string(child);
  const std::string alive = path + ".tmp" + std::to_string(getppid());
  const std::string other = path + ".tmpx1";
  for (const std::string* f : {&dead, &alive, &other}) std::ofstream(*f) << "partial";
  RegistryStore store(path);
  EXPECT_FALSE(store.KeyExists("K"));
  EXPECT_FALSE(Exists(dead));
  EXPECT_TRUE(Exists(alive));
  EXPECT_TRUE(Exists(other));
}

TEST(RegistryStore, AValueItAlreadyHoldsIsNotWrittenAgain) {
  TempFolder t;
  const std::string path = t.path + "/registry";
  RegistryStore store(path);
  ASSERT_TRUE(store.SetValue(kKey, "MusicVolume", REG_DWORD, Dword(85)));
  struct stat before, after;
  ASSERT_EQ(stat(path.c_str(), &before), 0);
  EXPECT_TRUE(store.SetValue(kKey, "MusicVolume", REG_DWORD, Dword(85)));
  ASSERT_EQ(stat(path.c_str(), &after), 0);
  EXPECT_EQ(before.st_ino, after.st_ino) << "an unchanged value rewrote the file";
  // Any difference (value, type or the name's letter case) is a change.
  EXPECT_TRUE(store.SetValue(kKey, "MusicVolume", REG_DWORD, Dword(86)));
  ASSERT_EQ(stat(path.c_str(), &after), 0);
  EXPECT_NE(before.st_ino, after.st_ino);
  RegistryStore reread(path);
  uint32_t type;
  std::string data;
  ASSERT_TRUE(reread.QueryValue(kKey, "musicvolume", type, data));
  EXPECT_EQ(data, Dword(86));
}

TEST(RegistryStore, AStoreThatIsALinkIsWrittenThroughToItsTarget) {
  TempFolder t;
  ASSERT_EQ(mkdir((t.path + "/real").c_str(), 0700), 0);
  const std::string target = t.path + "/real/settings";
  const std::string path = t.path + "/registry";
  std::ofstream(target, std::ios::binary) << "greenvale-registry 1\n";
  ASSERT_EQ(symlink("real/settings", path.c_str()), 0);
  RegistryStore store(path);
  ASSERT_TRUE(store.SetValue("K", "A", REG_DWORD, Dword(3)));
  struct stat st;
  ASSERT_EQ(lstat(path.c_str(), &st), 0);
  EXPECT_TRUE(S_ISLNK(st.st_mode));
  // The first line carries the size and CRC-32 of the 14 bytes after it.
  EXPECT_EQ(ReadFile(target), "greenvale-registry 1 check=14:83692D3A\n[K]\nA=dword:3\n");

  // A damaged target is set aside beside itself; the link stays for the fresh file.
  std::ofstream(target, std::ios::binary) << "damaged";
  RegistryStore again(path);
  EXPECT_FALSE(again.KeyExists("K"));
  EXPECT_EQ(ReadFile(target + ".bad"), "damaged");
  ASSERT_TRUE(again.SetValue("K", "A", REG_DWORD, Dword(4)));
  ASSERT_EQ(lstat(path.c_str(), &st), 0);
  EXPECT_TRUE(S_ISLNK(st.st_mode));
}

TEST(RegistryStore, KeyPathsNormalise) {
  EXPECT_EQ(RegistryStore::NormalKey("\\A\\\\B\\"), "A\\B");
  EXPECT_EQ(RegistryStore::NormalKey(""), "");
  EXPECT_EQ(RegistryStore::NormalKey("A/B"), "A/B");
}

// The user's store lives in the configuration folder of the moment it is asked for: a second
// run in one process with another home reads that home's settings, never what the first run
// kept in memory, and the first home's file keeps its own value.
TEST(RegistryStore, TheUsersStoreFollowsTheConfigurationFolder) {
  const char* before = std::getenv("XDG_CONFIG_HOME");
  const std::string kept = before ? before : "";
  TempFolder first, second;
  setenv("XDG_CONFIG_HOME", first.path.c_str(), 1);
  RegistryStore& a = RegistryStore::User();
  EXPECT_EQ(a.Path(), first.path + "/greenvale/registry");
  ASSERT_TRUE(a.SetValue(kKey, "Last", REG_DWORD, Dword(7)));

  setenv("XDG_CONFIG_HOME", second.path.c_str(), 1);
  RegistryStore& b = RegistryStore::User();
  EXPECT_EQ(b.Path(), second.path + "/greenvale/registry");
  uint32_t type = 0;
  std::string data;
  EXPECT_FALSE(b.QueryValue(kKey, "Last", type, data));
  EXPECT_FALSE(b.KeyExists(kKey));

  setenv("XDG_CONFIG_HOME", first.path.c_str(), 1);
  ASSERT_TRUE(RegistryStore::User().QueryValue(kKey, "Last", type, data));
  EXPECT_EQ(data, Dword(7));
  if (before)
    setenv("XDG_CONFIG_HOME", kept.c_str(), 1);
  else
    unsetenv("XDG_CONFIG_HOME");
}

}  // namespace registry_store_test
