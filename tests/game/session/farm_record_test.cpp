// The farm's record: a farm of a location saved and read back is the same farm (its static
// obstacles once, its walk grid unchanged), every prefix fails cleanly, a newer record is
// refused, and a game of five real farms saves and loads whole.
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "game/farm/Farm.h"
#include "game/farm/Obstacle.h"
#include "game/farm/Product.h"
#include "game/farm/Ridge.h"
#include "game/farm/Vegetation.h"
#include "game/pests/BugArriver.h"
#include "game/session/GameRoot.h"
#include "game/state/SaveFiles.h"
#include "game/state/SavedClasses.h"
#include "tests/game/farm/FarmFixture.h"
#include "tests/game/session/GameFileKit.h"

using namespace zorel::green_vale;
using farmtest::grid_total;
using farmtest::write_location;
using streamtest::Bytes;

namespace {

// The saving services with real farms.
class RealFarmServices : public sessiontest::SavingServices {
 public:
  std::shared_ptr<Farm> make_farm(Game& game, const std::string& location) override {
    return std::make_shared<Farm>(&game, location);
  }
  InventoryManager& farm_inventory(Farm& farm) override { return farm.inventory(); }
  void plant(Farm&, const std::shared_ptr<InventoryItem>&) override {}
  void start_farm_day(Farm&) override {}
  void write_farm(zorel::io::OStream& out, Farm& farm) override { write_farm_record(out, farm); }
  std::shared_ptr<Farm> read_farm(zorel::io::IStream& in, Game& game, std::string& location) override {
    return read_farm_record(in, game, location);
  }
};

// The farm's ridges and its pests: three waves that loop back to the second, arrive
// positions and a thief.
constexpr char record_farm_tree[] =
    "<locations><record_farm><farm><ridges>"
    "<at_start ridges_count=\"2\"><ridge_1 position=\"250; 180\" dimensions=\"120; 60\"/>"
    "<ridge_2 position=\"420; 180\" dimensions=\"120; 60\"/></at_start>"
    "<not_installed ridges_count=\"1\"><ridge_1 position=\"590; 180\" dimensions=\"120; 60\"/></not_installed>"
    "</ridges></farm>"
    "<bug_arriver waves_count=\"3\" wave_loop=\"1\">"
    "<arrive_positions pos_1=\"785; 185\" pos_2=\"785; 290\" pos_3=\"785; 430\" pos_4=\"600; 90\"/>"
    "<stole_products count=\"1\"><bug. bug_name=\"cricket\" product_name=\"p_pear\" min_arrive_time=\"4\""
    " max_arrive_time=\"9\"/></stole_products><waves>"
    "<wave. groups_count=\"2\"><group. bugs=\"\" delay=\"20\"/><group. bugs=\"snail\" delay=\"5\"/></wave.>"
    "<wave. groups_count=\"1\"><group. bugs=\"ant;ant\" delay=\"6\"/></wave.>"
    "<wave. groups_count=\"1\"><group. bugs=\"snail;ant\" delay=\"7\"/></wave.>"
    "</waves></bug_arriver></record_farm></locations>";

struct FarmRecordTest : ::testing::Test {
  RealFarmServices services;
  farmtest::CommonTree tree{record_farm_tree};
  GameRoot game;
  void SetUp() override {
    register_saved_classes();
    write_location("record_farm", "time=\"40\"",
                   "<obstacle position=\"330; 75\" dimensions=\"60; 25\"/>"
                   "<buy_vegetation_set vegetations=\"romashka;tulip\"/>");
  }
  static std::string saved(const Farm& farm) {
    return object_file_bytes([&](zorel::io::OStream& out) { Farm::save(out, farm); });
  }
  ReadOutcome load(const std::string& bytes, std::unique_ptr<Farm>& farm) {
    farm = std::make_unique<Farm>(&game);
    return read_object_bytes(bytes, [&](zorel::io::IStream& in) { Farm::load(in, *farm); });
  }
};

}  // namespace

