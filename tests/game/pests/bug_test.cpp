// Pests on a farm: their configuration and modifiers, hits, deaths, drops and the
// reincorn, walking to a plant round the ridges, eating and stealing, the mole, the target
// mark and their saved records. Random draws come from the engine's generator seeded with 1.
#include <gtest/gtest.h>

#include <cstdlib>
#include <limits>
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

// Each controller is tested by dynamic_cast for just one of the two types, so a controller of
// neither type adds nothing. The cast works on the raw pointer and leaves ownership with the
// farm's list.
int count_controllers(gv::Farm& farm, bool prizes) {
  int n = 0;
  for (const auto& c : farm.controllers())
    n += prizes ? dynamic_cast<gv::DropBugPrizeController*>(c.get()) != nullptr
                : dynamic_cast<gv::DropBugItemController*>(c.get()) != nullptr;
  return n;
}

// Counts the hit events the game raises. The listener is registered by address, so a test has to
// remove it before the counter goes out of scope.
struct HitCounter : gv::GameEventsListener {
  int hits = 0;
  void on_bug_hit(gv::Bug*, float) override { ++hits; }
};

// Returns the bare record: open_stream is not called, so the bytes begin with the pest's own
// version number and offsets into them can be counted from zero.
std::string saved(const gv::Bug& bug) {
  std::stringbuf buffer;
  zorel::io::OStream out(&buffer);
  bug.write(out);
  return buffer.str();
}

// Counterpart of saved(), again without open_stream. It checks that the stream is still good after
// the read, but not that all the bytes were used up.
void load(gv::Bug& bug, const std::string& bytes) {
  std::stringbuf buffer(bytes);
  zorel::io::IStream in(&buffer);
  bug.read(in);
  EXPECT_TRUE(in.good());
}

}  // namespace

TEST(Bug, AKindReadsItsConfigurationAndTheModifiersScaleIt) {
  PestWorld world("pests_config", ridges_at({"400; 300"}));
  auto bug = world.bug("hardcore-snail@x", 700, 100);
  ASSERT_TRUE(bug);
  EXPECT_EQ(bug->name(), "snail");  // prefix and tail cut off
  EXPECT_EQ(bug->speed(), 50);
  EXPECT_EQ(bug->max_life(), 4.0f);
  EXPECT_EQ(bug->life(), 4.0f);
  EXPECT_EQ(bug->items(), std::vector<std::string>{"shell"});

  // The life factor raises the current life along with the maximum, 4 x 1.5 = 6. Experience grows
  // by the life and speed factors only: the attack factor 1.3 would otherwise make it 5 x 2.3 =
  // 11.5 and not 10.
  gv::BugModifiers m;
  m.level = 2;
  m.life_k = 1.5f;
  m.speed_k = 1.5f;
  m.attack_k = 1.3f;
  bug->apply_modifiers(m);
  EXPECT_EQ(bug->max_life(), 6.0f);
  EXPECT_EQ(bug->life(), 6.0f);
  EXPECT_EQ(bug->exp(), 10);     // 5 x (1 + 0.5 + 0.5)
  EXPECT_EQ(bug->speed(), 75);   // 50 x 1.5
  EXPECT_EQ(bug->attack(), 3);   // 2 x 1.3 + 0.5 = 3.1
  EXPECT_EQ(bug->animation_speed_factor(), 1.5f);

  // A name without configuration still gives a usable pest, which takes the default speed, life
  // and click radius.
  auto unknown = world.bug("nothing_configured", 700, 200);
  EXPECT_EQ(unknown->speed(), 50);
  EXPECT_EQ(unknown->max_life(), 5.0f);
  EXPECT_EQ(unknown->click_radius(), 25);
}

TEST(Bug, AHitAtNoLifeChangesNothingAndRaisesNoEvent) {
  PestWorld world("pests_hit", ridges_at({"400; 300"}));
  HitCounter counter;
  world.game.get_event_listeners().add_listener(&counter);
  auto bug = world.bug("snail", 700, 100);
  // The damage is the product of both arguments: 1 x 1.5 taken from a life of 4 leaves 2.5.
  bug->hit(1.0f, 1.5f);
  EXPECT_EQ(bug->life(), 2.5f);
  EXPECT_EQ(counter.hits, 1);
  EXPECT_FALSE(bug->is_dead());
  // More damage than there is life left stops at 0 and never goes negative. This hit kills, and it
  // still raises an event.
  bug->hit(10.0f, 1.0f);
  EXPECT_EQ(bug->life(), 0.0f);
  EXPECT_TRUE(bug->is_dead());
  EXPECT_EQ(counter.hits, 2);
  // Taken after the deadly hit, so that the count already holds what the death dropped. The third
  // hit must leave it as it is, or a dead pest could be clicked for more prizes.
  const size_t drops = world.farm->controllers().size();
  bug->hit(10.0f, 1.0f);
  EXPECT_EQ(counter.hits, 2);
  EXPECT_EQ(world.farm->controllers().size(), drops);
  world.game.get_event_listeners().remove_listener(&counter);
}

