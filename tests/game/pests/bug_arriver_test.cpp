// The arrival waves: wave order and wrapping, keys, groups one pest a frame and their delay
// scaled by the weather, entry decorations, difficulty, the mole, thieves, and a saved
// schedule that goes on the same. Random draws come from the engine's generator seeded with 1.
#include <gtest/gtest.h>

#include <sstream>
#include <vector>

#include "core/io/IStream.h"
#include "core/io/OStream.h"
#include "game/farm/ProductOnVegetation.h"
#include "game/farm/Product.h"
#include "tests/game/pests/PestTestKit.h"

namespace {

using namespace pesttest;
using zorel::math::Point2I;

const char* const kPositions = "<arrive_positions pos_1=\"785; 185\" pos_2=\"785; 290\" pos_3=\"785; 430\" pos_4=\"600; 90\" />";

// Waves of one group each, "bugs/delay" per group, "|" between waves.
std::string arriver(int loop, const std::vector<std::vector<std::string>>& waves, const std::string& keys = "",
                    const std::string& extra = "") {
  std::string xml = "<bug_arriver waves_count=\"" + std::to_string(waves.size()) + "\" wave_loop=\"" +
                    std::to_string(loop) + "\">" + kPositions + extra + "<waves>";
  for (size_t w = 0; w < waves.size(); ++w) {
    const std::string key = w < keys.size() && keys[w] != '.' ? std::string(1, keys[w]) : std::string();
    xml += "<wave. key=\"" + key + "\" groups_count=\"" + std::to_string(waves[w].size()) + "\">";
    for (const std::string& g : waves[w]) {
      const size_t slash = g.find('/');
      xml += "<group. bugs=\"" + g.substr(0, slash) + "\" delay=\"" + g.substr(slash + 1) + "\" />";
    }
    xml += "</wave.>";
  }
  return xml + "</waves></bug_arriver>";
}

std::vector<int> wave_order(gv::BugArriver& arriver, int days) {
  std::vector<int> order;
  for (int d = 0; d < days; ++d) {
    arriver.next_wave();
    order.push_back(arriver.current_wave_index());
  }
  return order;
}

std::string saved(const gv::BugArriver& arriver) {
  std::stringbuf buffer;
  zorel::io::OStream out(&buffer);
  arriver.write(out);
  return buffer.str();
}

}  // namespace

TEST(BugArriver, WavesPlayInOrderThenFromTheLoop) {
  PestWorld world("arrive_order", ridges_at({"400; 300"}), arriver(1, {{"snail/1"}, {"snail/1"}, {"snail/1"}}));
  EXPECT_EQ(wave_order(world.farm->bug_arriver(), 7), (std::vector<int>{0, 1, 2, 1, 2, 1, 2}));
}

// A loop index outside the waves (the default 1 of a one-wave farm, or 0 and below) wraps to
// the first wave instead of indexing past the list.
TEST(BugArriver, ALoopOutsideTheWavesWrapsToTheFirst) {
  struct Case {
    const char* location;
    int loop;
    int waves;
    std::vector<int> order;
  } cases[] = {
      {"arrive_one", 1, 1, {0, 0, 0}},       // one past the last
      {"arrive_zero", 0, 2, {0, 1, 0, 1}},  // 0 is a valid loop
      {"arrive_neg", -1, 2, {0, 1, 0, 1}},
      {"arrive_last", 1, 2, {0, 1, 1, 1}},  // exactly the last wave
      {"arrive_far", 5, 2, {0, 1, 0, 1}},
  };
  for (const Case& c : cases) {
    std::vector<std::vector<std::string>> waves(static_cast<size_t>(c.waves), std::vector<std::string>{"snail/1"});
    PestWorld world(c.location, ridges_at({"400; 300"}), arriver(c.loop, waves));
    EXPECT_EQ(wave_order(world.farm->bug_arriver(), static_cast<int>(c.order.size())), c.order) << c.location;
  }
}

TEST(BugArriver, KeysChooseTheWavesAndAnUnknownKeyIsCleared) {
  PestWorld world("arrive_keys", ridges_at({"400; 300"}),
                  arriver(1, {{"snail/1"}, {"ant/1"}, {"snail/1"}, {"ant/1"}}, ".k.k"));
  gv::BugArriver& a = world.farm->bug_arriver();
  a.set_key("k");
  EXPECT_EQ(wave_order(a, 3), (std::vector<int>{1, 3, 1}));
  EXPECT_EQ(a.bug_kinds_of_key(), (std::set<std::string>{"ant"}));
  a.set_key("none");
  a.next_wave();
  EXPECT_EQ(a.key(), "");
  EXPECT_EQ(a.current_wave_index(), 2);
  // Only keyed waves and no key left: the search ends without starting one.
  PestWorld keyed("arrive_all_keyed", ridges_at({"400; 300"}), arriver(1, {{"snail/1"}, {"ant/1"}}, "kk"));
  keyed.farm->bug_arriver().next_wave();
  EXPECT_TRUE(keyed.farm->bug_arriver().group_queue().empty());
}