TEST_F(FarmRecordTest, AFarmReadBackIsTheSameFarmWithItsStaticObstacleOnce) {
  Farm farm(&game, "record_farm");
  farm.set_combo_count(4);
  farm.set_bug_speed_k(1.5f);
  farm.set_can_buy_water(false);
  farm.set_well_level(2);
  const std::string bytes = saved(farm);
  ASSERT_EQ(bytes.substr(21, 4 + 4 + 11), Bytes().word(5).str("record_farm").data);

  std::unique_ptr<Farm> loaded;
  ASSERT_EQ(load(bytes, loaded), ReadOutcome::read);
  EXPECT_EQ(loaded->location(), "record_farm");
  EXPECT_EQ(loaded->day_length(), 40.0f);
  EXPECT_EQ(loaded->combo_count(), 4);
  EXPECT_EQ(loaded->bug_speed_k(), 1.5f);
  EXPECT_FALSE(loaded->can_buy_water());
  EXPECT_EQ(loaded->well_level(), 2);
  EXPECT_EQ(loaded->obstacles().size(), farm.obstacles().size());
  EXPECT_EQ(grid_total(loaded->way_map()), grid_total(farm.way_map()));
  EXPECT_EQ(loaded->installed_ridges_count(), 2);
  EXPECT_EQ(loaded->ridges_count(), 3);
  EXPECT_EQ(loaded->installed_ridges().front()->position(), farm.installed_ridges().front()->position());
  EXPECT_EQ(loaded->buy_vegetation_set(), farm.buy_vegetation_set());
  // Loaded again and again, nothing piles up.
  std::unique_ptr<Farm> again;
  ASSERT_EQ(load(saved(*loaded), again), ReadOutcome::read);
  EXPECT_EQ(again->obstacles().size(), farm.obstacles().size());
  EXPECT_EQ(grid_total(again->way_map()), grid_total(farm.way_map()));
  EXPECT_TRUE(saved(*again) == bytes);
}

// The pests of a loaded farm are those of its location: the same waves, loop, arrive
// positions and thieves, and the schedule goes on where the saved one stood.
TEST_F(FarmRecordTest, ALoadedFarmKeepsThePestsOfItsLocation) {
  Farm farm(&game, "record_farm");
  farm.start_day();
  std::unique_ptr<Farm> loaded;
  ASSERT_EQ(load(saved(farm), loaded), ReadOutcome::read);
  const BugArriver& was = farm.bug_arriver();
  const BugArriver& is = loaded->bug_arriver();
  ASSERT_EQ(was.waves().size(), 3u);
  EXPECT_EQ(is.waves().size(), was.waves().size());
  EXPECT_EQ(is.wave_loop(), 1);
  EXPECT_EQ(is.arrive_positions(), was.arrive_positions());
  ASSERT_EQ(is.thief_templates().size(), 1u);
  EXPECT_EQ(is.thief_templates().front().bug_name, "cricket");
  EXPECT_EQ(is.thief_templates().front().product_name, "p_pear");
  EXPECT_EQ(is.group_queue().size(), 2u);
  EXPECT_EQ(is.current_wave_index(), 0);
  // The days after the load play the second wave, the third, then the second again.
  std::vector<int> waves;
  for (int day = 0; day < 3; ++day) {
    loaded->end_day();
    loaded->start_day();
    waves.push_back(loaded->bug_arriver().current_wave_index());
    ASSERT_FALSE(loaded->bug_arriver().group_queue().empty()) << day;
  }
  EXPECT_EQ(waves, (std::vector<int>{1, 2, 1}));
}

