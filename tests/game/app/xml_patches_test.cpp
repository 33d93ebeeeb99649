// Discovery of the XML patches over fixture trees of data and quest folders and archives.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <utility>
#include <vector>

#include "core/Log.h"
#include "engine/app/app_fixture.h"
#include "engine/res/PakWriter.h"
#include "game/app/XmlPatches.h"
#include "tests/core/support/CoreTestEnv.h"

namespace xml_patches_test {

namespace fs = std::filesystem;
namespace green_vale = zorel::green_vale;

namespace {

using Registrations = std::vector<std::pair<std::string, std::string>>;

// Makes the parent folders first, since opening a stream does not create them. The temporary
// stream closes at the end of its statement, so the text is on disk before discovery looks for it.
// The default text serves the tests in which only the file's name matters.
void write_file(const std::string& path, const std::string& text = "<root/>") {
  fs::create_directories(fs::path(path).parent_path());
  std::ofstream(path) << text;
}

std::string version_file(const std::string& version) { return "<version ver=\"" + version + "\"/>"; }

// Collects what discovery hands to its two callbacks: the archives to mount and the pairs of
// document and patch. The tests write relative paths, so they depend on env having set the working
// folder before the first write_file.
struct Patches : ::testing::Test {
  gvtest::TestEnvironment env;  // the tree is built in the working folder
  std::vector<std::string> mounted;
  Registrations registered;

