// The installer for the player (tools/install.sh, run by `tools/dev install`): it puts the
// program, its data, a starter, a desktop file and the icons under the user's XDG folders of a
// temporary home (whose path holds a space), lists what it put, and uninstall takes away
// exactly that: files the game or another program put there stay.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <string>

namespace fs = std::filesystem;

namespace {

std::string read_file(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

void write_file(const fs::path& path, const std::string& bytes) {
  fs::create_directories(path.parent_path());
  std::ofstream(path, std::ios::binary) << bytes;
}

std::string quoted(const fs::path& path) { return "'" + path.string() + "'"; }

// Every file (with its bytes) and every folder under root.
using Tree = std::map<std::string, std::string>;
Tree tree_of(const fs::path& root) {
  Tree tree;
  for (const auto& entry : fs::recursive_directory_iterator(root))
    tree[entry.path().string()] = entry.is_directory() ? std::string("<folder>") : read_file(entry.path());
  return tree;
}

// The paths in which two trees differ, for the failure message.
std::string difference(const Tree& a, const Tree& b) {
  std::string out;
  for (const auto& entry : a)
    if (b.count(entry.first) == 0 || b.at(entry.first) != entry.second) out += "\n  now: " + entry.first;
  for (const auto& entry : b)
    if (a.count(entry.first) == 0) out += "\n  expected: " + entry.first;
  return out;
}

struct InstallTest : ::testing::TestWithParam<bool> {
  fs::path root, home, data_home, program, data;
  std::string environment;

  void SetUp() override {
    char pattern[] = "/tmp/gv install XXXXXX";
    root = mkdtemp(pattern);
    home = root / "home";
    // With XDG_DATA_HOME set, or without it (then ~/.local/share).
    const bool set_data_home = GetParam();
    data_home = set_data_home ? home / "my data" : home / ".local" / "share";
    environment = "HOME=" + quoted(home) + (set_data_home ? " XDG_DATA_HOME=" + quoted(data_home) : " XDG_DATA_HOME=");

    // A built program that says how it was started, and a made data folder.
    program = root / "build";
    write_file(program / "greenvale", "#!/bin/sh\necho \"started $*\"\n");
    fs::permissions(program / "greenvale", fs::perms::owner_all);
    write_file(program / "crashreport", "report");
    write_file(program / "libgvmodmusic.so", "music");
    write_file(program / "libgame.a", "not installed");
    write_file(program / "config" / "config.cfg.xml", "<config/>");
    data = root / "source" / "data";
    write_file(data / "xml" / "resource.xml", "<resources/>");
    write_file(data / "data" / "game" / "field.png", "field");
    write_file(data / ".datagen.json", "{}");
    for (const char* size : {"48", "128", "256"}) write_file(data / "icons" / ("greenvale_" + std::string(size) + ".png"), size);

    // What other programs put in the same folders.
    write_file(data_home / "applications" / "other.desktop", "other");
    write_file(home / ".local" / "bin" / "other", "other");
    write_file(data_home / "icons" / "hicolor" / "48x48" / "apps" / "other.png", "other");
  }
  void TearDown() override {
    std::error_code ec;
    fs::remove_all(root, ec);
  }

  int run(const std::string& arguments) const {
    const std::string command = environment + " bash " + quoted(fs::path(GV_SOURCE_DIR) / "tools" / "install.sh") + " " +
                                arguments + " >" + quoted(root / "log") + " 2>&1";
    const int status = std::system(command.c_str());
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  }
  int install() const { return run("install " + quoted(program) + " " + quoted(data)); }
  int uninstall() const { return run("uninstall"); }
};

TEST_P(InstallTest, InstallPutsEachPieceInItsXdgPlaceAndListsExactlyWhatItAdded) {
  const Tree before = tree_of(home);
  ASSERT_EQ(install(), 0) << read_file(root / "log");
  const fs::path app = data_home / "greenvale";
  const fs::path launcher = home / ".local" / "bin" / "greenvale";

  EXPECT_EQ(read_file(app / "greenvale"), read_file(program / "greenvale"));
  EXPECT_EQ(read_file(app / "libgvmodmusic.so"), "music");
  EXPECT_EQ(read_file(app / "config" / "config.cfg.xml"), "<config/>");
  EXPECT_EQ(read_file(app / "data" / "data" / "game" / "field.png"), "field");
  EXPECT_FALSE(fs::exists(app / "libgame.a"));
  EXPECT_FALSE(fs::exists(app / "data" / ".datagen.json"));
  for (const char* size : {"48", "128", "256"})
    EXPECT_EQ(read_file(data_home / "icons" / "hicolor" / (std::string(size) + "x" + size) / "apps" / "greenvale.png"), size);

  const std::string desktop = read_file(data_home / "applications" / "greenvale.desktop");
  EXPECT_NE(desktop.find("[Desktop Entry]\nType=Application\nName=Green Vale\n"), std::string::npos) << desktop;
  EXPECT_NE(desktop.find("\nExec=\"" + launcher.string() + "\"\n"), std::string::npos) << desktop;
  EXPECT_NE(desktop.find("\nIcon=greenvale\n"), std::string::npos);

  // The starter runs the installed program on the installed data, passing its arguments on.
  const std::string command = quoted(launcher) + " -windowed >" + quoted(root / "started") + " 2>&1";
  ASSERT_EQ(std::system(command.c_str()), 0);
  EXPECT_EQ(read_file(root / "started"), "started -changedir=" + (app / "data").string() + " -windowed\n");

  // The list names every file and folder that was not there before, and nothing else.
  std::set<std::string> added, listed;
  for (const auto& entry : tree_of(home))
    if (before.count(entry.first) == 0) added.insert(entry.first);
  std::istringstream list(read_file(app / "installed-files"));
  for (std::string line; std::getline(list, line);) listed.insert(line.substr(2));
  EXPECT_EQ(listed, added);
}

TEST_P(InstallTest, UninstallTakesAwayExactlyWhatInstallPutAndKeepsWhatTheGameAdded) {
  const Tree before = tree_of(home);
  ASSERT_EQ(install(), 0) << read_file(root / "log");
  // Installing again replaces the first install as a whole.
  ASSERT_EQ(install(), 0) << read_file(root / "log");
  const fs::path log = data_home / "greenvale" / "greenvale.log";
  write_file(log, "the game ran");
  ASSERT_EQ(uninstall(), 0) << read_file(root / "log");
  Tree expected = before;
  expected[(data_home / "greenvale").string()] = "<folder>";
  expected[log.string()] = "the game ran";
  EXPECT_TRUE(tree_of(home) == expected) << difference(tree_of(home), expected);

  // The program's folder, emptied by the player, was there before the next install: it stays.
  fs::remove(log);
  const Tree emptied = tree_of(home);
  ASSERT_EQ(install(), 0) << read_file(root / "log");
  ASSERT_EQ(uninstall(), 0) << read_file(root / "log");
  EXPECT_TRUE(tree_of(home) == emptied) << difference(tree_of(home), emptied);
  // From a clean home, install and uninstall leave the home as it was.
  fs::remove(data_home / "greenvale");
  ASSERT_EQ(install(), 0) << read_file(root / "log");
  ASSERT_EQ(uninstall(), 0) << read_file(root / "log");
  EXPECT_TRUE(tree_of(home) == before) << difference(tree_of(home), before);
  // Nothing installed: uninstall changes nothing and does not fail.
  ASSERT_EQ(uninstall(), 0);
  EXPECT_TRUE(tree_of(home) == before);
}

TEST_P(InstallTest, AFileOfAnotherProgramInTheWayStopsTheInstallBeforeAnythingIsWritten) {
  write_file(home / ".local" / "bin" / "greenvale", "someone else's");
  const Tree before = tree_of(home);
  EXPECT_NE(install(), 0);
  EXPECT_NE(read_file(root / "log").find("already exists"), std::string::npos) << read_file(root / "log");
  EXPECT_EQ(tree_of(home), before);
}

TEST_P(InstallTest, AListLineOutsideTheInstallFoldersIsNeverRemoved) {
  ASSERT_EQ(install(), 0) << read_file(root / "log");
  const fs::path outside = root / "outside.txt";
  write_file(outside, "keep");
  std::ofstream(data_home / "greenvale" / "installed-files", std::ios::app)
      << "f " << outside.string() << "\nf " << (data_home / ".." / "outside.txt").string() << "\n";
  ASSERT_EQ(uninstall(), 0) << read_file(root / "log");
  EXPECT_EQ(read_file(outside), "keep");
  EXPECT_FALSE(fs::exists(data_home / "greenvale"));
}

INSTANTIATE_TEST_SUITE_P(DataHome, InstallTest, ::testing::Values(true, false),
                         [](const ::testing::TestParamInfo<bool>& info) {
                           return info.param ? std::string("XdgDataHomeSet") : std::string("XdgDataHomeUnset");
                         });

}  // namespace