// A thief scheduled for a grown product is saved with its bed, names and timer: the farm read
// back has it as before (and saves the same bytes), so it comes at the same moment. A record
// of the version before, which held no thieves, still reads, with none scheduled.
TEST_F(FarmRecordTest, AThiefScheduledForAGrownProductIsReadBack) {
  Farm farm(&game, "record_farm");
  Ridge& second_bed = *farm.installed_ridges().back();
  auto plant = std::make_shared<Vegetation>();
  plant->set_kind("romashka");
  second_bed.set_vegetation(plant);
  plant->set_ridge(&second_bed);
  Product pear;
  pear.set_name("p_pear");
  farm.bug_arriver().on_product_appear(plant.get(), &pear);
  ASSERT_EQ(farm.bug_arriver().pending_thieves().size(), 1u);
  const BugThief& was = farm.bug_arriver().pending_thieves().front();
  const std::string bytes = saved(farm);

  std::unique_ptr<Farm> loaded;
  ASSERT_EQ(load(bytes, loaded), ReadOutcome::read);
  ASSERT_EQ(loaded->bug_arriver().pending_thieves().size(), 1u);
  const BugThief& is = loaded->bug_arriver().pending_thieves().front();
  EXPECT_EQ(is.bed, static_cast<PlantBed*>(loaded->installed_ridges().back().get()));
  EXPECT_EQ(is.bug_name, "cricket");
  EXPECT_EQ(is.product_name, "p_pear");
  EXPECT_EQ(is.timer, was.timer);
  EXPECT_TRUE(saved(*loaded) == bytes);

  // The same farm without its thief, as the version before wrote it: no thief count at the end.
  Farm plain(&game, "record_farm");
  std::string older = saved(plain);
  ASSERT_EQ(older.substr(older.size() - 4), Bytes().word(0).data);
  older.resize(older.size() - 4);
  older.replace(21, 4, Bytes().word(4).data);
  std::unique_ptr<Farm> from_older;
  ASSERT_EQ(load(older, from_older), ReadOutcome::read);
  EXPECT_TRUE(from_older->bug_arriver().pending_thieves().empty());
  EXPECT_EQ(from_older->installed_ridges_count(), 2);
  EXPECT_TRUE(saved(*from_older) == saved(plain));

  // A thief for a bed the farm lacks is dropped; a count the bytes cannot hold fails the read.
  std::string stray = bytes;
  const std::size_t place = bytes.size() - (4 + 4 + 4 + 7 + 4 + 6 + 4);
  ASSERT_EQ(stray.substr(place, 8), Bytes().word(1).word(1).data);
  stray.replace(place + 4, 4, Bytes().word(2).data);
  ASSERT_EQ(load(stray, loaded), ReadOutcome::read);
  EXPECT_TRUE(loaded->bug_arriver().pending_thieves().empty());
  std::string too_many = bytes;
  too_many.replace(place, 4, Bytes().word(1000).data);
  EXPECT_EQ(load(too_many, loaded), ReadOutcome::damaged);
}

TEST_F(FarmRecordTest, EveryPrefixOfAFarmRecordFailsCleanlyAndANewerOneIsRefused) {
  Farm farm(&game, "record_farm");
  const std::string bytes = saved(farm);
  for (std::size_t n = 0; n < bytes.size(); ++n) {
    std::unique_ptr<Farm> loaded;
    EXPECT_EQ(load(bytes.substr(0, n), loaded), ReadOutcome::damaged) << n;
  }
  std::string newer = bytes;
  newer.replace(21, 4, Bytes().word(Farm::record_version + 1).data);
  std::unique_ptr<Farm> loaded;
  EXPECT_EQ(load(newer, loaded), ReadOutcome::newer);
  newer.replace(21, 4, Bytes().word(0xFFFFFFFF).data);
  EXPECT_EQ(load(newer, loaded), ReadOutcome::damaged);
}

TEST_F(FarmRecordTest, AGameOfFiveFarmsSavesAndLoadsWhole) {
  GameRoot five("adventure");
  five.set_difficulty(0);  // its mark, which a load adds
  for (int i = 1; i <= 5; ++i) {
    const std::string location = "record_five_" + std::to_string(i);
    write_location(location, "time=\"" + std::to_string(30 + i) + "\"", "<obstacle position=\"100; 100\" dimensions=\"40; 30\"/>");
    five.enable_farm(location);
    five.get_farm(location)->set_combo_count(i);
  }
  five.set_location("record_five_3");
  five.enter_farm();
  const std::string bytes = object_file_bytes([&](zorel::io::OStream& out) { GameRoot::save(out, five); });
  auto loaded = std::make_unique<GameRoot>();
  ASSERT_EQ(read_object_bytes(bytes, [&](zorel::io::IStream& in) { GameRoot::load(in, *loaded); }), ReadOutcome::read);
  ASSERT_EQ(loaded->farms().size(), five.farms().size());
  for (int i = 1; i <= 5; ++i) {
    const std::string location = "record_five_" + std::to_string(i);
    std::shared_ptr<Farm> farm = loaded->get_farm(location);
    EXPECT_EQ(farm->location(), location);
    EXPECT_EQ(farm->combo_count(), i);
    EXPECT_EQ(farm->day_length(), 30.0f + i);
    EXPECT_EQ(farm->obstacles().size(), 1u);
  }
  const std::string again = object_file_bytes([&](zorel::io::OStream& out) { GameRoot::save(out, *loaded); });
  EXPECT_TRUE(again == bytes) << "sizes " << again.size() << " and " << bytes.size() << ", first difference at "
                              << std::mismatch(again.begin(), again.end(), bytes.begin(), bytes.end()).first - again.begin();
}