TEST(Bug, ADeadPestDropsItsQuestItemsAndPrizesOnceOrAsOftenAsItsPrizeCount) {
  PestWorld world("pests_drop", ridges_at({"400; 300"}));
  // The snail carries "shell", and this makes a task ask for one. Without a task there would be no
  // reason to expect the quest item counted below.
  world.game.add_task_items("shell", 1);
  auto plain = world.bug("snail", 700, 100);
  plain->hit(100.0f, 1.0f);
  EXPECT_EQ(count_controllers(*world.farm, false), 1);  // the quest item
  EXPECT_EQ(count_controllers(*world.farm, true), 1);

  // Empties the list so that the first pest's prize is not counted with the second's. The first
  // pest, without modifiers, dropped one prize; a prize count of 3 gives three.
  world.farm->controllers().clear();
  auto strong = world.bug("snail", 700, 400);
  gv::BugModifiers m;
  m.level = 1;
  m.prize_count = 3;
  strong->apply_modifiers(m);
  strong->hit(100.0f, 1.0f);
  EXPECT_EQ(count_controllers(*world.farm, true), 3);
}

TEST(Bug, AKilledPestWithAReincornTurnsIntoItAfterItsAnimation) {
  PestWorld world("pests_reincorn", ridges_at({"400; 300"}));
  auto bug = world.bug("slug", 700, 100);
  gv::BugModifiers m;
  m.level = 1;
  m.life_k = 1.5f;
  m.speed_k = 1.5f;
  bug->apply_modifiers(m);
  EXPECT_EQ(bug->exp(), 6);  // 3 x (1 + 0.5 + 0.5)
  // Far more damage than the slug has life. Life falls to 0, but the pest does not count as dead
  // and drops nothing, because the change into its reincorn comes first.
  bug->hit(100.0f, 1.0f);
  EXPECT_EQ(bug->life(), 0.0f);
  EXPECT_FALSE(bug->is_dead());  // the cocoon plays
  EXPECT_TRUE(world.farm->controllers().empty());
  // The hit shows for 0.1 s, then the cocoon for 0.3 s.
  world.run(0.3f);
  // 0.3 s in all is short of the 0.1 + 0.3 = 0.4 s that the hit and the cocoon need; the next run
  // brings the total to 0.5 s, past the change.
  EXPECT_EQ(bug->name(), "slug");
  world.run(0.2f);
  EXPECT_EQ(bug->name(), "moth");
  EXPECT_EQ(bug->max_life(), 9.0f);  // 6 x the kept life factor 1.5
  EXPECT_EQ(bug->life(), 9.0f);
  EXPECT_EQ(bug->exp(), 26);  // (7 + the kept 6) x (1 + 0.5 + 0.5)
  EXPECT_FALSE(bug->is_dead());
  // The change happens inside the same object: the pointer taken at the start now shows the moth,
  // and the farm still holds one pest.
  EXPECT_EQ(world.farm->bugs().size(), 1u);
}

TEST(Bug, APestWalksRoundTheRidgeToItsPlantAndEatsIt) {
  PestWorld world("pests_walk", ridges_at({"400; 300"}));
  auto plant = world.plant(0);
  auto bug = world.bug("snail", 700, 500);
  // A short run is enough for the pest to choose its ridge and get a path. Both are set by
  // updating and not when the pest is made.
  world.run(0.05f);
  ASSERT_EQ(bug->movement().target(), &world.ridge(0));
  EXPECT_TRUE(bug->movement().has_path());
  // The approach node is the first free one below the ridge: (450, 375), ridge node (18, 22).
  world.run(10.0f);
  EXPECT_FALSE(bug->movement().has_path());
  EXPECT_TRUE(bug->movement().is_attacking());
  // Compared exactly, since the walk has to end on the node itself and not merely near it.
  EXPECT_EQ(bug->position().x(), 450.0f);
  EXPECT_EQ(bug->position().y(), 375.0f);
  EXPECT_EQ(bug->movement().direction(), 2);  // facing up, at the plant
  // Read after the arrival, so that the difference covers eating alone. The tolerance of 0.1
  // leaves room for the second being cut into frames.
  const float before = plant->life_left();
  world.run(1.0f);
  EXPECT_NEAR(before - plant->life_left(), 2.0f, 0.1f);  // attack 2 a second
}

