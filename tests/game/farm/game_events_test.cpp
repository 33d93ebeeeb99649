// Delivery of the game's events: order, sounds first, and listeners added or removed while an
// event is being delivered.
#include <gtest/gtest.h>

#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

#include "game/state/GameEvents.h"

// Everything of this file in a namespace of its own: the test programs compile in batches.
namespace game_events_test {

namespace {

// Checks how the hub template delivers events, mostly over a listener class defined here whose
// handlers each write one line. Those lines and the hub's sound callback go into one shared
// journal, so comparing it with an expected list checks what was called and in which order. A
// second listener runs an action from inside its handler, which lets a test change the list, raise
// another event or throw in the middle of a delivery. The last test repeats the basics with the
// game's own listener interface.
struct Bug {};
struct Vegetation {};
struct Helper {};
struct Farm {};
struct Game {};
struct Item {};
struct Point {};

// One journal for all listeners and for the sound callback: separate ones could not show that a
// sound came before a handler. It outlives a single test, so it has to be emptied between tests.
std::vector<std::string> journal;

// A listener with every handler of the game's interface, each writing one line.
struct Listener {
  explicit Listener(std::string name) : name(std::move(name)) {}
  virtual ~Listener() = default;
  // The name in front tells apart two listeners given the same event: a and b turn one fast pour
  // into "a:fast_pour" and "b:fast_pour".
  void note(const std::string& what) { journal.push_back(name + ":" + what); }
  // std::to_string writes a float with six decimals, so 0.5 is journalled as "update 0.500000" and
  // the expected lines must be spelled that way.
  virtual void on_update(float dt) { note("update " + std::to_string(dt)); }
  virtual void on_bug_hit(Bug*, float damage) { note("bug_hit " + std::to_string(damage)); }
  virtual void on_bug_die(Bug*) { note("bug_die"); }
  virtual void on_product_appear(Vegetation*, Item*) { note("product_appear"); }
  virtual void on_product_harvest(Vegetation*, Item*) { note("product_harvest"); }
  virtual void on_quest_item_gather(Item*, Game*) { note("quest_item_gather"); }
  virtual void on_dropped_item_gather(Item*, Game*) { note("dropped_item_gather"); }
  virtual void on_vegetation_hit(Vegetation*, float) { note("vegetation_hit"); }
  virtual void on_vegetation_kill(Vegetation*) { note("vegetation_kill"); }
  virtual void on_vegetation_die(Vegetation*) { note("vegetation_die"); }
  virtual void on_vegetation_hunger(Vegetation*) { note("vegetation_hunger"); }
  virtual void on_helper_hunger(Helper*) { note("helper_hunger"); }
  // Writes the flag as 1 or 0, so the journal also proves that the argument arrived, not just the
  // call.
  virtual void on_vegetation_pour(Vegetation*, bool by_player) { note(std::string("pour ") + (by_player ? "1" : "0")); }
  virtual void on_helper_starve(Helper*) { note("helper_starve"); }
  virtual void on_fast_pour() { note("fast_pour"); }
  virtual void on_fast_gather() { note("fast_gather"); }
  virtual void on_day_start() { note("day_start"); }
  virtual void on_day_end() { note("day_end"); }
  virtual void on_game_start() { note("game_start"); }
  // Only the hit count is written; the float is left out of the line, so a wrong value there would
  // not fail a test.
  virtual void on_combo_hits(Bug*, int hits, float) { note("combo " + std::to_string(hits)); }
  virtual void on_no_room(Vegetation*, Item*) { note("no_room"); }
  virtual void on_no_water(Vegetation*) { note("no_water"); }
  virtual void on_helper_no_water(Helper*) { note("helper_no_water"); }
  // Takes the point by value, where the game's interface takes a const reference; the hub's
  // template has to compile against both.
  virtual void on_owl_action(Farm*, Point) { note("owl_action"); }
  virtual void on_bouquet_sold(Item*) { note("bouquet_sold"); }
  virtual void on_money_earned(int amount) { note("money " + std::to_string(amount)); }
  virtual void on_well_used(int water, Point*) { note("well " + std::to_string(water)); }
  std::string name;
};

// A listener that runs an action from inside its day-start handler.
struct Acting : Listener {
  Acting(std::string n, std::function<void()> act) : Listener(std::move(n)), action(std::move(act)) {}
  void on_day_start() override {
    // Noted before the action runs, so this listener's own line stands ahead of whatever the
    // action journals, and is there even when the action throws.
    note("day_start");
    // A listener built with nullptr holds an empty function, and calling that would throw
    // std::bad_function_call.
    if (action) action();
  }
  // Open to assignment after construction, for an action that has to name the listener it belongs
  // to.
  std::function<void()> action;
};

using Events = zorel::green_vale::GameEventsOf<Listener>;

struct EventsTest : ::testing::Test {
  // The fixture is built anew for each test but the journal is not, so lines of the previous test
  // are dropped here.
  EventsTest() { journal.clear(); }
  // Sound lines have a space and no colon after the first word, so they can't be mistaken for a
  // listener's line.
  Events events{[](const char* sound) { journal.push_back(std::string("sound ") + sound); }};
};

TEST_F(EventsTest, EveryEventReachesListenersInOrderAfterItsSound) {
  Listener a("a"), b("b");
  events.add_listener(&a);
  events.add_listener(&b);
  Bug bug;
  Vegetation plant;
  Helper helper;
  Farm farm;
  Game game;
  Item item;
  Point point;
  struct Case {
    // The lambdas hold the locals above by reference, so those must be declared before the table
    // and live as long as it does.
    std::function<void()> fire;
    const char* sound;  // null: none
    std::string line;
  } cases[] = {
      {[&] { events.fire_update(0.5f); }, nullptr, "update 0.500000"},
      {[&] { events.fire_bug_hit(&bug, 2.0f); }, "data/sounds/bug_hit", "bug_hit 2.000000"},
      {[&] { events.fire_bug_die(&bug); }, "data/sounds/bug_die", "bug_die"},
      {[&] { events.fire_product_appear(&plant, &item); }, "data/sounds/product_appear", "product_appear"},
      {[&] { events.fire_product_harvest(&plant, &item); }, "data/sounds/product_harvest", "product_harvest"},
      {[&] { events.fire_quest_item_gather(&item, &game); }, nullptr, "quest_item_gather"},
      {[&] { events.fire_dropped_item_gather(&item, &game); }, nullptr, "dropped_item_gather"},
      {[&] { events.fire_vegetation_hit(&plant, 1.0f); }, nullptr, "vegetation_hit"},
      {[&] { events.fire_vegetation_kill(&plant); }, "data/sounds/vegetation_die", "vegetation_kill"},
      {[&] { events.fire_vegetation_die(&plant); }, "data/sounds/vegetation_die", "vegetation_die"},
      {[&] { events.fire_vegetation_hunger(&plant); }, "data/sounds/vegetation_hunger", "vegetation_hunger"},
      {[&] { events.fire_helper_hunger(&helper); }, "data/sounds/vegetation_hunger", "helper_hunger"},
      {[&] { events.fire_vegetation_pour(&plant, true); }, nullptr, "pour 1"},
      {[&] { events.fire_helper_starve(&helper); }, nullptr, "helper_starve"},
      {[&] { events.fire_fast_pour(); }, nullptr, "fast_pour"},
      {[&] { events.fire_fast_gather(); }, nullptr, "fast_gather"},
      {[&] { events.fire_day_start(); }, nullptr, "day_start"},
      {[&] { events.fire_day_end(); }, "data/sounds/day_end", "day_end"},
      {[&] { events.fire_combo_hits(&bug, 3, 1.5f); }, nullptr, "combo 3"},
      {[&] { events.fire_no_room(&plant, &item); }, "data/sounds/no_room", "no_room"},
      {[&] { events.fire_no_water(&plant); }, "data/sounds/no_water", "no_water"},
      {[&] { events.fire_helper_no_water(&helper); }, "data/sounds/no_water", "helper_no_water"},
      {[&] { events.fire_owl_action(&farm, point); }, nullptr, "owl_action"},
      {[&] { events.fire_bouquet_sold(&item); }, nullptr, "bouquet_sold"},
      {[&] { events.fire_money_earned(40); }, nullptr, "money 40"},
      {[&] { events.fire_well_used(3, &point); }, nullptr, "well 3"},
  };
  for (const Case& c : cases) {
    // Emptied for each case, so the comparison covers exactly one event and a surplus call shows
    // up as an extra line.
    journal.clear();
    c.fire();
    std::vector<std::string> expected;
    // The sound is expected once, ahead of both listeners, and not once per listener: a bug's
    // death gives the sound line, then "a:bug_die", then "b:bug_die".
    if (c.sound) expected.push_back(std::string("sound ") + c.sound);
    expected.push_back("a:" + c.line);
    expected.push_back("b:" + c.line);
    EXPECT_EQ(journal, expected) << c.line;
  }
}

TEST_F(EventsTest, AnEventWithoutListenersStillPlaysItsSound) {
  // The null plant reaches no handler, as the list is empty; the cast only gives the null a type.
  events.fire_no_water(static_cast<Vegetation*>(nullptr));
  EXPECT_EQ(journal, (std::vector<std::string>{"sound data/sounds/no_water"}));
}

TEST_F(EventsTest, AddingAgainMovesToTheEndAndKeepsOneEntry) {
  Listener a("a"), b("b");
  events.add_listener(&a);
  events.add_listener(&b);
  // The second adding of a turns the list a, b into b, a. Were the old entry kept, a would be
  // journalled twice.
  events.add_listener(&a);
  events.fire_fast_pour();
  EXPECT_EQ(journal, (std::vector<std::string>{"b:fast_pour", "a:fast_pour"}));
  Listener stranger("s");
  // Removing a listener that was never added must leave the list and its order alone.
  events.remove_listener(&stranger);
  EXPECT_EQ(events.listeners(), (std::vector<Listener*>{&b, &a}));
}

TEST_F(EventsTest, ChangesDuringADeliveryFollowTheListOrder) {
  Listener c("c"), late("late");
  Acting b("b", nullptr);
  // Runs during the first of three turns: the list goes from a, b, c to a, b, late, and the
  // delivery carries on through the changed list.
  Acting a("a", [&] {
    events.remove_listener(&c);      // before its turn: not called
    events.add_listener(&late);      // appended: called by this same event
  });
  events.add_listener(&a);
  events.add_listener(&b);
  events.add_listener(&c);
  events.fire_day_start();
  EXPECT_EQ(journal, (std::vector<std::string>{"a:day_start", "b:day_start", "late:day_start"}));
  EXPECT_EQ(events.listeners(), (std::vector<Listener*>{&a, &b, &late}));
}

TEST_F(EventsTest, AListenerMayRemoveItselfOrOneAlreadyCalled) {
  Listener first("first"), last("last");
  Acting self("self", nullptr);
  // Set only now because the action refers to the listener itself.
  self.action = [&] {
    // Takes out the entry being called and then the one before it, so last moves from index 2 to
    // index 0. A delivery that merely stepped its index on from 1 would miss it, hence the check
    // that last is still called, and once.
    events.remove_listener(&self);
    events.remove_listener(&first);
  };
  events.add_listener(&first);
  events.add_listener(&self);
  events.add_listener(&last);
  events.fire_day_start();
  EXPECT_EQ(journal, (std::vector<std::string>{"first:day_start", "self:day_start", "last:day_start"}));
  EXPECT_EQ(events.listeners(), (std::vector<Listener*>{&last}));
}

TEST_F(EventsTest, AnEventRaisedInsideAHandlerIsDeliveredWhole) {
  Listener b("b");
  // The inner event reaches a handler that only notes, so it does not raise the outer one again.
  Acting a("a", [&] { events.fire_fast_gather(); });
  events.add_listener(&a);
  events.add_listener(&b);
  events.fire_day_start();
  // The inner event runs through both listeners before the outer one goes on to b, so each
  // delivery must keep its own place in the list.
  EXPECT_EQ(journal, (std::vector<std::string>{"a:day_start", "a:fast_gather", "b:fast_gather", "b:day_start"}));
}

TEST_F(EventsTest, AHandlersExceptionStopsTheDeliveryAndLeavesTheListWhole) {
  Listener b("b");
  Acting a("a", [&] {
    // Done before the throw, to show that a removal made in a delivery holds even though that
    // delivery is cut short.
    events.remove_listener(&b);
    throw std::runtime_error("handler");
  });
  Listener c("c");
  events.add_listener(&a);
  events.add_listener(&c);
  events.add_listener(&b);
  // The exception passes through the hub to whoever fired the event, and c, next in line, is not
  // called.
  EXPECT_THROW(events.fire_day_start(), std::runtime_error);
  EXPECT_EQ(journal, (std::vector<std::string>{"a:day_start"}));
  // The list holds just the two remaining pointers in their order, with no gap where b stood.
  EXPECT_EQ(events.listeners(), (std::vector<Listener*>{&a, &c}));
}

}  // namespace

// The game's own hub over the game's listener interface: every event reaches a handler of that
// interface with the arguments the game passes.
TEST(GameEventsHub, EveryEventReachesTheGamesListenerInterface) {
  namespace gv = zorel::green_vale;
  // The override keyword makes this fail to compile if a signature of the game's interface
  // changes.
  struct Counting : gv::GameEventsListener {
    int calls = 0, money = 0;
    void on_day_start() override { ++calls; }
    // The comma joins both steps in one statement: the call is counted and the amount is added.
    void on_money_earned(int amount) override { ++calls, money += amount; }
    void on_well_used(int, const zorel::math::Point2I*) override { ++calls; }
    void on_owl_action(gv::Farm*, const zorel::math::Point2I&) override { ++calls; }
  } listener;
  std::vector<std::string> sounds;
  gv::GameEvents hub([&](const char* sound) { sounds.push_back(sound); });
  hub.add_listener(&listener);
  const zorel::math::Point2I at(3, 4);
  hub.fire_day_start();
  hub.fire_money_earned(25);
  hub.fire_well_used(2, &at);
  hub.fire_owl_action(static_cast<gv::Farm*>(nullptr), at);
  // The handlers the listener leaves alone are the interface's own, doing nothing.
  hub.fire_update(0.5f);
  // A null is enough here, as this listener has no handler of its own for the event.
  hub.fire_bug_die(static_cast<gv::Bug*>(nullptr));
  // One call for each of the four overridden handlers; the update and the bug's death add none.
  EXPECT_EQ(listener.calls, 4);
  EXPECT_EQ(listener.money, 25);
}

}  // namespace game_events_test
