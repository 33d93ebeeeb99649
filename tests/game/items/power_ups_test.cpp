// The power-ups on the field: levels and prices, the stand / active / action cycle, the pixel
// hit test, the pulsing overlay, the four effects, the owl and its event, the day reset's
// order, the items that raise levels and the records in the farm's save.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstring>
#include <new>
#include <sstream>

#include "core/io/IStream.h"
#include "core/io/OStream.h"
#include "game/farm/Obstacle.h"
#include "game/farm/PowerUpItem.h"
#include "game/pests/Bug.h"
#include "game/state/GameHolder.h"
#include "game/state/SaveFiles.h"
#include "game/state/SavedClasses.h"
#include "tests/game/items/ItemDataKit.h"
#include "tests/game/items/PowerUpTestKit.h"
#include "tests/core/support/StreamBytes.h"

using namespace zorel::green_vale;
using poweruptest::PowerUpWorld;
using zorel::math::Point2I;

namespace {

using streamtest::le32;
using streamtest::le_float;

template <typename Write>
std::string bytes_of(Write write) {
  std::stringbuf buffer;
  zorel::io::OStream out(&buffer);
  write(out);
  return buffer.str();
}

template <typename Read>
bool read_from(const std::string& bytes, Read read) {
  std::stringbuf buffer(bytes);
  zorel::io::IStream in(&buffer);
  read(in);
  return in.good();
}

// From stand (2 s) into active (3 s).
void make_active(PowerUpObject& power) {
  power.update_state(2.0f);
  ASSERT_EQ(power.state(), "active");
}

class OwlEvents : public GameEventsListener {
 public:
  int actions = 0;
  Farm* farm = nullptr;
  Point2I point;
  void on_owl_action(Farm* f, const Point2I& p) override {
    ++actions;
    farm = f;
    point = p;
  }
};

}  // namespace

// Two levels at 100 and 300: the price is the next level's; at the top neither level nor price
// moves again.
TEST(PowerUpLevels, PriceOfTheNextLevelAndNothingPastTheTop) {
  PowerUpWorld world;
  PowerUpObject* kinds[] = {&world.farm().altar(), &world.farm().neptun(), &world.farm().horn(), &world.farm().clock()};
  for (PowerUpObject* power : kinds) {
    SCOPED_TRACE(power->kind());
    power->load_levels();
    EXPECT_EQ(power->level(), 0);
    EXPECT_EQ(power->level_count(), 2);
    EXPECT_EQ(power->price(), 100);
    EXPECT_TRUE(power->can_upgrade());
    EXPECT_FALSE(power->animation());
    power->level_up();
    EXPECT_EQ(power->level(), 1);
    EXPECT_EQ(power->price(), 300);
    EXPECT_TRUE(power->can_upgrade());
    power->level_up();
    EXPECT_EQ(power->level(), 2);
    EXPECT_EQ(power->price(), 300);
    EXPECT_FALSE(power->can_upgrade());
    power->level_up();
    EXPECT_EQ(power->level(), 2);
    EXPECT_EQ(power->price(), 300);
  }
}

// Stand 2 s, active 3 s; a click acts only while active; the action plays out, then it stands.
TEST(PowerUpStates, StandActiveActionAndBack) {
  PowerUpWorld world;
  Clock& clock = world.farm().clock();
  clock.level_up();
  EXPECT_EQ(clock.state(), "stand");
  EXPECT_EQ(clock.cursor_mode(), 0);
  clock.update_state(1.0f);
  EXPECT_EQ(clock.state(), "stand");
  EXPECT_FALSE(clock.try_action(Point2I(0, 0)));
  EXPECT_EQ(world.farm().bug_speed_k(), 1.0f);
  clock.update_state(1.0f);
  EXPECT_EQ(clock.state(), "active");
  EXPECT_FLOAT_EQ(clock.timer(), 3.0f);
  EXPECT_EQ(clock.cursor_mode(), 2);
  clock.update_state(2.9f);
  EXPECT_EQ(clock.state(), "active");
  EXPECT_TRUE(clock.try_action(Point2I(0, 0)));
  EXPECT_EQ(clock.state(), "action");
  EXPECT_EQ(world.farm().bug_speed_k(), 0.5f);
  EXPECT_FALSE(clock.try_action(Point2I(0, 0)));
  // The action animation (1 s, no loop) keeps it in action until it has played.
  clock.update_state(0.5f);
  EXPECT_EQ(clock.state(), "action");
  clock.animate(1.1f);
  clock.update_state(0.0f);
  EXPECT_EQ(clock.state(), "stand");
  EXPECT_FLOAT_EQ(clock.timer(), 2.0f);
  // Left active without a click: back to stand after its 3 s.
  clock.update_state(2.0f);
  clock.update_state(3.0f);
  EXPECT_EQ(clock.state(), "stand");
}