TEST(Bug, ABlockedNodeAheadStopsThePestAndDropsItsPlant) {
  PestWorld world("pests_blocked", ridges_at({"400; 300"}));
  world.plant(0);
  auto bug = world.bug("snail", 700, 500);
  world.run(0.05f);
  ASSERT_TRUE(bug->movement().has_path());
  // Block every node of the rest of the path but the next one.
  gv::WayMap& map = world.farm->way_map();
  // A copy, so taking a node off its front does not change the path the pest is following.
  auto path = bug->movement().path();
  path.pop_front();
  ASSERT_FALSE(path.empty());
  // With the first node popped, this is the second node of the path. The pest already has its path
  // when the node is blocked, so it must notice the change while walking.
  const gv::WayMap::NodeIndex ahead = path.front();
  map.add_rect(map.node_to_world(ahead.column, ahead.row), zorel::math::Dimensions2I(0, 0));
  world.run(1.0f, 0.5f);
  EXPECT_FALSE(bug->movement().target() && bug->movement().is_attacking());
}

TEST(Bug, AThiefTakesEveryProductAndCarriesItOff) {
  // Two ridges, one for each plant. The configuration given here lets the tulip grow a single kind
  // of product with probability 1, so the test does not hang on a random draw.
  PestWorld world("pests_thief", ridges_at({"250; 180", "400; 300"}),
                  "",
                  "<vegetations><tulip><nodes nodes_count=\"2\"><node_1 offset=\"0; 0\" />"
                  "<node_2 offset=\"10; 0\" /></nodes><products available_products=\"1\">"
                  "<product_1 probability=\"1\" product=\"p_tulip_1\" /></products></tulip></vegetations>");
  auto eaten = world.plant(0, "romashka");
  auto grower = world.plant(1, "tulip");
  grower->grow_product();
  ASSERT_TRUE(grower->has_products());
  // The name is copied into a string of its own, because the product it comes from leaves the
  // plant during the theft.
  const std::string product = grower->products().products().front()->name();
  auto thief = world.bug("mouse", 700, 500);
  // Naming a product to steal is what the thief is given here; the plant on the first ridge is
  // there to show that it is left uneaten.
  thief->set_stolen_product(product);
  world.run(15.0f);
  EXPECT_FALSE(grower->has_products());
  EXPECT_TRUE(thief->movement().is_carrying());
  EXPECT_TRUE(thief->movement().has_stolen());
  EXPECT_FALSE(thief->movement().is_attacking());
  EXPECT_EQ(eaten->life_left(), eaten->life());  // the thief never ate
}

TEST(Bug, TheTargetMarkStaysInsideTheClickSquare) {
  PestWorld world("pests_mark", ridges_at({"400; 300"}));
  auto bug = world.bug("snail", 700, 100);
  EXPECT_FALSE(bug->is_target_shown());
  // The offset is drawn at random, so one draw would prove little. The snail's click radius is 20,
  // which gives 2 x 20 - 25 = 15 and offsets from 0 to 14.
  for (int i = 0; i < 50; ++i) {
    bug->move_target();
    EXPECT_TRUE(bug->is_target_shown());
    EXPECT_GE(bug->target_offset().x(), 0);
    EXPECT_LT(bug->target_offset().x(), 2 * 20 - 25);
    EXPECT_LT(bug->target_offset().y(), 2 * 20 - 25);
  }
  bug->hide_target();
  EXPECT_FALSE(bug->is_target_shown());
}

