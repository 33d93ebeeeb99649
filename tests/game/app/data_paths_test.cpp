// The identifiers read from the data folder, the profile paths and the move of profile files
// from the older layout.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "core/lumora/skins/SkinSetup.h"
#include "engine/app/AppDataPath.h"
#include "engine/app/app_fixture.h"
#include "engine/res/PakInterface.h"
#include "engine/res/PakWriter.h"
#include "game/app/DataPaths.h"

namespace fs = std::filesystem;
namespace green_vale = zorel::green_vale;

namespace {

// An output stream creates no folders, so the parent is made first. The path therefore needs a
// folder part, as a bare file name has an empty parent. The stream is a temporary and closes at
// the end of its statement, so the file is complete on return.
void write_file(const std::string& path, const std::string& text) {
  fs::create_directories(fs::path(path).parent_path());
  std::ofstream(path) << text;
}

// A file that cannot be opened reads as "", the same as an empty one, so only a comparison with
// non-empty text also proves that the file exists.
std::string read_file(const std::string& path) {
  std::ifstream in(path);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

struct DataPaths : ::testing::Test {
  gvtest::TestEnvironment env;  // also the working folder
  std::string app_data;
  void SetUp() override {
    // The order counts: the application data folder is set before its path is asked for, and
    // clean() needs that path to build the folders it removes.
    green_vale::reset_data_paths();
    Nimb::SetAppDataApplicationPresent(true);
    Nimb::SetAppDataFolder("\\Zorel57\\GreenValeGrand\\");
    // The engine keeps the first path it computed for the whole process: start clean there.
    app_data = Nimb::GetAppDataPath();
    clean();
  }
  void clean() {
    std::error_code ec;
    fs::remove_all(app_data + "profiles", ec);
    fs::remove_all(app_data + "greenvale", ec);
    // As app_data ends in a slash, this is the first folder spelled with a double slash, the form
    // that an empty publisher produces.
    fs::remove_all(app_data + "/profiles", ec);
  }
  void TearDown() override {
    clean();
    Nimb::SetAppDataApplicationPresent(false);
    green_vale::reset_data_paths();
  }
};

// The first two reads find no file and give "", and that answer is not kept: once the files are
// written the same calls return their values. The id is the folder name in lower case, "GreenVale"
// to "greenvale".
TEST_F(DataPaths, IdentifiersComeFromTheDataFolderAndAMissingFileIsRetried) {
  EXPECT_EQ(green_vale::publisher_folder(), "");
  EXPECT_EQ(green_vale::language_id(), "");
  write_file("xml/publisher.xml", "<path folder=\"GreenVale\"/>");
  write_file("xml/language_id.xml", "<language lang=\"en\"/>");
  EXPECT_EQ(green_vale::publisher_folder(), "GreenVale");
  EXPECT_EQ(green_vale::publisher_id(), "greenvale");
  EXPECT_EQ(green_vale::language_id(), "en");
}

TEST_F(DataPaths, ProfilesLiveUnderThePublisherFolder) {
  ASSERT_FALSE(app_data.empty());
  // The expected paths below are joined without a slash of their own, so they rely on this one.
  EXPECT_EQ(app_data.back(), '/');
  green_vale::set_profiles_publisher("greenvale");
  EXPECT_EQ(green_vale::profiles_folder(), app_data + "greenvale/profiles");
  // The legacy folder has no publisher part, which is what tells the two layouts apart.
  EXPECT_EQ(green_vale::legacy_profiles_folder(), app_data + "profiles");
  EXPECT_EQ(green_vale::users_id_path(), app_data + "greenvale/profiles/users.id");
  EXPECT_EQ(green_vale::last_logged_user_path(), app_data + "greenvale/profiles/last_logged_user.dat");
  EXPECT_EQ(green_vale::high_score_file_path("adventure_casual"), app_data + "greenvale/profiles/adventure_casual.hs");
}

TEST_F(DataPaths, AnEmptyPublisherGivesTheFolderRightUnderTheApplicationData) {
  // The paths are compared as text, so the double slash is expected: the folder's own slash, an
  // empty publisher, then "/profiles".
  EXPECT_EQ(green_vale::profiles_folder(), app_data + "/profiles");
}

TEST_F(DataPaths, FilesOnlyInTheLegacyFolderAreCopiedAndTheOldOnesStay) {
  green_vale::set_profiles_publisher("greenvale");
  write_file(app_data + "profiles/users.id", "old users");
  write_file(app_data + "profiles/last_logged_user.dat", "old last");
  write_file(app_data + "profiles/adventure_casual.hs", "old scores");
  // Asking for a path is what carries out the copy; there is no separate step to call. Each file
  // is copied when its own path is requested.
  EXPECT_EQ(read_file(green_vale::users_id_path()), "old users");
  EXPECT_EQ(read_file(green_vale::last_logged_user_path()), "old last");
  EXPECT_EQ(read_file(green_vale::high_score_file_path("adventure_casual")), "old scores");
  EXPECT_TRUE(fs::exists(app_data + "profiles/users.id"));
  EXPECT_TRUE(fs::exists(app_data + "profiles/adventure_casual.hs"));
}

TEST_F(DataPaths, AFileInBothLayoutsIsNeverOverwritten) {
  green_vale::set_profiles_publisher("greenvale");
  write_file(app_data + "profiles/users.id", "old users");
  write_file(app_data + "greenvale/profiles/users.id", "new users");
  EXPECT_EQ(read_file(green_vale::users_id_path()), "new users");
  // The older file is left alone too, so the two may differ for good.
  EXPECT_EQ(read_file(app_data + "profiles/users.id"), "old users");
}

TEST_F(DataPaths, NoFileInEitherLayoutCopiesNothing) {
  green_vale::set_profiles_publisher("greenvale");
  // The call may be made before a profile exists: it returns the path, and no file appears there.
  const std::string path = green_vale::users_id_path();
  EXPECT_FALSE(fs::exists(path));
}

TEST_F(DataPaths, DocumentsAreNamedFromTheDataRootAndTheSkinLanguage) {
  zorel::lumora::set_skin_language("en");
  EXPECT_EQ(green_vale::data_root(), "xml");
  // The language occurs twice, as folder and as suffix. The documents under locations carry no
  // language.
  EXPECT_EQ(green_vale::default_scores_path(), "xml/en/default_scores_en.xml");
  EXPECT_EQ(green_vale::language_skin_path(), "xml/en/skin_en.xml");
  EXPECT_EQ(green_vale::items_xml_path(), "xml/locations/items.xml");
  EXPECT_EQ(green_vale::skills_xml_path(), "xml/locations/skills.xml");
  EXPECT_EQ(green_vale::location_xml_path("location_2"), "xml/locations/location_2.xml");
  EXPECT_EQ(green_vale::location_quests_xml_path("location_2"), "xml/locations/location_2_quests.xml");
  // The skin language outlives the fixture, so it is reset here for the tests that follow.
  zorel::lumora::reset_skin_setup();
}

}  // namespace

namespace {

// The game runs in the bundled data folder: its menu play list is there, and so is every
// track the list names (the list's paths are relative to the same folder).
TEST(BundledData, TheMenuPlayListAndItsTracksAreInTheDataFolder) {
  // Built from the source folder, so this test checks the real data and not a temporary working
  // folder.
  const fs::path data = fs::path(GV_SOURCE_DIR) / "data";
  std::ifstream list(data / green_vale::menu_play_list_path());
  ASSERT_TRUE(list.good()) << green_vale::menu_play_list_path();
  int tracks = 0;
  for (std::string line; std::getline(list, line);) {
    // A list with Windows line ends leaves a '\r' on each line, which would make every track name
    // wrong. It goes before the empty check, so a line holding only '\r' is skipped as blank.
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (line.empty()) continue;
    ++tracks;
    EXPECT_TRUE(fs::is_regular_file(data / line)) << line;
  }
  // Without this an empty list would pass, since the loop would have checked nothing.
  EXPECT_GT(tracks, 0);
}

}  // namespace

namespace {

TEST_F(DataPaths, EveryMissingDocumentTheGameCannotStartWithoutIsNamed) {
  using Missing = std::vector<std::string>;
  // No data at all: the language is unknown, so its documents cannot be named yet.
  EXPECT_EQ(green_vale::missing_game_data(),
            (Missing{"xml/language_id.xml", "xml/resource.xml", "xml/properties.xml", "xml/common_skin.xml"}));
  // Once the language reads "en", two more documents are required: xml/en/en.xml, written just
  // below, and xml/en/skin_en.xml, which therefore joins the list in the second check.
  write_file("xml/language_id.xml", "<language lang=\"en\"/>");
  write_file("xml/resource.xml", "<ResourceManifest/>");
  write_file("xml/en/en.xml", "<root/>");
  EXPECT_EQ(green_vale::missing_game_data(),
            (Missing{"xml/properties.xml", "xml/common_skin.xml", "xml/en/skin_en.xml"}));
  for (const char* name : {"xml/properties.xml", "xml/common_skin.xml", "xml/en/skin_en.xml"}) write_file(name, "<root/>");
  EXPECT_TRUE(green_vale::missing_game_data().empty());
}

}  // namespace

// A document the archive holds damaged is named as damaged, not as missing: the player must
// install the data again, not look for a lost file.
TEST_F(DataPaths, ADocumentDamagedInTheArchiveIsNamedAsDamaged) {
  std::vector<Nimb::PakWriterEntry> members = {{"xml/properties.xml", "<root/>", 1},
                                               {"xml/common_skin.xml", "<root/>", 1}};
  // Checksums are taken from the intact contents, before the byte is changed, so the change shows
  // up as a mismatch.
  Nimb::AddPakChecksums(&members);
  std::string image;
  // Flipping one bit keeps the image's size and leaves the other member intact, so the archive
  // still opens and reports exactly one damaged member.
  ASSERT_TRUE(Nimb::BuildPakImage(members, &image));
  // The last byte is the last byte of common_skin.xml.
  image.back() = static_cast<char>(image.back() ^ 0x01);
  std::ofstream("xml.pak", std::ios::binary) << image;
  Nimb::PakInterface pak;
  ASSERT_TRUE(pak.AddPakFile("xml.pak"));
  ASSERT_EQ(pak.DamagedMembers(), std::vector<std::string>{"xml.pak: xml\\common_skin.xml"});
  // The archive lists its member with a backslash and its own file name in front, while the game
  // asks with a forward slash; the two must still be matched. resource.xml is not in the archive
  // at all, so it counts as missing and comes after the damaged part.
  const std::string message =
      green_vale::missing_game_data_message({"xml/common_skin.xml", "xml/resource.xml"}, &pak, "/games/gv");
  EXPECT_EQ(message,
            "The game's data is damaged (the archive's copy does not match its checksum, and the folder "
            "\"/games/gv\" holds no copy). Damaged:\n  xml/common_skin.xml\n"
            "The game's data was not found (looked in the archives and in the folder \"/games/gv\"). Missing:\n"
            "  xml/resource.xml");
  // With no archive nothing can be known as damaged, so the damaged part is left out altogether.
  EXPECT_EQ(green_vale::missing_game_data_message({"xml/resource.xml"}, nullptr, "/g"),
            "The game's data was not found (looked in the archives and in the folder \"/g\"). Missing:\n"
            "  xml/resource.xml");
}