// The kinds a day can bring: each wave entry's kind once, and the kind a pest turns into.
TEST(BugArriver, TheKindsOfTheWavesIncludeTheKindsTheyTurnInto) {
  const struct {
    std::vector<std::string> groups;
    std::set<std::string> kinds;
  } cases[] = {
      {{"snail/1"}, {"snail"}},
      {{"slug/1"}, {"slug", "moth"}},
      {{"snail;slug/1", "moth;slug/2"}, {"snail", "slug", "moth"}},
      {{"hardcore-slug!/1"}, {"slug", "moth"}},
  };
  for (const auto& c : cases) {
    PestWorld world("arrive_kinds", ridges_at({"400; 300"}), arriver(1, {c.groups}));
    EXPECT_EQ(world.farm->bug_arriver().bug_kinds(), c.kinds) << c.groups.front();
  }
}

// The strength levels a day can bring: each "@" level of an entry once; plain entries none.
TEST(BugArriver, TheLevelsOfTheWavesAreTheirEntriesLevels) {
  const struct {
    std::vector<std::string> groups;
    std::set<int> levels;
  } cases[] = {
      {{"snail/1"}, {}},
      {{"snail@1*1.5$2;snail/1"}, {1}},
      {{"snail@1*1.5$2;slug@2#1.3/1", "hardcore-snail@1*1.5;snail@3/2"}, {1, 2, 3}},
  };
  for (const auto& c : cases) {
    PestWorld world("arrive_levels", ridges_at({"400; 300"}), arriver(1, {c.groups}));
    EXPECT_EQ(world.farm->bug_arriver().bug_levels_of_key(), c.levels) << c.groups.front();
  }
}

TEST(BugArriver, ChangingTheKeyDropsTheRestOfTheWave) {
  PestWorld world("arrive_key_change", ridges_at({"400; 300"}), arriver(1, {{"/5", "snail/1"}}));
  gv::BugArriver& a = world.farm->bug_arriver();
  a.next_wave();
  ASSERT_EQ(a.group_queue().size(), 2u);
  a.set_key("quest");
  world.run(0.032f);
  EXPECT_TRUE(a.group_queue().empty());
}

TEST(BugArriver, AGroupComesOnePerFrameAndTheNextAfterTheScaledDelay) {
  PestWorld world("arrive_group", ridges_at({"400; 300"}), arriver(1, {{"snail;ant;snail/2.0", "snail/1"}}));
  for (float& k : world.game.get_weather().factors("bug_arrive")) k = 1.5f;
  gv::BugArriver& a = world.farm->bug_arriver();
  a.next_wave();
  for (size_t frame = 1; frame <= 3; ++frame) {
    world.run(0.01f, 0.01f);
    EXPECT_EQ(world.farm->bugs().size(), frame);
  }
  EXPECT_FLOAT_EQ(a.group_queue().front().delay, 3.0f);
  world.run(2.95f, 0.01f);
  EXPECT_EQ(a.groups_done(), 0);
  world.run(0.1f, 0.01f);
  EXPECT_EQ(a.groups_done(), 1);
  world.run(0.01f, 0.01f);
  EXPECT_EQ(world.farm->bugs().size(), 4u);
}

TEST(BugArriver, DecorationsMakeALevelledUnstoppablePest) {
  PestWorld world("arrive_decor", ridges_at({"400; 300"}), arriver(1, {{"snail/1"}}));
  auto bug = world.farm->bug_arriver().spawn_bug("snail@2*1.5$3!", Point2I(785, 185));
  ASSERT_TRUE(bug);
  EXPECT_EQ(bug->name(), "snail");
  EXPECT_EQ(bug->modifiers().level, 2);
  EXPECT_EQ(bug->modifiers().prize_count, 3);
  EXPECT_EQ(bug->max_life(), 6.0f);
  EXPECT_TRUE(bug->is_unstoppable());
  bug->hit(100.0f, 1.0f);
  EXPECT_EQ(world.farm->controllers().size(), 3u);
}