// The altar stands at (100, 200) with its picture 10 px higher: frames of 10 x 20 whose left
// half is opaque.
TEST(PowerUpHitTest, OpaquePixelsInsideTheFrameOnly) {
  PowerUpWorld world;
  Altar& altar = world.farm().altar();
  altar.load_levels();
  EXPECT_FALSE(altar.contains_point(Point2I(102, 195)));  // level 0: no picture
  altar.level_up();
  altar.animate(0.0f);
  struct Case {
    int x, y;
    bool hit;
  } cases[] = {{100, 190, true},  {104, 190, true},  {105, 190, false}, {109, 209, false}, {104, 209, true},
               {99, 195, false},  {100, 189, false}, {100, 210, false}, {110, 195, false}};
  for (const Case& c : cases) EXPECT_EQ(altar.contains_point(Point2I(c.x, c.y)), c.hit) << c.x << "," << c.y;
}

// alpha = 0.7 + 0.3 sin(t / 250) over t mod 100000 ms.
TEST(PowerUpOverlay, PulseStaysBetweenFourTenthsAndOne) {
  const double quarter = 250.0 * 3.14159265358979 / 2.0;
  EXPECT_NEAR(PowerUpObject::overlay_alpha(0), 0.7f, 1e-6f);
  EXPECT_NEAR(PowerUpObject::overlay_alpha(static_cast<long long>(quarter + 0.5)), 1.0f, 1e-4f);
  EXPECT_NEAR(PowerUpObject::overlay_alpha(static_cast<long long>(3 * quarter + 0.5)), 0.4f, 1e-4f);
  EXPECT_NEAR(PowerUpObject::overlay_alpha(100000), 0.7f, 1e-6f);
  for (long long t = 0; t < 200000; t += 37) {
    const float a = PowerUpObject::overlay_alpha(t);
    ASSERT_GE(a, 0.4f - 1e-6f) << t;
    ASSERT_LE(a, 1.0f + 1e-6f) << t;
  }
}

// Damage 2 on every pest above 0.1 life, never killing: 4 -> 2, 1.5 -> 0.1, 0.1 untouched;
// prize factor + 0.5 for each pest touched.
TEST(NeptunEffect, WoundsWithoutKillingAndRaisesPrizes) {
  PowerUpWorld world;
  world.farm().bug_arriver().load("location_t");
  auto strong = world.farm().add_bug("snail", Point2I(500, 300));
  auto weak = world.farm().add_bug("snail", Point2I(500, 400));
  auto spent = world.farm().add_bug("snail", Point2I(500, 500));
  ASSERT_TRUE(strong && weak && spent);
  const float full = strong->life();
  ASSERT_GT(full, 2.0f);
  weak->hit(full - 1.5f, 1.0f);
  spent->hit(full - 0.1f, 1.0f);
  ASSERT_NEAR(weak->life(), 1.5f, 1e-5f);
  const float spent_life = spent->life();
  const float prize = strong->prize_factor();

  Neptun& neptun = world.farm().neptun();
  neptun.level_up();
  make_active(neptun);
  EXPECT_TRUE(neptun.try_action(Point2I(0, 0)));
  EXPECT_NEAR(strong->life(), full - 2.0f, 1e-5f);
  EXPECT_NEAR(weak->life(), 0.1f, 1e-5f);
  EXPECT_FALSE(weak->is_dead());
  EXPECT_EQ(spent->life(), spent_life);
  EXPECT_FLOAT_EQ(strong->prize_factor(), prize + 0.5f);
  EXPECT_FLOAT_EQ(weak->prize_factor(), prize + 0.5f);
  EXPECT_FLOAT_EQ(spent->prize_factor(), prize);

  // Level 2: damage 0 and prize_k 0 - nothing happens.
  neptun.level_up();
  neptun.reset();
  const float before = strong->life();
  make_active(neptun);
  EXPECT_TRUE(neptun.try_action(Point2I(0, 0)));
  EXPECT_EQ(strong->life(), before);
  EXPECT_FLOAT_EQ(strong->prize_factor(), prize + 0.5f);
}

