// The data checker finds every missing picture, font, sound and text, naming the file and
// node that asks for it, and passes the game's own data folder.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <ostream>
#include <string>
#include <vector>

#include <unistd.h>

#include "game/app/DataCheck.h"

namespace fs = std::filesystem;
using zorel::green_vale::DataCheck;
using zorel::green_vale::DataProblem;

namespace {

bool has_problem(const std::vector<DataProblem>& problems, const std::string& file, const std::string& node) {
  return std::any_of(problems.begin(), problems.end(),
                     [&](const DataProblem& p) { return p.file == file && p.node == node; });
}

std::string listed(const std::vector<DataProblem>& problems) {
  std::string out;
  for (const auto& p : problems) out += zorel::green_vale::to_string(p) + "\n";
  return out;
}

// A copy of a data folder in a fresh temporary folder, removed again at the end.
class DataCopy {
 public:
  explicit DataCopy(const fs::path& from) {
    std::string name = ::testing::UnitTest::GetInstance()->current_test_info()->name();
    std::replace(name.begin(), name.end(), '/', '_');
    path_ = fs::temp_directory_path() / ("gv-data-check-" + std::to_string(::getpid()) + "-" + name);
    fs::remove_all(path_);
    fs::copy(from, path_, fs::copy_options::recursive);
  }
  ~DataCopy() { fs::remove_all(path_); }
  std::string folder() const { return path_.string(); }
  void remove(const std::string& relative) { ASSERT_TRUE(fs::remove(path_ / relative)) << relative; }

 private:
  fs::path path_;
};

const fs::path kMini = fs::path(GV_TEST_FIXTURES) / "game_data" / "mini";
const fs::path kGameData = fs::path(GV_SOURCE_DIR) / "data";

}  // namespace

TEST(DataCheck, MiniFolderResolvesWhatItHolds) {
  const auto problems = DataCheck(kMini.string()).check_files();
  // The one broken reference the fixture holds on purpose: a font id the manifest lacks.
  EXPECT_TRUE(has_problem(problems, "xml/en/skin_en.xml", "root/font/missing/@id")) << listed(problems);
  for (const char* node : {"root/screen/back/@path", "root/screen/label/@id", "root/button_styles/normal/@normal_font",
                           "root/button_styles/normal/@sound_path", "root/sounds/slider/@path"})
    EXPECT_FALSE(has_problem(problems, "xml/en/skin_en.xml", node)) << node;
  EXPECT_FALSE(has_problem(problems, "xml/properties.xml", "root/dropped_items/coin/@image"));
  EXPECT_FALSE(has_problem(problems, "xml/common_skin.xml", "root/particles/spark/@psi"));
  // Texts the front end reads and the fixture lacks are named one by one.
  EXPECT_FALSE(has_problem(problems, "xml/en/en.xml", "root/app/@title"));
  EXPECT_TRUE(has_problem(problems, "xml/en/en.xml", "root/delimiter/@text"));
}

struct RemovedCase {
  const char* removed;
  const char* file;
  const char* node;
};

void PrintTo(const RemovedCase& c, std::ostream* out) { *out << c.removed << " -> " << c.file << ": " << c.node; }

class DataCheckRemoved : public ::testing::TestWithParam<RemovedCase> {};

TEST_P(DataCheckRemoved, NamesTheFileAndNodeThatNeedIt) {
  const RemovedCase& c = GetParam();
  DataCopy copy(kMini);
  ASSERT_FALSE(has_problem(DataCheck(copy.folder()).check_files(), c.file, c.node));
  copy.remove(c.removed);
  const auto problems = DataCheck(copy.folder()).check_files();
  EXPECT_TRUE(has_problem(problems, c.file, c.node)) << listed(problems);
}