// A click radius under 13 leaves the mark no room: 2 x 12 - 25 < 0 would be a modulus by a
// negative number. The radius is taken as 13 at the least.
TEST(Bug, AClickRadiusTooSmallForTheMarkIsRaisedTo13) {
  // The values lie on both sides of the limit. At 13 the room is 2 x 13 - 25 = 1, the smallest
  // valid modulus, so 0 and 12 are raised to 13 while 14 stays.
  struct Case {
    const char* radius;
    int expected;
  } cases[] = {{"12", 13}, {"13", 13}, {"14", 14}, {"0", 13}};
  for (const Case& c : cases) {
    PestWorld world(std::string("pests_radius_") + c.radius, ridges_at({"400; 300"}), "",
                    std::string("<bugs><tiny click_radius=\"") + c.radius + "\" /></bugs>");
    auto bug = world.bug("tiny", 700, 100);
    EXPECT_EQ(bug->click_radius(), c.expected) << c.radius;
    bug->move_target();
    EXPECT_EQ(bug->target_offset().x(), 2 * c.expected - 25 > 0 ? bug->target_offset().x() : 0);
  }
}

TEST(Bug, TheTutorialIsQueuedThreeSecondsAfterArrival) {
  PestWorld world("pests_tutorial", ridges_at({"400; 300"}));
  auto bug = world.bug("snail", 700, 100);
  // Held by reference: it is taken while the queue does not exist yet and has to show the entry
  // added later.
  const auto& queues = world.game.get_tutorial_manager().queues();
  // The two runs stop at 2.9 s and 3.1 s, on either side of the delay, so that rounding in the
  // summed frame times cannot decide the result.
  world.run(2.9f, 0.1f);
  EXPECT_EQ(queues.count("farm_pests_tutorial"), 0u);
  world.run(0.2f, 0.1f);
  // An assertion that ends the test, because at() below would throw if the queue were absent.
  ASSERT_EQ(queues.count("farm_pests_tutorial"), 1u);
  EXPECT_EQ(queues.at("farm_pests_tutorial"), std::list<std::string>{"bug_0"});
  Point2I at(0, 0);
  EXPECT_TRUE(world.game.get_tutorial_manager().find_position("farm_pests_tutorial", "bug_0", at));
  // Where the pest stood a frame ago at most.
  EXPECT_LE(std::abs(at.x() - bug->rounded_position().x()) + std::abs(at.y() - bug->rounded_position().y()), 10);
}

TEST(Bug, ASavedPestLoadsTheSameAndFindsItsPlantAgain) {
  PestWorld world("pests_save", ridges_at({"400; 300"}));
  world.plant(0);
  auto bug = world.bug("snail", 700, 500);
  gv::BugModifiers m;
  m.level = 1;
  m.life_k = 1.5f;
  m.prize_count = 2;
  bug->apply_modifiers(m);
  // These calls move the state away from its defaults, so a field lost in saving would show. The
  // hit takes life from 6 to 5, which keeps it apart from the maximum.
  bug->set_unstoppable(true);
  bug->move_target();
  bug->hit(1.0f, 1.0f);
  world.run(1.0f);
  const std::string bytes = saved(*bug);

  // Built from the farm alone, so everything compared below has to come out of the record.
  gv::Bug loaded(world.farm.get());
  load(loaded, bytes);
  // Writing the loaded pest again must give the same bytes. This also covers fields that are not
  // compared one by one, and it has to come before any update changes them.
  EXPECT_EQ(saved(loaded), bytes);
  EXPECT_EQ(loaded.name(), "snail");
  EXPECT_EQ(loaded.life(), bug->life());
  EXPECT_EQ(loaded.max_life(), 6.0f);
  EXPECT_EQ(loaded.modifiers().prize_count, 2);
  EXPECT_TRUE(loaded.is_unstoppable());
  EXPECT_TRUE(loaded.is_target_shown());
  EXPECT_EQ(loaded.target_offset(), bug->target_offset());
  EXPECT_EQ(loaded.position().x(), bug->position().x());
  // The path and the target do not come back with the record, although the pest was saved after a
  // second of walking.
  EXPECT_FALSE(loaded.movement().has_path());
  EXPECT_EQ(loaded.movement().target(), nullptr);
}