TEST(BugArriver, AHarderDifficultysEntryBringsNothingOnCasual) {
  PestWorld world("arrive_hard", ridges_at({"400; 300"}), arriver(1, {{"snail/1"}}));
  gv::BugArriver& a = world.farm->bug_arriver();
  EXPECT_FALSE(a.spawn_bug("hardcore-snail", Point2I(785, 185)));
  EXPECT_TRUE(world.farm->bugs().empty());
  world.game.set_difficulty(1);
  auto bug = a.spawn_bug("hardcore-snail", Point2I(785, 185));
  ASSERT_TRUE(bug);
  EXPECT_EQ(bug->name(), "snail");
  EXPECT_EQ(gv::bug_kind_of_entry("hardcore-ant@2*1.5"), "ant");
}

TEST(BugArriver, TheMoleComesUpBesideAPlantOrNotAtAll) {
  PestWorld world("arrive_mole", ridges_at({"400; 300"}), arriver(1, {{"krot/1"}}));
  gv::BugArriver& a = world.farm->bug_arriver();
  EXPECT_FALSE(a.spawn_bug("krot", Point2I(785, 185)));
  EXPECT_TRUE(world.farm->bugs().empty());

  auto plant = world.plant(0);
  auto mole = a.spawn_bug("krot", Point2I(785, 185));
  ASSERT_TRUE(mole);
  EXPECT_TRUE(mole->movement().is_arriving());
  EXPECT_EQ(mole->position().x(), 450.0f);  // at the approach node, no walk
  EXPECT_EQ(mole->position().y(), 375.0f);
  world.run(0.6f);  // the arrive animation of 0.5 s
  EXPECT_FALSE(mole->movement().is_arriving());
  EXPECT_TRUE(mole->movement().is_attacking());
  world.run(3.0f);  // attack 50 a second eats the plant of life 100
  EXPECT_TRUE(plant->is_dead());
  EXPECT_TRUE(mole->is_leaving() || mole->is_gone());
  world.run(1.0f);
  EXPECT_TRUE(world.farm->bugs().empty());
}

TEST(BugArriver, AThiefComesForAGrownProductUnlessItIsGatheredFirst) {
  const std::string thieves =
      "<stole_products count=\"1\"><bug. bug_name=\"mouse\" product_name=\"p_tulip_1\" min_arrive_time=\"2\" "
      "max_arrive_time=\"4\" /></stole_products>";
  const std::string tulip =
      "<vegetations><tulip><nodes nodes_count=\"1\"><node_1 offset=\"0; 0\" /></nodes><products available_products=\"1\">"
      "<product_1 probability=\"1\" product=\"p_tulip_1\" /></products></tulip></vegetations>";
  PestWorld world("arrive_thief", ridges_at({"400; 300"}), arriver(1, {{"/100"}}, "", thieves), tulip);
  gv::BugArriver& a = world.farm->bug_arriver();
  auto plant = world.plant(0, "tulip");
  plant->grow_product();
  ASSERT_TRUE(plant->has_products());
  // The arriver hears the product appear through the game's events.
  ASSERT_EQ(a.pending_thieves().size(), 1u);
  const float timer = a.pending_thieves().front().timer;
  EXPECT_GE(timer, 2.0f);
  EXPECT_LE(timer, 4.0f);
  world.run(timer + 0.1f, 0.01f);
  ASSERT_EQ(world.farm->bugs().size(), 1u);
  EXPECT_EQ(world.farm->bugs().front()->stolen_product(), "p_tulip_1");
  EXPECT_TRUE(a.pending_thieves().empty());

  // Gathered before the timer ran out: the thief never comes.
  world.farm->bugs().clear();
  auto gather = [&plant] {
    auto products = plant->products().products();
    for (const auto& p : products) plant->products().remove_product(p.get());
  };
  gather();
  plant->grow_product();
  ASSERT_FALSE(a.pending_thieves().empty());
  gather();
  world.run(5.0f, 0.05f);
  EXPECT_TRUE(a.pending_thieves().empty());
  EXPECT_TRUE(world.farm->bugs().empty());
}