// Two pests, the first one second after the click, the second a second later, each with
// prize factor + 2; the day's reset drops calls still pending.
TEST(HornEffect, CallsOnePestASecondAndResetDropsTheRest) {
  PowerUpWorld world;
  world.farm().bug_arriver().load("location_t");
  Horn& horn = world.farm().horn();
  horn.level_up();
  make_active(horn);
  EXPECT_TRUE(horn.try_action(Point2I(0, 0)));
  EXPECT_EQ(horn.pending(), 2);
  for (int frame = 0; frame < 3; ++frame) horn.update_state(0.25f);
  EXPECT_EQ(world.farm().bugs().size(), 0u);
  horn.update_state(0.25f);
  ASSERT_EQ(world.farm().bugs().size(), 1u);
  EXPECT_FLOAT_EQ(world.farm().bugs().front()->prize_factor(), 1.0f + 2.0f);
  for (int frame = 0; frame < 3; ++frame) horn.update_state(0.25f);
  EXPECT_EQ(world.farm().bugs().size(), 1u);
  horn.update_state(0.25f);
  EXPECT_EQ(world.farm().bugs().size(), 2u);
  EXPECT_EQ(horn.pending(), 0);
  for (int frame = 0; frame < 8; ++frame) horn.update_state(0.25f);
  EXPECT_EQ(world.farm().bugs().size(), 2u);

  // Level 2 has no pest names: the calls pass without pests.
  horn.level_up();
  horn.reset();
  make_active(horn);
  horn.try_action(Point2I(0, 0));
  EXPECT_EQ(horn.pending(), 2);
  for (int frame = 0; frame < 8; ++frame) horn.update_state(0.25f);
  EXPECT_EQ(horn.pending(), 0);
  EXPECT_EQ(world.farm().bugs().size(), 2u);

  horn.reset();
  make_active(horn);
  horn.try_action(Point2I(0, 0));
  EXPECT_EQ(horn.pending(), 2);
  horn.reset();
  EXPECT_EQ(horn.pending(), 0);
  EXPECT_EQ(horn.state(), "stand");
}

// Slow k 0.5 for 8 s of running day; a second click starts the 8 s over; slow k 1 never ends.
TEST(ClockEffect, SlowsForItsTimeAndRestartsOnASecondClick) {
  PowerUpWorld world;
  Clock& clock = world.farm().clock();
  clock.level_up();
  make_active(clock);
  clock.try_action(Point2I(0, 0));
  EXPECT_EQ(world.farm().bug_speed_k(), 0.5f);
  EXPECT_FLOAT_EQ(clock.slow_timer(), 8.0f);
  for (int frame = 0; frame < 15; ++frame) clock.update_state(0.5f);
  EXPECT_EQ(world.farm().bug_speed_k(), 0.5f);
  clock.update_state(0.5f);
  EXPECT_EQ(world.farm().bug_speed_k(), 1.0f);

  clock.reset();
  make_active(clock);
  clock.try_action(Point2I(0, 0));
  for (int frame = 0; frame < 10; ++frame) clock.update_state(0.5f);  // 5 s of 8
  clock.animate(2.0f);                                                  // the action has played
  clock.update_state(0.0f);
  make_active(clock);
  clock.try_action(Point2I(0, 0));
  EXPECT_FLOAT_EQ(clock.slow_timer(), 8.0f);
  for (int frame = 0; frame < 15; ++frame) clock.update_state(0.5f);
  EXPECT_EQ(world.farm().bug_speed_k(), 0.5f);
  clock.update_state(0.5f);
  EXPECT_EQ(world.farm().bug_speed_k(), 1.0f);

  clock.level_up();  // slow k 1.0
  clock.reset();
  make_active(clock);
  clock.try_action(Point2I(0, 0));
  EXPECT_EQ(world.farm().bug_speed_k(), 1.0f);
  for (int frame = 0; frame < 40; ++frame) clock.update_state(0.5f);
  EXPECT_EQ(world.farm().bug_speed_k(), 1.0f);
}