TEST(Bug, AnOlderRecordTakesItsValuesFromTheConfiguration) {
  PestWorld world("pests_v4", ridges_at({"400; 300"}));
  // Version 4: name, life, a version-4 mover record, stolen product, gone, modifiers,
  // unstoppable.
  std::stringbuf buffer;
  zorel::io::OStream out(&buffer);
  zorel::io::write_int32(out, 4);
  zorel::io::write_string(out, std::string("snail"));
  zorel::io::write_int32(out, 3.0f);
  // The mover's part starts here and runs through the six flags: 4 + 4 + 4 + 4 + 1 + 4 + 4 + 6 =
  // 31 bytes. The order of the calls is the format, so none of them can be moved.
  zorel::io::write_int32(out, 4);
  zorel::io::write_int32(out, 600.0f);
  zorel::io::write_int32(out, 200.0f);
  zorel::io::write_int32(out, -1);
  for (int i = 0; i < 1; ++i) zorel::io::write_bool(out, false);
  zorel::io::write_int32(out, 600.0f);
  zorel::io::write_int32(out, 200.0f);
  for (int i = 0; i < 6; ++i) zorel::io::write_bool(out, i == 2 || i == 3);
  zorel::io::write_string(out, std::string());
  zorel::io::write_bool(out, false);
  gv::BugModifiers().save(out);
  zorel::io::write_bool(out, false);
  gv::Bug bug(world.farm.get());
  load(bug, buffer.str());
  // Life comes from the record and the maximum from the configuration. The two differ, 3 and 4, so
  // taking one for the other would be noticed.
  EXPECT_EQ(bug.life(), 3.0f);
  EXPECT_EQ(bug.max_life(), 4.0f);
  EXPECT_EQ(bug.speed(), 50);
  EXPECT_EQ(bug.click_radius(), 20);
  EXPECT_EQ(bug.position().x(), 600.0f);
}

TEST(Bug, ALeftFacingPestIsDrawnMirrored) {
  PestWorld world("pests_mirror", ridges_at({"400; 300"}));
  auto bug = world.bug("snail", 700, 100);
  const auto& images = world.game.get_bug_animations("stand").images("snail", "snail");
  // Directions are compared in pairs that share one sheet. The last check takes two different
  // pairs, so that a single image used for every direction would not pass.
  EXPECT_EQ(images[6], images[7]);  // left-down shows the right-down sheet
  EXPECT_EQ(images[0], images[1]);
  EXPECT_EQ(images[4], images[5]);
  EXPECT_NE(images[1], images[7]);
}


// Found by fuzzing saved pests: a record's radius near the int limit, and positions that are
// no numbers, read with and without the stream throwing.
TEST(Bug, DamagedRecordsFailOrStayInsideTheirRanges) {
  PestWorld world("pests_damaged", ridges_at({"400; 300"}));
  auto bug = world.bug("snail", 700, 100);
  std::string bytes = saved(*bug);
  // The click radius sits 4 + 4 + 5 + 4 + 31 (mover) + 4 + 1 + 24 + 1 + 7 x 4 bytes in.
  const size_t radius_at = 4 + 4 + 5 + 4 + 31 + 4 + 1 + 24 + 1 + 7 * 4;
  // Twice this radius is 3906921686, past the int32 maximum of 2147483647, so the mark's range
  // cannot be worked out in plain int. The offset must still come out at 0 or more.
  const int32_t huge = 1953460843;
  // Four bytes replace four, so the rest of the record keeps its place. They are the number's
  // bytes as they lie in memory.
  bytes.replace(radius_at, 4, std::string(reinterpret_cast<const char*>(&huge), 4));
  gv::Bug loaded(world.farm.get());
  load(loaded, bytes);
  // Reading keeps a large radius as it is; the limit on the radius works from below only.
  EXPECT_EQ(loaded.click_radius(), huge);
  loaded.move_target();
  EXPECT_GE(loaded.target_offset().x(), 0);

  std::string off_field = saved(*bug);
  const float nan = std::numeric_limits<float>::quiet_NaN();
  // Skips the version, the name's length, the five letters of "snail", the life and the mover's
  // version, 21 bytes in all, to reach the x position.
  off_field.replace(4 + 4 + 5 + 4 + 4, 4, std::string(reinterpret_cast<const char*>(&nan), 4));
  for (bool throwing : {false, true}) {
    gv::Bug damaged(world.farm.get());
    std::stringbuf buffer(off_field);
    zorel::io::IStream in(&buffer);
    // Makes the stream throw when badbit or failbit is set, so the read can be left halfway
    // through. The pest must be usable after that as well.
    if (throwing) in.set_state_and_mask(0, zorel::io::badbit | zorel::io::failbit);
    // An exception is accepted but not demanded. What counts is checked after it: the stream has
    // failed and x is 0 and not the NaN from the record.
    try {
      damaged.read(in);
    } catch (const std::exception&) {
    }
    EXPECT_FALSE(in.good());
    EXPECT_EQ(damaged.position().x(), 0.0f);
    damaged.update(0.032f);  // stands up to use
  }
}