INSTANTIATE_TEST_SUITE_P(
    Table, DataCheckRemoved,
    ::testing::Values(
        RemovedCase{"data/a.png", "xml/resource.xml", "ResourceManifest/Resources[Common]/Image[root/a]"},
        RemovedCase{"data/a.png", "xml/en/skin_en.xml", "root/screen/back/@path"},
        RemovedCase{"data/a.png", "xml/properties.xml", "root/bouquets/size_4/@image"},
        RemovedCase{"data/fonts/f.txt", "xml/resource.xml", "ResourceManifest/Resources[Common]/Font[f]"},
        RemovedCase{"data/fonts/f.png", "xml/resource.xml", "ResourceManifest/Resources[Common]/Font[f]"},
        // Each of the four states of a button's sound pattern.
        RemovedCase{"data/sounds/buttons/b_activated.ogg", "xml/en/skin_en.xml", "root/button_styles/normal/@sound_path"},
        RemovedCase{"data/sounds/buttons/b_deselected.ogg", "xml/en/skin_en.xml", "root/button_styles/normal/@sound_path"},
        RemovedCase{"data/sounds/slider.ogg", "xml/en/skin_en.xml", "root/sounds/slider/@path"},
        // A prize's picture is looked for in the prize folder.
        RemovedCase{"data/prizes/coin.png", "xml/properties.xml", "root/dropped_items/coin/@image"},
        RemovedCase{"data/p/spark.psi", "xml/common_skin.xml", "root/particles/spark/@psi"},
        RemovedCase{"xml/en/en.xml", "xml/en/en.xml", ""},
        RemovedCase{"xml/properties.xml", "xml/properties.xml", ""}));

TEST(DataCheck, UnreadableFileIsReportedNotSkipped) {
  DataCopy copy(kMini);
  {
    std::FILE* f = std::fopen((fs::path(copy.folder()) / "xml/common_skin.xml").c_str(), "wb");
    ASSERT_NE(f, nullptr);
    std::fputs("<?xml version=\"1.0\"?>\n<root>\n  <particles>\n    <spark psi=\"data/p/sp", f);
    std::fclose(f);
  }
  EXPECT_TRUE(has_problem(DataCheck(copy.folder()).check_files(), "xml/common_skin.xml", ""));
}

// The game's own data folder, made by the build, has everything its files and code name.
TEST(GameData, EveryReferenceIsFound) {
  DataCheck check(kGameData.string());
  const auto problems = check.check_all();
  EXPECT_TRUE(problems.empty()) << listed(problems);
  EXPECT_GT(check.checked(), 0);
}

TEST(GameData, RemovedFilesAreReported) {
  DataCopy copy(kGameData);
  const std::string code = "(looked up by the game)";
  // The top medal of a kind with levels 0..1 is "_1": at the edge it is needed, one past
  // it nothing is asked for; a kind with levels 0..3 needs its "_3".
  ASSERT_FALSE(fs::exists(fs::path(copy.folder()) / "data/trophy_room/sized/target_clicks_2.png"));
  copy.remove("data/skin/waterpot.png");
  copy.remove("data/sounds/bug_hit.ogg");
  copy.remove("data/trophy_room/sized/target_clicks_1_overed.png");
  copy.remove("data/trophy_room/gather_product_3.png");
  copy.remove("data/fonts/serif_27.png");
  copy.remove("data/music/river_breeze.ogg");
  const auto problems = DataCheck(copy.folder()).check_all();
  EXPECT_TRUE(has_problem(problems, "xml/resource.xml", "ResourceManifest/Resources[Game]/Image[root/waterpot]"));
  EXPECT_TRUE(has_problem(problems, code, "bug_hit"));
  EXPECT_TRUE(has_problem(problems, code, "target_clicks_1"));
  EXPECT_FALSE(has_problem(problems, code, "target_clicks_2"));
  EXPECT_TRUE(has_problem(problems, code, "gather_product_3"));
  EXPECT_TRUE(has_problem(problems, "xml/resource.xml", "ResourceManifest/Resources[credits]/Font[root/credits/font]"));
  EXPECT_TRUE(has_problem(problems, "data/music/game_list.txt", "data/music/river_breeze.ogg"));
  EXPECT_EQ(problems.size(), 6u) << listed(problems);
}