// Items "gold_coin;;exp_star": the draw is entry rand() mod 3, the empty middle one included;
// the prize lands at position (300, 400) + drop offset (5, -5).
TEST(AltarEffect, DrawsFromItsListAndDropsAtItsPoint) {
  PowerUpWorld world;
  Altar& altar = world.farm().altar();
  altar.load_levels();
  EXPECT_EQ(altar.random_item(), "");  // level 0
  altar.level_up();
  const char* names[] = {"gold_coin", "", "exp_star"};
  for (uint32_t seed : {1u, 2u, 3u, 4u, 5u, 6u}) {
    Nimb::SeedRand15(seed);
    const int r = Nimb::Rand15();
    Nimb::SeedRand15(seed);
    EXPECT_EQ(altar.random_item(), names[r % 3]) << seed;
  }
  EXPECT_EQ(altar.drop_point(), Point2I(305, 395));

  // Seeds whose draw is a name and the empty entry.
  uint32_t named = 0, empty = 0;
  for (uint32_t seed = 1; seed < 100 && (!named || !empty); ++seed) {
    Nimb::SeedRand15(seed);
    const int r = Nimb::Rand15() % 3;
    if (r == 1 && !empty) empty = seed;
    if (r != 1 && !named) named = seed;
  }
  make_active(altar);
  Nimb::SeedRand15(empty);
  EXPECT_TRUE(altar.try_action(Point2I(0, 0)));
  EXPECT_TRUE(world.farm().dropped_items().empty());
  altar.animate(2.0f);
  altar.update_state(0.0f);
  make_active(altar);
  Nimb::SeedRand15(named);
  EXPECT_TRUE(altar.try_action(Point2I(0, 0)));
  EXPECT_EQ(world.farm().dropped_items().size(), 1u);

  altar.level_up();  // level 2: an empty list
  EXPECT_EQ(altar.random_item(), "");
}

// The day's reset runs the horn, the Neptune statue, the clock and the altar, each reinstalling
// its obstacle (so they end up last in the farm's list in that order); the owl is not reset.
TEST(PowerUpDayReset, HornNeptunClockAltarAndNeverTheOwl) {
  PowerUpWorld world;
  Farm& farm = world.farm();
  farm.add_owl();
  farm.add_altar();
  farm.add_neptun();
  farm.add_horn();
  farm.add_clock();
  farm.owl().update_state(1.5f);
  farm.horn().update_state(1.0f);
  farm.start_day();
  ASSERT_GE(farm.obstacles().size(), 4u);
  auto it = farm.obstacles().end();
  std::advance(it, -4);
  for (const char* kind : {"horn", "neptun", "clock", "altar"}) {
    EXPECT_TRUE((*it)->same_place(*farm.named_obstacle(kind))) << kind;
    ++it;
  }
  EXPECT_FLOAT_EQ(farm.horn().timer(), 2.0f);
  EXPECT_FLOAT_EQ(farm.owl().timer(), 0.5f);
}

// A period of no length has nothing left (0, not 0 / 0); the fraction stays within 0..1.
TEST(OwlFraction, ZeroLengthIsZeroAndTheFractionIsClamped) {
  PowerUpWorld world;
  Owl& owl = world.farm().owl();
  owl.load_levels();
  EXPECT_EQ(owl.active_time_fraction(), 0.0f);  // level 0: timer 0, length from a record below
  struct Case {
    float length;
    float expected;
  } cases[] = {{0.0f, 0.0f}, {-2.0f, 0.0f}, {1.0f, 1.0f}, {4.0f, 0.5f}, {8.0f, 0.25f}};
  for (const Case& c : cases) {
    // Level 1 stands for 2 s: the timer holds 2.
    ASSERT_TRUE(read_from(le32(1) + le32(1) + le_float(c.length), [&](zorel::io::IStream& in) { owl.read(in); }));
    EXPECT_FLOAT_EQ(owl.timer(), 2.0f);
    EXPECT_FLOAT_EQ(owl.active_time_fraction(), c.expected) << c.length;
  }
}