TEST(BugArriver, ASavedScheduleReadsBackAndGoesOnTheSame) {
  const std::string config = arriver(1, {{"snail;ant;snail/1.5", "ant;ant/2"}, {"snail/1"}});
  PestWorld world("arrive_save", ridges_at({"400; 300"}), config);
  gv::BugArriver& a = world.farm->bug_arriver();
  a.next_wave();
  world.run(0.032f);  // one pest of the first group has come
  const std::string bytes = saved(a);

  // version 3, queue version 2, two groups, the rest of the first group.
  std::stringbuf buffer(bytes);
  zorel::io::IStream in(&buffer);
  gv::BugArriver copy(world.farm.get());
  copy.load("arrive_save");
  copy.read(in);
  ASSERT_TRUE(in.good());
  EXPECT_EQ(saved(copy), bytes);
  ASSERT_EQ(copy.group_queue().size(), 2u);
  EXPECT_EQ(copy.group_queue().front().bugs.size(), 2u);
  EXPECT_EQ(copy.current_wave_index(), 0);
  EXPECT_EQ(copy.next_wave_index(), 1);

  // Both go on alike under the same draws.
  world.farm->bugs().clear();
  Nimb::SeedRand15(7);
  for (int i = 0; i < 3; ++i) a.on_update(0.5f);
  std::vector<std::string> first;
  for (const auto& bug : world.farm->bugs()) first.push_back(bug->name());
  world.farm->bugs().clear();
  Nimb::SeedRand15(7);
  for (int i = 0; i < 3; ++i) copy.on_update(0.5f);
  std::vector<std::string> second;
  for (const auto& bug : world.farm->bugs()) second.push_back(bug->name());
  EXPECT_EQ(first, second);
  EXPECT_EQ(saved(a), saved(copy));
}

TEST(BugArriver, ABadGroupCountFailsTheReadWithoutReserving) {
  PestWorld world("arrive_bad", ridges_at({"400; 300"}), arriver(1, {{"snail/1"}}));
  std::stringbuf buffer;
  zorel::io::OStream out(&buffer);
  zorel::io::write_int32(out, 3);
  zorel::io::write_int32(out, 2);
  zorel::io::write_int32(out, 0x7FFFFFFF);
  std::stringbuf reading(buffer.str());
  zorel::io::IStream in(&reading);
  gv::BugArriver& a = world.farm->bug_arriver();
  a.read(in);
  EXPECT_FALSE(in.good());
  EXPECT_TRUE(a.group_queue().empty());
}

// The farm's own frames: a day starts the wave, the groups arrive, pests eat; the schedule
// and the pests saved in the middle of the wave read into a second farm of the same game,
// which goes on bringing the rest of the wave at the same moments.
TEST(BugArriver, AFarmDayBringsItsWaveAndASaveMidWaveGoesOnTheSame) {
  const std::string config = arriver(1, {{"/0.5", "snail;ant/1.0", "snail;snail/2.0", "ant/1"}});
  PestWorld world("arrive_day", ridges_at({"400; 300"}), config);
  auto plant = world.plant(0);
  struct Other {
    std::unique_ptr<gv::Farm> farm;
  } other{std::make_unique<gv::Farm>(&world.game, "arrive_day")};
  auto other_plant = std::make_shared<gv::Vegetation>();
  other_plant->set_kind("romashka");
  other.farm->installed_ridges().front()->set_vegetation(other_plant);
  other_plant->set_ridge(other.farm->installed_ridges().front().get());
  world.farm->start_day();
  ASSERT_EQ(world.farm->bug_arriver().group_queue().size(), 4u);
  int frames = 0;
  while (world.farm->bugs().size() < 2 && frames < 200) {
    world.farm->update(0.032f);
    ++frames;
  }
  ASSERT_EQ(world.farm->bugs().size(), 2u);
  EXPECT_GT(frames, 1);  // the calm opening group's delay runs first

  std::stringbuf buffer;
  zorel::io::OStream out(&buffer);
  gv::Farm::write_bugs(out, world.farm->bugs());
  world.farm->bug_arriver().write(out);
  std::stringbuf reading(buffer.str());
  zorel::io::IStream in(&reading);
  gv::Farm::read_bugs(in, other.farm.get(), other.farm->bugs());
  other.farm->bug_arriver().read(in);
  ASSERT_TRUE(in.good());
  ASSERT_EQ(other.farm->bugs().size(), 2u);
  EXPECT_EQ(saved(other.farm->bug_arriver()), saved(world.farm->bug_arriver()));

  std::vector<size_t> counts, other_counts;
  std::vector<int> done, other_done;
  for (int i = 0; i < 300; ++i) {
    world.farm->update(0.032f);
    other.farm->update(0.032f);
    counts.push_back(world.farm->bugs().size());
    other_counts.push_back(other.farm->bugs().size());
    done.push_back(world.farm->bug_arriver().groups_done());
    other_done.push_back(other.farm->bug_arriver().groups_done());
  }
  EXPECT_EQ(counts, other_counts);
  EXPECT_EQ(done, other_done);
  EXPECT_EQ(world.farm->bugs().size(), 5u);
  EXPECT_LT(plant->life_left(), plant->life());  // someone reached the plant and ate
}