  void discover() {
    green_vale::discover_xml_patches(
        [this](const std::string& archive) {
          // The answer is true for every archive, so what discovery does after a refused mount is
          // not exercised here.
          mounted.push_back(archive);
          return true;
        },
        [this](const std::string& document, const std::string& patch) { registered.emplace_back(document, patch); });
  }
};

// The key is the path below "xml" or below the quest's own folder, here "sub\a.xml" for both
// files. The paths are compared as text, so the mix of "quests/" and backslashes is part of the
// expected result.
TEST_F(Patches, AQuestFolderOfThisVersionPatchesTheDataFileOfTheSameRelativePath) {
  write_file("xml/sub/a.xml");
  write_file("quests/q1/version.dat", version_file("1.76"));
  write_file("quests/q1/sub/a.xml");
  discover();
  EXPECT_EQ(registered, (Registrations{{"xml\\sub\\a.xml", "quests/q1\\sub\\a.xml"}}));
}

struct VersionCase {
  const char* version_file;  // null: no version file
  bool contributes;
};

class QuestFolderVersion : public ::testing::TestWithParam<VersionCase> {};

// One data file and one quest file share the key "a.xml", so the version alone decides between one
// registration and none.
TEST_P(QuestFolderVersion, DecidesWhetherTheFolderContributes) {
  gvtest::TestEnvironment env;
  write_file("xml/a.xml");
  write_file("quests/q1/a.xml");
  if (GetParam().version_file != nullptr) write_file("quests/q1/version.dat", GetParam().version_file);
  Registrations registered;
  green_vale::discover_xml_patches([](const std::string&) { return true; },
                                   [&](const std::string& d, const std::string& p) { registered.emplace_back(d, p); });
  EXPECT_EQ(registered.size(), GetParam().contributes ? 1u : 0u) << (GetParam().version_file ? GetParam().version_file : "none");
}

// The limit is inclusive: 1.76 and 1.75 pass and 1.77 does not. " 1.5beta" counts as 1.5, because
// leading blanks and trailing text are ignored. The C library's number reading accepts "nan" and
// "-inf", and the latter is below any limit, so both need a refusal of their own.
INSTANTIATE_TEST_SUITE_P(
    Versions, QuestFolderVersion,
    ::testing::Values(VersionCase{"<version ver=\"1.76\"/>", true}, VersionCase{"<version ver=\"1.75\"/>", true},
                      VersionCase{"<version ver=\"1.77\"/>", false}, VersionCase{"<version ver=\" 1.5beta\"/>", true},
                      VersionCase{nullptr, false},
                      // No number at all is no version of any game.
                      VersionCase{"<version/>", false}, VersionCase{"<version ver=\"new\"/>", false},
                      VersionCase{"<version ver=\"nan\"/>", false}, VersionCase{"<version ver=\"-inf\"/>", false},
                      VersionCase{"<other ver=\"1.0\"/>", false}, VersionCase{"not xml at all <", false}));

TEST_F(Patches, SameNamedFilesOfDifferentFoldersStayApart) {
  write_file("xml/a/level.xml");
  write_file("xml/b/level.xml");
  write_file("quests/q1/version.dat", version_file("1.0"));
  write_file("quests/q1/b/level.xml");
  discover();
  EXPECT_EQ(registered, (Registrations{{"xml\\b\\level.xml", "quests/q1\\b\\level.xml"}}));
}

// "Level.XML" and "level.xml" each become a key with a single path, and a single path registers
// nothing.
TEST_F(Patches, NamesThatDifferOnlyInCaseAreDifferentKeys) {
  write_file("xml/Level.XML");
  write_file("quests/q1/version.dat", version_file("1.0"));
  write_file("quests/q1/level.xml");
  discover();
  EXPECT_TRUE(registered.empty());
}

// With no data file, the first quest path takes the document's place and keeps its bare form,
// "q1\new.xml". Only the paths after it get the "quests/" prefix. The result also depends on q1
// being visited before q2.
TEST_F(Patches, ANameFoundOnceRegistersNothingAndOneOnlyInQuestsUsesTheFirstQuestPath) {
  write_file("xml/alone.xml");
  write_file("quests/q1/version.dat", version_file("1.0"));
  write_file("quests/q2/version.dat", version_file("1.0"));
  write_file("quests/q1/new.xml");
  write_file("quests/q2/new.xml");
  discover();
  EXPECT_EQ(registered, (Registrations{{"q1\\new.xml", "quests/q2\\new.xml"}}));
}

// "x.svn.old" holds b.xml on both sides, so entering it would register a pair: ".svn" anywhere in
// a folder's name is enough to keep it out. The quest folder "x.svn" is passed over too, in spite
// of its valid version file.
TEST_F(Patches, SvnFoldersAreNeverEnteredAndOnlyXmlFilesCount) {
  write_file("xml/a.xml");
  write_file("xml/.svn/a.xml");
  write_file("xml/sub/x.svn.old/b.xml");
  write_file("quests/q1/version.dat", version_file("1.0"));
  write_file("quests/q1/.svn/a.xml");
  write_file("quests/q1/a.txt");
  write_file("quests/q1/A.Xml ");
  write_file("quests/q1/sub/x.svn.old/b.xml");
  write_file("quests/x.svn/version.dat", version_file("1.0"));
  write_file("quests/x.svn/a.xml");
  discover();
  EXPECT_TRUE(registered.empty());
}

// The three other archives are left out for different reasons: a later version, no version file,
// and content that is no archive. The accepted one yields the same form of patch path as a quest
// folder on disk would.
TEST_F(Patches, OnlyArchivesOfThisVersionAreMountedAndRead) {
  write_file("xml/sub/a.xml");
  fs::create_directories("quests");
  ASSERT_TRUE(Nimb::WritePakFile("quests/good.pak", {{"quests\\q2\\version.dat", version_file("1.76")},
                                                     {"quests\\q2\\sub\\a.xml", "<root/>"}}));
  ASSERT_TRUE(Nimb::WritePakFile("quests/later.pak", {{"quests\\q3\\version.dat", version_file("1.77")},
                                                      {"quests\\q3\\sub\\a.xml", "<root/>"}}));
  ASSERT_TRUE(Nimb::WritePakFile("quests/none.pak", {{"quests\\q4\\sub\\a.xml", "<root/>"}}));
  write_file("quests/broken.pak", "no archive");
  discover();
  EXPECT_EQ(mounted, (std::vector<std::string>{"quests\\good.pak"}));
  EXPECT_EQ(registered, (Registrations{{"xml\\sub\\a.xml", "quests/q2\\sub\\a.xml"}}));
}

// read_pak_version gives the name of the entry, while read_archive_version gives the version text
// inside it. A missing archive reads as "99999", which is above the game's version and so is
// refused by the ordinary comparison. In the map, "quests\q\x.xml" loses "quests\" to become the
// path "q\x.xml", and loses the quest folder as well to become the key "x.xml".
TEST(PatchParts, TheArchivesVersionFileIsFoundByNameInAnyFolderAndCase) {
  gvtest::TestEnvironment env;
  ASSERT_TRUE(Nimb::WritePakFile("p.pak", {{"quests\\q\\Version.DAT", version_file("1.5")}, {"quests\\q\\x.xml", "<root/>"}}));
  EXPECT_EQ(green_vale::read_pak_version("p.pak"), "quests\\q\\Version.DAT");
  EXPECT_EQ(green_vale::read_archive_version("p.pak"), "1.5");
  EXPECT_EQ(green_vale::read_pak_version("missing.pak"), "");
  EXPECT_EQ(green_vale::read_archive_version("missing.pak"), "99999");
  green_vale::PatchMap patches;
  EXPECT_TRUE(green_vale::list_pak_xml_files("p.pak", patches));
  EXPECT_EQ(patches, (green_vale::PatchMap{{"x.xml", {"q\\x.xml"}}}));
  EXPECT_FALSE(green_vale::list_pak_xml_files("missing.pak", patches));
}

// A version file of the given size in bytes: the element, then blanks.
std::string padded_version_file(long size) {
  std::string text = version_file("1.5");
  // The blanks follow the closed element, so the version still reads as 1.5. The size must be at
  // least the element's 20 characters, or resize would cut it short.
  text.resize(static_cast<size_t>(size), ' ');
  return text;
}

// The limit itself is still allowed: 4095 and 4096 bytes read as "1.5", and 4097 gives "99999".
// The file on disk and the archive entry must agree at each size.
TEST(PatchParts, AVersionFileLargerThanOneCanBeIsRefusedByNameOnDiskAndInAnArchive) {
  gvtest::TestEnvironment env;
  const long limit = green_vale::max_version_file_bytes;
  ASSERT_EQ(limit, 4096);
  struct Case {
    long size;
    const char* version;
  } cases[] = {{limit - 1, "1.5"}, {limit, "1.5"}, {limit + 1, "99999"}};
  for (const Case& c : cases) {
    write_file("q/version.dat", padded_version_file(c.size));
    ASSERT_EQ(fs::file_size("q/version.dat"), static_cast<uintmax_t>(c.size));
    ASSERT_TRUE(Nimb::WritePakFile("p.pak", {{"quests\\q\\version.dat", padded_version_file(c.size)}}));
    coretest::LogTail log;
    EXPECT_EQ(green_vale::read_version("q/version.dat"), c.version) << c.size;
    EXPECT_EQ(green_vale::read_archive_version("p.pak"), c.version) << c.size;
    // Flushed before the text is read, so that a message still held in a buffer is not missed.
    zorel::default_log().flush();
    const std::string text = log.text();
    const bool refused = c.size > limit;
    EXPECT_EQ(text.find("'q/version.dat' is larger than a version file can be") != std::string::npos, refused) << text;
    EXPECT_EQ(text.find("'p.pak: quests\\q\\version.dat' is larger") != std::string::npos, refused) << text;
  }
}

// The first path is the document and each later one becomes a patch of it, so three paths give two
// registrations. "b.xml" has only its document and gives none.
TEST(PatchParts, RegistrationTakesEveryLaterPathInOrder) {
  const green_vale::PatchMap patches = {{"a.xml", {"xml\\a.xml", "q1\\a.xml", "q2\\a.xml"}}, {"b.xml", {"xml\\b.xml"}}};
  Registrations registered;
  green_vale::register_xml_patches(patches, [&](const std::string& d, const std::string& p) { registered.emplace_back(d, p); });
  EXPECT_EQ(registered, (Registrations{{"xml\\a.xml", "quests/q1\\a.xml"}, {"xml\\a.xml", "quests/q2\\a.xml"}}));
}

// "1.7x" is read as 1.7 and passes, while "" and "v1" hold no leading number and fail. "99999",
// the text returned for an unreadable version, fails simply by being too large.
TEST(PatchParts, VersionTextsAreReadAsTheCLibraryReadsADecimalNumber) {
  EXPECT_TRUE(green_vale::version_qualifies("1.76", 1.76));
  EXPECT_TRUE(green_vale::version_qualifies("  1.759999", 1.76));
  EXPECT_FALSE(green_vale::version_qualifies("1.760001", 1.76));
  EXPECT_TRUE(green_vale::version_qualifies("1.7x", 1.76));
  EXPECT_FALSE(green_vale::version_qualifies("99999", 1.76));
  EXPECT_FALSE(green_vale::version_qualifies("", 1.76));
  EXPECT_FALSE(green_vale::version_qualifies("v1", 1.76));
}

}  // namespace

}  // namespace xml_patches_test