// Active for 3 s: its length is kept, the fraction falls with the timer, and a click raises
// the owl's event with the farm and the point.
TEST(OwlAction, FractionOfTheActivePeriodAndTheEvent) {
  PowerUpWorld world;
  OwlEvents events;
  world.game().get_event_listeners().add_listener(&events);
  Owl& owl = world.farm().owl();
  owl.level_up();
  EXPECT_EQ(owl.exp(), 15);
  EXPECT_FALSE(owl.try_action(Point2I(5, 6)));
  owl.update_state(2.0f);
  ASSERT_EQ(owl.state(), "active");
  EXPECT_FLOAT_EQ(owl.active_length(), 3.0f);
  EXPECT_FLOAT_EQ(owl.active_time_fraction(), 1.0f);
  owl.update_state(1.5f);
  EXPECT_FLOAT_EQ(owl.active_time_fraction(), 0.5f);
  EXPECT_EQ(owl.cursor_mode(), 2);
  EXPECT_TRUE(owl.try_action(Point2I(5, 6)));
  EXPECT_EQ(owl.state(), "action");
  EXPECT_EQ(events.actions, 1);
  EXPECT_EQ(events.farm, &world.farm());
  EXPECT_EQ(events.point, Point2I(5, 6));
  EXPECT_FLOAT_EQ(owl.active_time_fraction(), 0.5f);
  world.game().get_event_listeners().remove_listener(&events);
}

// Version 1: level and the active length; version 0 has the level only and means 1 second.
TEST(OwlRecord, VersionOneBytesAndVersionZero) {
  PowerUpWorld world;
  Owl& owl = world.farm().owl();
  owl.level_up();
  owl.update_state(2.0f);  // active for 3 s
  EXPECT_EQ(bytes_of([&](zorel::io::OStream& out) { owl.write(out); }), le32(1) + le32(1) + le_float(3.0f));
  Owl back(&world.farm());
  ASSERT_TRUE(read_from(le32(0) + le32(2), [&](zorel::io::IStream& in) { back.read(in); }));
  EXPECT_EQ(back.level(), 2);
  EXPECT_EQ(back.active_length(), 1.0f);
  EXPECT_EQ(back.state(), "stand");
  EXPECT_EQ(back.exp(), 25);
  // A record cut short fails the stream.
  EXPECT_FALSE(read_from(le32(1) + le32(1) + "\x00\x00", [&](zorel::io::IStream& in) { back.read(in); }));
}

// The others: version 0 and the level; reading reloads the level's settings.
TEST(PowerUpRecord, VersionZeroAndTheLevel) {
  PowerUpWorld world;
  Horn& horn = world.farm().horn();
  horn.level_up();
  horn.level_up();
  EXPECT_EQ(bytes_of([&](zorel::io::OStream& out) { horn.write(out); }), le32(0) + le32(2));
  Horn back(&world.farm());
  ASSERT_TRUE(read_from(le32(0) + le32(1), [&](zorel::io::IStream& in) { back.read(in); }));
  EXPECT_EQ(back.level(), 1);
  EXPECT_EQ(back.price(), 300);
  EXPECT_FLOAT_EQ(back.prize_k(), 2.0f);
}

// An item joining the farm's inventory raises its power-up once; the top level is full.
TEST(PowerUpItems, AddingRaisesTheLevelUntilTheTop) {
  PowerUpWorld world;
  Game& game = world.game();
  Farm& farm = world.farm();
  for (PowerUpObject* power : {static_cast<PowerUpObject*>(&farm.altar()), static_cast<PowerUpObject*>(&farm.clock())})
    power->load_levels();
  farm.owl().load_levels();
  auto holder = std::make_shared<GameHolder>(&game);
  std::shared_ptr<InventoryItem> items[] = {std::make_shared<AltarItem>(holder), std::make_shared<ClockItem>(holder),
                                            std::make_shared<OwlItem>(holder)};
  const char* names[] = {"altar", "clock", "owl"};
  const char* kinds[] = {"altar_inventory", "clock_inventory", "owl_inventory"};
  for (int i = 0; i < 3; ++i) {
    SCOPED_TRACE(names[i]);
    std::shared_ptr<InventoryItem> item = items[i];
    EXPECT_STREQ(item->name(), names[i]);
    EXPECT_STREQ(item->kind(), kinds[i]);
    EXPECT_TRUE(item->in_farm_inventory());
    EXPECT_TRUE(item->counts_as_level());
    EXPECT_EQ(item->sell_price(), 0);
    EXPECT_EQ(item->buy_price(), 100);
    EXPECT_TRUE(item->is_available(game));
    game.add_item(item->clone());
    EXPECT_EQ(item->buy_price(), 300);
    EXPECT_FALSE(item->is_storage_full(game));
    game.add_item(item->clone());
    EXPECT_TRUE(item->is_storage_full(game));
    EXPECT_FALSE(item->is_available(game));
  }
  EXPECT_EQ(farm.altar().level(), 2);
  EXPECT_EQ(farm.clock().level(), 2);
  EXPECT_EQ(farm.owl().level(), 2);
}