// The journal draws each quest's giver and every item a quest asks to hold by a picture of the
// quests' group: a giver or an item without one is named with its quest file and node.
TEST(GameData, QuestGiversAndAskedItemsNeedJournalPictures) {
  DataCopy copy(kGameData);
  auto write = [&](const char* name, const char* text) {
    std::FILE* f = std::fopen((fs::path(copy.folder()) / "xml/locations" / name).c_str(), "wb");
    ASSERT_NE(f, nullptr);
    std::fputs(text, f);
    std::fclose(f);
  };
  write("location_9_quests.xml",
        "<?xml version=\"1.0\"?>\n<quests>\n"
        "  <known holder=\"tilda\"><active_if><have_items name=\"p_romashka_1\" count=\"2\" /></active_if></known>\n"
        "  <unknown holder=\"nobody\"><active_if><have_items name=\"moon_dust\" count=\"1\" />"
        "<not_have_items name=\"star_dust\" count=\"1\" /></active_if></unknown>\n"
        "</quests>\n");
  write("location_8_quests.xml", "<?xml version=\"1.0\"?>\n<quests>\n  <known holder=\"ti");
  const std::string file = "xml/locations/location_9_quests.xml";
  const auto problems = DataCheck(copy.folder()).check_files();
  EXPECT_TRUE(has_problem(problems, file, "quests/unknown/@holder")) << listed(problems);
  EXPECT_TRUE(has_problem(problems, file, "quests/unknown/active_if/have_items/@name")) << listed(problems);
  EXPECT_TRUE(has_problem(problems, "xml/locations/location_8_quests.xml", "")) << listed(problems);
  // A known giver and a product the shop sells have theirs; an item the player must not hold is
  // not shown.
  EXPECT_FALSE(has_problem(problems, file, "quests/known/@holder"));
  EXPECT_FALSE(has_problem(problems, file, "quests/known/active_if/have_items/@name"));
  EXPECT_FALSE(has_problem(problems, file, "quests/unknown/active_if/not_have_items/@name"));
  EXPECT_EQ(problems.size(), 3u) << listed(problems);
}

// In 3-D a gathered product and a picked-up prize fly as their own picture: the effect's part
// path and the item's name name it. A picture missing there, an effect without its timing and
// an effect without its particles are each named.
TEST(GameData, EveryFlyingPictureAndEffectIsFound) {
  DataCopy copy(kGameData);
  const std::string properties = "xml/properties.xml";
  copy.remove("data/prize_items/gold_bag.png");
  copy.remove("data/skin/products/p_tulip_1.png");
  const auto problems = DataCheck(copy.folder()).check_hard_wired();
  auto named = [&](const std::string& node, const std::string& picture) {
    return std::any_of(problems.begin(), problems.end(), [&](const DataProblem& p) {
      return p.file == properties && p.node == node && p.what.find("\"" + picture + "\"") != std::string::npos;
    });
  };
  EXPECT_TRUE(named("root/effects/prizes/@part_path", "data/prize_items/gold_bag")) << listed(problems);
  EXPECT_TRUE(named("root/effects/product/@part_path", "data/skin/products/p_tulip_1")) << listed(problems);
  EXPECT_FALSE(named("root/effects/prizes/@part_path", "data/prize_items/gold_coin"));
  EXPECT_EQ(std::count_if(problems.begin(), problems.end(),
                          [](const DataProblem& p) { return p.node.rfind("root/effects/", 0) == 0; }),
            2)
      << listed(problems);

  // Without the effects' elements: no timing, no particles, and the bare names asked for.
  DataCopy bare(kGameData);
  for (const char* file : {"xml/properties.xml", "xml/common_skin.xml"}) {
    const fs::path path = fs::path(bare.folder()) / file;
    std::string text;
    {
      std::ifstream in(path, std::ios::binary);
      text.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }
    const size_t from = text.find("<effects>"), to = text.find("</effects>");
    ASSERT_NE(from, std::string::npos) << file;
    ASSERT_NE(to, std::string::npos) << file;
    text.erase(from, to + 10 - from);
    std::ofstream(path, std::ios::binary) << text;
  }
  const auto without = DataCheck(bare.folder()).check_hard_wired();
  for (const char* kind : {"product", "water", "prizes"}) {
    const std::string element = std::string("root/effects/") + kind;
    EXPECT_TRUE(has_problem(without, properties, element + "/@time")) << listed(without);
    EXPECT_TRUE(has_problem(without, "xml/common_skin.xml", element + "/particles/@psi")) << listed(without);
  }
  EXPECT_TRUE(has_problem(without, properties, "root/effects/prizes/@part_path")) << listed(without);
}
