// The game's quest actions and conditions as tables of cases over a game with one town.
#include "tests/game/quests/QuestTestKit.h"

#include <functional>

#include "game/session/QuestInfoStore.h"

using namespace zorel::green_vale;
using questtest::GameKit;
using zorel::lumora::quests::QuestCall;

namespace {

// Runs quest calls through the QuestManager of one town, using tables whose rows hold a call, an
// optional setup step and the expected outcome. Actions go through do_action and are judged by a
// check on the game, its journal or its marks; conditions go through check_condition and are
// judged by the returned value. Each row gets a CallsKit of its own, so money, marks, delays and
// message boxes do not carry over. A call that no handler accepts shows in the recorded boxes.
struct CallsKit : GameKit {
  CallsKit() {
    // Has to be written before the town is first asked for, since the town is made from it. The
    // group g7 is what add_quest falls back to.
    questtest::write_quest_file("location_1", "<q_a header=\"A\" group_id=\"g7\"/>");
    // Makes hammer a known item. anvil is left out on purpose, so the rows can use it as an
    // unknown name.
    services.prototypes["hammer"] = "tool";
  }
  // The inventory is asked with a probe item of the same name and type.
  int hammers() { return game->get_inventory().count(gametest::KitItem("hammer", "tool", false)); }
  void give_hammers(int n) {
    for (int i = 0; i < n; ++i) game->add_item(std::make_shared<gametest::KitItem>("hammer", "tool", false));
  }
  QuestInfoStore& info() { return game->get_quest_info(); }
};

using Step = std::function<void(CallsKit&)>;

// One row of the action table. The setup step may be null; the check always runs after the action.
struct ActionCase {
  const char* what;
  QuestCall call;
  Step before;
  Step check;
};

// Marks a condition that must leave the box recorder empty.
const char* const no_box = "";

TEST(QuestActions, TableOfCases) {
  // Parameters arrive as text. A count is read from its leading digits, so "12x" is 12, and a
  // missing one has a meaning per action: add_items adds 1, set_money leaves the money alone.
  // Removing 5 from 3 money stops at 0.
  const ActionCase cases[] = {
      {"money without count adds one", QuestCall("add_items", {{"name", "money"}}),
       [](CallsKit& k) { k.game->set_money(3); }, [](CallsKit& k) { EXPECT_EQ(k.game->get_money(), 4); }},
      {"money never below zero", QuestCall("add_items", {{"name", "money"}, {"count", "-5"}}),
       [](CallsKit& k) { k.game->set_money(3); }, [](CallsKit& k) { EXPECT_EQ(k.game->get_money(), 0); }},
      {"items by count", QuestCall("add_items", {{"name", "hammer"}, {"count", "3"}}), nullptr,
       [](CallsKit& k) { EXPECT_EQ(k.hammers(), 3); }},
      {"an unknown item gives nothing", QuestCall("add_items", {{"name", "anvil"}}), nullptr,
       [](CallsKit& k) { EXPECT_EQ(k.hammers(), 0); }},
      {"money and items removed", QuestCall("remove_items", {{"name", "money; hammer"}, {"count", "2"}}),
       [](CallsKit& k) {
         k.game->set_money(10);
         k.give_hammers(3);
       },
       [](CallsKit& k) {
         // The one count applies to each name in the list: 10 - 2 money and 3 - 2 hammers.
         EXPECT_EQ(k.game->get_money(), 8);
         EXPECT_EQ(k.hammers(), 1);
       }},
      {"set_money without count keeps it", QuestCall("set_money"), [](CallsKit& k) { k.game->set_money(9); },
       [](CallsKit& k) { EXPECT_EQ(k.game->get_money(), 9); }},
      {"set_money", QuestCall("set_money", {{"count", "12x"}}), nullptr,
       [](CallsKit& k) { EXPECT_EQ(k.game->get_money(), 12); }},
      {"two farms, blank trimmed", QuestCall("enable_farm", {{"name", "location_2; location_3"}}), nullptr,
       [](CallsKit& k) {
         EXPECT_TRUE(k.game->is_farm_enabled("location_2"));
         EXPECT_TRUE(k.game->is_farm_enabled("location_3"));
       }},
      {"a town and the new-town flag", QuestCall("enable_town", {{"name", "location_2"}}), nullptr,
       [](CallsKit& k) {
         EXPECT_TRUE(k.game->is_town_enabled("location_2"));
         // Enabling a town also raises this flag.
         EXPECT_TRUE(k.game->has_new_town());
       }},
      {"disable a farm", QuestCall("disable_farm", {{"name", "location_4"}}),
       [](CallsKit& k) { k.game->enable_farm("location_4"); },
       [](CallsKit& k) { EXPECT_FALSE(k.game->is_farm_enabled("location_4")); }},
      {"set_mark", QuestCall("set_mark", {{"mark", "m"}}), nullptr,
       [](CallsKit& k) { EXPECT_TRUE(k.game->has_mark("m")); }},
      {"set_mark_if_mark without its mark", QuestCall("set_mark_if_mark", {{"condition_mark", "c"}, {"mark", "m"}}),
       nullptr, [](CallsKit& k) { EXPECT_FALSE(k.game->has_mark("m")); }},
      {"set_mark_if_mark with it", QuestCall("set_mark_if_mark", {{"condition_mark", "c"}, {"mark", "m"}}),
       [](CallsKit& k) { k.game->set_mark("c"); }, [](CallsKit& k) { EXPECT_TRUE(k.game->has_mark("m")); }},
      {"reset_mark", QuestCall("reset_mark", {{"mark", "m"}}), [](CallsKit& k) { k.game->set_mark("m"); },
       [](CallsKit& k) { EXPECT_FALSE(k.game->has_mark("m")); }},
      {"set_mark without mark does nothing", QuestCall("set_mark"), nullptr,
       [](CallsKit& k) { EXPECT_TRUE(k.game->marks().size() <= 1u); }},
      {"reset_delay without delay does nothing", QuestCall("reset_delay", {{"id", "w"}}), nullptr,
       [](CallsKit& k) { EXPECT_TRUE(k.manager().delays().empty()); }},
      {"reset_delay counts from today", QuestCall("reset_delay", {{"id", "w"}, {"delay", "9"}}),
       [](CallsKit& k) { k.game->next_day(); },
       [](CallsKit& k) { EXPECT_EQ(k.manager().delays(), (std::map<std::string, int>{{"w", 1}})); }},
      {"helper on", QuestCall("enable_helper"), nullptr, [](CallsKit& k) { EXPECT_TRUE(k.game->get_helper()); }},
      {"bug items counted", QuestCall("enable_bug_item", {{"item", "shell"}, {"count", "4"}}), nullptr,
       [](CallsKit& k) { EXPECT_EQ(k.game->get_task_items_left("shell"), 4); }},
      {"journal group", QuestCall("set_quest_info_group", {{"group_id", "g2"}}), nullptr,
       [](CallsKit& k) { EXPECT_EQ(k.game->get_quest_info_group(), "g2"); }},
      {"add_quest takes the quest's group", QuestCall("add_quest", {{"quest_name", "q_a"}, {"person", "anna"}}),
       nullptr,
       [](CallsKit& k) {
         // Journal entries are keyed by location and quest name. The call names no location, so
         // the manager's own town is used.
         const QuestInfo& info = k.info().entries().at("location_1/q_a");
         EXPECT_EQ(info.person, "anna");
         // The call has no group_id, so the group comes from the quest file.
         EXPECT_EQ(info.group_id, "g7");
         // The title is stored as a path to the header attribute, not as the header's text "A".
         EXPECT_EQ(info.title, "root/quests/location_1/quests/q_a/@header");
         EXPECT_EQ(info.location, "location_1");
         // The flag was cleared just before the action, so it can only have been set by the
         // action.
         EXPECT_TRUE(k.info().changed());
       }},
      {"add_quest replaces, dropping tasks",
       QuestCall("add_quest", {{"quest_name", "q_a"}, {"person", "bo"}, {"group_id", "x"}}),
       [](CallsKit& k) { k.info().add_task("location_1/q_a", "daisy"); },
       [](CallsKit& k) {
         // The new entry replaces the old one as a whole, so the task added during setup is gone.
         const QuestInfo& info = k.info().entries().at("location_1/q_a");
         EXPECT_TRUE(info.tasks.empty());
         // A group_id in the call wins over the g7 of the quest file.
         EXPECT_EQ(info.group_id, "x");
       }},
      {"a counted task elsewhere",
       QuestCall("add_task_count", {{"quest_name", "q"}, {"item", "daisy"}, {"count", "6"}, {"location", "location_2"}}),
       nullptr,
       [](CallsKit& k) {
         // The location parameter takes the place of the town's own name in the key. The entry is
         // made by this call, since no quest was added first.
         EXPECT_EQ(k.info().entries().at("location_2/q").tasks, (std::vector<QuestTask>{{"daisy", true, 6}}));
       }},
      {"a title on a missing entry, no blink",
       QuestCall("update_quest_title", {{"quest_name", "q"}, {"title_from", "s"}}), nullptr,
       [](CallsKit& k) {
         EXPECT_EQ(k.info().entries().at("location_1/q").title, "root/quests/location_1/quests/q/sub_quests/s/@header");
         // Changing a title creates the missing entry but does not set the changed flag, unlike
         // adding or removing a quest.
         EXPECT_FALSE(k.info().changed());
       }},
      {"removing a missing entry blinks", QuestCall("remove_quest", {{"quest_name", "q"}}), nullptr,
       [](CallsKit& k) { EXPECT_TRUE(k.info().changed()); }},
      {"names compare exactly", QuestCall("Add_items", {{"name", "money"}}), nullptr,
       [](CallsKit& k) {
         // The capital letter makes the name unknown, and the failure is reported in a message
         // box, stored as caption and text.
         EXPECT_EQ(k.boxes.boxes, std::vector<std::string>{"Can't find quest action: Add_items"});
       }},
  };
  for (const ActionCase& c : cases) {
    SCOPED_TRACE(c.what);
    CallsKit kit;
    // Fixes the starting sum, so the expected amounts do not depend on what a new game begins
    // with.
    kit.game->set_money(0);
    if (c.before) c.before(kit);
    // Comes after the setup step, which may itself touch the journal and set the flag.
    kit.info().set_changed(false);
    kit.manager().do_action(c.call);
    c.check(kit);
    // Only the misspelt action is meant to open a box; any other row that does so was not
    // recognised.
    if (c.call.name() != "Add_items") {
      EXPECT_TRUE(kit.boxes.boxes.empty());
    }
  }
}

TEST(QuestActions, QuestGroupUpdatesTheNamedTowns) {
  CallsKit kit;
  // Written before the second town is made on the next line, because that is when its quests are
  // read.
  questtest::write_quest_file("location_2", "<q_b header=\"B\" group_id=\"late\"/>");
  QuestManager& other = kit.manager("location_2");
  other.update_quests();
  // The quest belongs to the group "late", which is not in force yet, so an update activates
  // nothing.
  EXPECT_TRUE(other.active_quests().empty());
  // Sent through the first town's manager but aimed at the second. No update_quests call follows,
  // so the action itself must update the named town.
  kit.manager().do_action(QuestCall("set_quest_group_id", {{"id", "late"}, {"location", "location_2"}}));
  EXPECT_EQ(other.active_quests(), std::list<std::string>{"q_b"});
}

// One row of the condition table. The result and the box are both checked, because a condition can
// be false with or without a report.
struct ConditionCase {
  const char* what;
  QuestCall call;
  Step before;
  bool expected;
  const char* box;
};

TEST(QuestConditions, TableOfCases) {
  // Replaces the clock with a fixed date, so the time rows give the same result on every run.
  QuestManager::set_local_date_source([] {
    QuestManager::LocalDate date;
    date.month = 5;
    date.day_of_month = 10;
    // The rows test the edges around these values: 160 to 200 includes day 160, 161 to 200 does
    // not. Day of month 10 satisfies day 1 but not day 11.
    date.day_of_year = 160;
    return date;
  });
  // A missing parameter makes a condition false, not an error in itself: have_items without count
  // is silent, while not_have_items and system_time_day are then reported as unknown. An item
  // without a prototype is never held, even at count 0, and is always missing.
  const ConditionCase cases[] = {
      {"money 0 always held", QuestCall("have_items", {{"name", "money"}, {"count", "0"}}), nullptr, true, no_box},
      {"never short of 0 money", QuestCall("not_have_items", {{"name", "money"}, {"count", "0"}}), nullptr, false,
       no_box},
      {"money at the count", QuestCall("have_items", {{"name", "money"}, {"count", "5"}}),
       [](CallsKit& k) { k.game->set_money(5); }, true, no_box},
      {"money one short", QuestCall("have_items", {{"name", "money"}, {"count", "6"}}),
       [](CallsKit& k) { k.game->set_money(5); }, false, no_box},
      {"items held", QuestCall("have_items", {{"name", "hammer"}, {"count", "2"}}),
       [](CallsKit& k) { k.give_hammers(2); }, true, no_box},
      {"items short", QuestCall("not_have_items", {{"name", "hammer"}, {"count", "3"}}),
       [](CallsKit& k) { k.give_hammers(2); }, true, no_box},
      {"unknown item never held", QuestCall("have_items", {{"name", "anvil"}, {"count", "0"}}), nullptr, false, no_box},
      {"unknown item always missing", QuestCall("not_have_items", {{"name", "anvil"}, {"count", "0"}}), nullptr, true,
       no_box},
      {"have_items without count", QuestCall("have_items", {{"name", "money"}}), nullptr, false, no_box},
      {"not_have_items without count", QuestCall("not_have_items", {{"name", "money"}}), nullptr, false,
       "Can't find quest condition: not_have_items"},
      {"months inside", QuestCall("system_time_monts", {{"from", "5"}, {"to", "5"}}), nullptr, true, no_box},
      {"months never wrap", QuestCall("system_time_monts", {{"from", "11"}, {"to", "0"}}), nullptr, false, no_box},
      {"day 1 always", QuestCall("system_time_day", {{"day", "1"}}), nullptr, true, no_box},
      {"day after today", QuestCall("system_time_day", {{"day", "11"}}), nullptr, false, no_box},
      {"day without day", QuestCall("system_time_day"), nullptr, false, "Can't find quest condition: system_time_day"},
      {"year day at the edge", QuestCall("system_time_yday", {{"from", "160"}, {"to", "200"}}), nullptr, true, no_box},
      {"year day one past", QuestCall("system_time_yday", {{"from", "161"}, {"to", "200"}}), nullptr, false, no_box},
      {"delay 0 at once", QuestCall("day_delay", {{"delay", "0"}, {"id", "w"}}), nullptr, true, no_box},
      {"delay 3 from today", QuestCall("day_delay", {{"delay", "3"}, {"id", "w"}}), nullptr, false, no_box},
      {"delay 3 after three days", QuestCall("day_delay", {{"delay", "3"}, {"id", "w"}}),
       [](CallsKit& k) {
         // Stores the current day under the id; the condition later compares the days passed since
         // then with its own delay.
         k.manager().do_action(QuestCall("reset_delay", {{"id", "w"}, {"delay", "3"}}));
         // The third day completes the delay, so exactly 3 days are enough. The row below stops at
         // 2 and must be false.
         for (int i = 0; i < 3; ++i) k.game->next_day();
       },
       true, no_box},
      {"delay 3 after two days", QuestCall("day_delay", {{"delay", "3"}, {"id", "w"}}),
       [](CallsKit& k) {
         k.manager().do_action(QuestCall("reset_delay", {{"id", "w"}, {"delay", "3"}}));
         for (int i = 0; i < 2; ++i) k.game->next_day();
       },
       false, no_box},
      {"have_mark", QuestCall("have_mark", {{"mark", "m"}}), [](CallsKit& k) { k.game->set_mark("m"); }, true, no_box},
      {"not_have_mark", QuestCall("not_have_mark", {{"mark", "m"}}), [](CallsKit& k) { k.game->set_mark("m"); },
       false, no_box},
      {"not_have_mark without mark", QuestCall("not_have_mark"), nullptr, false, no_box},
      {"unknown", QuestCall("have_itemz"), nullptr, false, "Can't find quest condition: have_itemz"},
  };
  for (const ConditionCase& c : cases) {
    SCOPED_TRACE(c.what);
    // A new game per row; marks or delays left by an earlier row would change the answers of later
    // ones.
    CallsKit kit;
    kit.game->set_money(0);
    if (c.before) c.before(kit);
    EXPECT_EQ(kit.manager().check_condition(c.call), c.expected);
    if (*c.box) {
      // Compares the whole list, so a second box would fail the row as well as a wrong text.
      EXPECT_EQ(kit.boxes.boxes, std::vector<std::string>{c.box});
    } else {
      EXPECT_TRUE(kit.boxes.boxes.empty());
    }
  }
  // The date source is static and outlives this test, so it is reset for the tests that run
  // afterwards.
  QuestManager::set_local_date_source(nullptr);
}

}  // namespace