// Saved under their class names; name, kind and the game's holder come back.
TEST(PowerUpItems, RecordsReadBack) {
  register_saved_classes();
  PowerUpWorld world;
  auto holder = std::make_shared<GameHolder>(&world.game());
  std::shared_ptr<InventoryItem> items[] = {std::make_shared<AltarItem>(holder), std::make_shared<NeptunItem>(holder),
                                            std::make_shared<HornItem>(holder), std::make_shared<ClockItem>(holder),
                                            std::make_shared<OwlItem>(holder)};
  const char* classes[] = {"AltarItem", "NeptunItem", "HornItem", "ClockItem", "OwlItem"};
  for (int i = 0; i < 5; ++i) {
    SCOPED_TRACE(classes[i]);
    std::string bytes;
    std::shared_ptr<InventoryItem> back = itemdata::round_trip(*items[i], &bytes);
    ASSERT_TRUE(back);
    EXPECT_NE(bytes.find(std::string("class zorel::green_vale::") + classes[i]), std::string::npos);
    EXPECT_STREQ(back->name(), items[i]->name());
    EXPECT_STREQ(back->kind(), items[i]->kind());
  }
  // The altar's body: version 0, item part (0, not removed), the holder, name, kind.
  const std::string body = bytes_of([&](zorel::io::OStream& out) { items[0]->write(out); });
  EXPECT_EQ(body.substr(0, 9), le32(0) + le32(0) + std::string(1, '\0'));
  EXPECT_EQ(body.substr(body.size() - 4 - 5 - 4 - 15), le32(5) + "altar" + le32(15) + "altar_inventory");
}

// The farm's save holds the five levels in the order owl, altar, Neptune statue, horn, clock.
TEST(PowerUpRecord, FarmSaveKeepsTheFiveLevels) {
  register_saved_classes();
  PowerUpWorld world;
  Farm& farm = world.farm();
  farm.add_owl();
  farm.add_owl();
  farm.add_altar();
  farm.add_horn();
  farm.add_horn();
  farm.owl().update_state(2.0f);
  const std::string bytes = object_file_bytes([&](zorel::io::OStream& out) { Farm::save(out, farm); });
  const std::string records = le32(1) + le32(2) + le_float(3.0f) + le32(0) + le32(1) + le32(0) + le32(0) + le32(0) +
                              le32(2) + le32(0) + le32(0);
  EXPECT_NE(bytes.find(records), std::string::npos);
  auto loaded = std::make_unique<Farm>(&world.game());
  ASSERT_EQ(read_object_bytes(bytes, [&](zorel::io::IStream& in) { Farm::load(in, *loaded); }), ReadOutcome::read);
  EXPECT_EQ(loaded->owl().level(), 2);
  EXPECT_EQ(loaded->owl().active_length(), 3.0f);
  EXPECT_EQ(loaded->altar().level(), 1);
  EXPECT_EQ(loaded->neptun().level(), 0);
  EXPECT_EQ(loaded->horn().level(), 2);
  EXPECT_EQ(loaded->clock().level(), 0);
}

// An unbought power-up or owl has no place on the field yet, but the field sorts it by depth
// with the rest on every frame: its key is a defined 0, never what its memory held before.
// Each is made over memory full of stray bytes, so that a position left unset shows.
TEST(PowerUpDepth, AnUnboughtOneSortsAtZero) {
  alignas(std::max_align_t) unsigned char memory[std::max(sizeof(Clock), sizeof(Owl))];
  std::memset(memory, 0xA5, sizeof memory);
  Clock* clock = new (memory) Clock(nullptr);
  EXPECT_EQ(clock->draw_order(), 0);
  clock->~Clock();
  std::memset(memory, 0xA5, sizeof memory);
  Owl* owl = new (memory) Owl(nullptr);
  EXPECT_EQ(owl->draw_order(), 0);
  owl->~Owl();
}
