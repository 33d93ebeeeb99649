// The town's quest manager: holders offering sub-quests, the change snapshot, automatic
// answers, the quest actions of the day's moments, and its record in the town's save.
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "tests/game/quests/QuestTestKit.h"

#include "core/lumora/quests/Quest.h"

using namespace zorel::green_vale;
using questtest::GameKit;
using zorel::lumora::quests::Quest;

namespace {

// Anna offers a one-question talk and a one-phrase talk; the question has a plain answer and
// an automatic one that withdraws both sub-quests.
const char* const town_quests =
    "<q_a header=\"A\" enabled_sub_quests=\"s1;s2\"><sub_quests>"
    "<s1 holder=\"anna\" header=\"S1\"><dialog><question talker=\"anna\" text=\"?\">"
    "<answer text=\"yes\"><active_if><have_mark mark=\"ready\"/></active_if>"
    "<actions><set_mark mark=\"s1_yes\"/></actions></answer>"
    "<answer text=\"%action\"><active_if><have_mark mark=\"auto\"/></active_if>"
    "<actions><set_mark mark=\"auto_ran\"/><disable_sub_quest name=\"s1\"/><disable_sub_quest name=\"s2\"/>"
    "<add_items name=\"money\" count=\"1\"/></actions></answer>"
    "</question></dialog></s1>"
    "<s2 holder=\"anna\" header=\"S2\"><dialog><phrase talker=\"anna\" text=\"hi\"/></dialog></s2>"
    "</sub_quests><quest_actions>"
    "<end type=\"on_end_day\"><actions><add_items name=\"money\" count=\"5\"/></actions></end>"
    "<start type=\"befor_start_day\"><actions><set_mark mark=\"started\"/></actions></start>"
    "</quest_actions></q_a>"
    "<q_b header=\"B\"><enable_condition><have_mark mark=\"open_b\"/></enable_condition></q_b>";

// A game whose first town has the two quests above. After construction q_a is active, as it has no
// enable condition, and its two sub-quests are offered by anna; q_b waits for the mark open_b.
struct ManagerKit : GameKit {
  ManagerKit() {
    // The file is written before this constructor first asks for the manager, and the update then
    // activates what the file allows.
    questtest::write_quest_file("location_1", town_quests);
    manager().update_quests();
  }
  std::shared_ptr<Quest> quest(const std::string& name) { return town().quests().find_quest(name); }
  // Dereferences both lookups, so the name has to be one that q_a still holds.
  QuestManager::SubQuest& sub(const std::string& name) { return *quest("q_a")->find_sub_quest(name); }
};

// Turns pointers into names, so that sets from two different games can be compared. Sub-quests of
// different quests that share a name fall together.
std::set<std::string> names_of(const QuestManager::SubQuestSet& set) {
  std::set<std::string> names;
  for (auto* sub_quest : set) names.insert(sub_quest->name());
  return names;
}

TEST(QuestManager, OffersSubQuestsThroughTheirHolders) {
  ManagerKit kit;
  QuestManager& manager = kit.manager();
  EXPECT_EQ(manager.active_quests(), std::list<std::string>{"q_a"});
  EXPECT_EQ(manager.active_holders(), std::set<std::string>{"anna"});
  QuestManager::SubQuestSet offered;
  // Fatal, because the checks below compare what this call put into the set.
  ASSERT_TRUE(manager.sub_quests_of("anna", offered));
  EXPECT_EQ(names_of(offered), (std::set<std::string>{"s1", "s2"}));
  EXPECT_TRUE(kit.game->get_quest_info().changed());
  // An unknown holder must give false and also leave the caller's set as it was, so the set is
  // filled beforehand.
  QuestManager::SubQuestSet untouched = offered;
  EXPECT_FALSE(manager.sub_quests_of("nobody", untouched));
  EXPECT_EQ(untouched, offered);

  kit.sub("s1").set_new(true);
  EXPECT_TRUE(manager.holder_has_new("anna"));
  EXPECT_FALSE(manager.holder_has_new("nobody"));
}

// A withdrawn sub-quest is switched off even while its holder still offers another.
TEST(QuestManager, WithdrawingSwitchesTheSubQuestOffAlways) {
  ManagerKit kit;
  QuestManager& manager = kit.manager();
  // Building the kit has already raised the journal's flag, so it is lowered to make the later
  // check tell something.
  kit.game->get_quest_info().set_changed(false);
  // Lowers the manager's own changed flag, which the activation of q_a had raised.
  manager.take_snapshot();
  manager.on_sub_quest_disabled(kit.sub("s1"));
  EXPECT_FALSE(kit.sub("s1").is_enabled());
  EXPECT_TRUE(kit.sub("s2").is_enabled());
  EXPECT_EQ(manager.active_holders(), std::set<std::string>{"anna"});
  EXPECT_TRUE(kit.game->get_quest_info().changed());
  // The two flags are separate: withdrawing a sub-quest marks the journal as changed but not the
  // manager.
  EXPECT_FALSE(manager.changed());

  manager.on_sub_quest_disabled(kit.sub("s2"));
  EXPECT_FALSE(kit.sub("s2").is_enabled());
  EXPECT_TRUE(manager.active_holders().empty());
  // With its last sub-quest gone the holder's entry is removed, not kept with an empty set.
  EXPECT_TRUE(manager.holder_sub_quests().empty());
}

TEST(QuestManager, DeactivatingAnUnlistedQuestChangesNothing) {
  ManagerKit kit;
  QuestManager& manager = kit.manager();
  manager.take_snapshot();
  // q_b was never activated, so there is nothing to take off the list and the flag must stay down.
  manager.on_quest_disabled(*kit.quest("q_b"));
  EXPECT_FALSE(manager.changed());
  EXPECT_EQ(manager.active_quests().size(), 1u);
  manager.on_quest_disabled(*kit.quest("q_a"));
  EXPECT_TRUE(manager.changed());
  EXPECT_TRUE(manager.active_quests().empty());
}

TEST(QuestManager, SnapshotTellsWhenHoldersChanged) {
  ManagerKit kit;
  QuestManager& manager = kit.manager();
  EXPECT_TRUE(manager.has_changed());  // a quest became active
  manager.take_snapshot();
  // The phrase-only talk of s2 always counts as a change.
  EXPECT_TRUE(manager.has_changed());

  // While s2 is offered has_changed can never be false, so it is withdrawn first and a new
  // snapshot is taken without it.
  manager.on_sub_quest_disabled(kit.sub("s2"));
  manager.take_snapshot();
  EXPECT_FALSE(manager.has_changed());
  kit.game->set_mark("ready");  // the plain answer becomes active
  // No manager call lies between setting the mark and this check, so has_changed must work out the
  // active answers anew and compare them with the snapshot.
  EXPECT_TRUE(manager.has_changed());
  manager.take_snapshot();
  EXPECT_FALSE(manager.has_changed());
  kit.game->reset_mark("ready");  // an answer going away is no change
  EXPECT_FALSE(manager.has_changed());
  // The sub-quest is taken out of the quest itself, without telling the manager, and the
  // comparison still has to notice.
  kit.quest("q_a")->remove_sub_quest("s1");
  EXPECT_TRUE(manager.has_changed());
}

// The automatic answer withdraws every sub-quest of the holder while the walk goes on.
TEST(QuestManager, AutomaticAnswersRunWhenTheirConditionsHold) {
  ManagerKit kit;
  QuestManager& manager = kit.manager();
  // Neither mark is set yet, so both answers are closed and the call must leave everything in
  // place.
  manager.run_automatic_answers();
  EXPECT_FALSE(kit.game->has_mark("auto_ran"));
  EXPECT_EQ(manager.active_holders().size(), 1u);

  kit.game->set_mark("auto");
  const int money = kit.game->get_money();
  // The answer withdraws s1, which it belongs to, then s2, and only then adds the money. The rest
  // of the action list must therefore still run once its own sub-quest is no longer offered.
  manager.run_automatic_answers();
  EXPECT_TRUE(kit.game->has_mark("auto_ran"));
  // The plain answer is never chosen by this call; it is left to the player.
  EXPECT_FALSE(kit.game->has_mark("s1_yes"));
  EXPECT_EQ(kit.game->get_money(), money + 1);  // ran once
  EXPECT_TRUE(manager.active_holders().empty());
}

TEST(QuestManager, QuestActionsRunAtTheirMomentWhenEnabled) {
  ManagerKit kit;
  QuestManager& manager = kit.manager();
  const int money = kit.game->get_money();
  manager.check_quest_items("on_end_day");
  EXPECT_EQ(kit.game->get_money(), money);  // not switched on yet
  // An action of a quest starts switched off, even though the quest is active, and runs only after
  // being enabled.
  kit.quest("q_a")->find_action("end")->set_enabled(true);
  manager.check_quest_items("on_end_day");
  EXPECT_EQ(kit.game->get_money(), money + 5);
  // The action "start" was neither enabled nor of the type just fired.
  EXPECT_FALSE(kit.game->has_mark("started"));
  kit.quest("q_a")->find_action("start")->set_enabled(true);
  manager.check_quest_items("befor_start_day");
  EXPECT_TRUE(kit.game->has_mark("started"));

  // An event no action has only updates the quests.
  kit.game->set_mark("open_b");
  // The mark open_b is set by now, so the update turns q_b active and puts it behind q_a in the
  // list.
  manager.check_quest_items("no_such_moment");
  EXPECT_EQ(manager.active_quests(), (std::list<std::string>{"q_a", "q_b"}));
  // The action "end" is still enabled, but its type does not match, so the money stays at the
  // single 5 added before.
  EXPECT_EQ(kit.game->get_money(), money + 5);
}

std::string town_bytes(SimpleTown& town) {
  return questtest::bytes_of([&](zorel::io::OStream& out) { write_town(out, town); });
}

std::string manager_bytes(const QuestManager& manager) {
  return questtest::bytes_of([&](zorel::io::OStream& out) { manager.save(out); });
}

// Gives the manager a stored state through its own record (storing needs a real farm).
void give_stored_state(QuestManager& manager) {
  const std::string bytes = manager_bytes(manager);
  // The stored state is the last part of the manager's record. Writing it on its own gives its
  // length, and cutting that many bytes off the end leaves the rest untouched: a record of 100
  // bytes with a state of 20 keeps its first 80.
  const std::string tail =
      questtest::bytes_of([&](zorel::io::OStream& out) { manager.stored_state().write(out); });
  StoredState state;
  state.has_state = true;
  state.money = 77;
  state.towns[1] = true;
  state.weapon = "rake";
  // The empty second name checks that an empty place in the list is kept and not dropped.
  state.plants = {"tulip", ""};
  state.water_count = 3;
  const std::string record = bytes.substr(0, bytes.size() - tail.size()) +
                             questtest::bytes_of([&](zorel::io::OStream& out) { state.write(out); });
  std::stringbuf buffer(record);
  zorel::io::IStream in(&buffer);
  manager.load(in);
  // A fatal check in a helper ends only the helper; the calling test goes on with its own checks.
  ASSERT_TRUE(in.good());
}

TEST(QuestManager, RecordRoundTripsWithTheTown) {
  ManagerKit kit;
  QuestManager& manager = kit.manager();
  manager.take_snapshot();
  // Moves the day on so that the delay gets a start day other than zero.
  for (int day = 0; day < 4; ++day) kit.game->next_day();
  zorel::lumora::quests::QuestCall reset("reset_delay", {{"delay", "1"}, {"id", "wait"}});
  // What is kept is the day of the reset under the id, here 4 after four days, and not the
  // requested delay of 1.
  manager.do_action(reset);
  kit.quest("q_a")->find_action("end")->set_enabled(true);
  // Comes after the other changes because it takes the manager's present record as its front part;
  // the delay and the holders pass through it unchanged.
  give_stored_state(manager);
  const std::string bytes = town_bytes(kit.town());

  GameKit other;
  std::stringbuf buffer(bytes);
  zorel::io::IStream in(&buffer);
  std::string name;
  std::shared_ptr<SimpleTown> town = read_town(in, *other.game, name);
  ASSERT_TRUE(in.good());
  EXPECT_EQ(name, "location_1");
  const QuestManager& loaded = town->quest_manager();
  EXPECT_EQ(loaded.active_quests(), manager.active_quests());
  EXPECT_EQ(loaded.active_holders(), manager.active_holders());
  // Compared by name, since the loaded town has sub-quest objects of its own.
  EXPECT_EQ(names_of(loaded.holder_sub_quests().at("anna")), (std::set<std::string>{"s1", "s2"}));
  EXPECT_EQ(loaded.delays(), (std::map<std::string, int>{{"wait", 4}}));
  EXPECT_EQ(loaded.changed(), manager.changed());
  EXPECT_TRUE(loaded.stored_state().has_state);
  EXPECT_TRUE(loaded.stored_state().has_products);
  EXPECT_EQ(loaded.stored_state().money, 77);
  EXPECT_EQ(loaded.stored_state().plants, (std::vector<std::string>{"tulip", ""}));
  EXPECT_EQ(loaded.stored_state().water_count, 3);
  // Everything switched on stays on.
  EXPECT_TRUE(town->quests().find_quest("q_a")->find_action("end")->is_enabled());
  EXPECT_TRUE(town->quests().find_quest("q_a")->find_sub_quest("s1")->is_enabled());
  // Saving the loaded town again must give the same bytes, which also covers the fields not
  // compared one by one above.
  EXPECT_EQ(town_bytes(*town), bytes);
}

TEST(QuestManager, EveryCutOfTheRecordFailsCleanly) {
  ManagerKit kit;
  kit.manager().take_snapshot();
  const std::string bytes = town_bytes(kit.town());
  GameKit other;
  // The last value is one byte short of the whole record. The same second game takes every
  // attempt, so a failed read must not spoil it for the next.
  for (size_t cut = 0; cut < bytes.size(); ++cut) {
    std::stringbuf buffer(bytes.substr(0, cut));
    zorel::io::IStream in(&buffer);
    std::string name;
    read_town(in, *other.game, name);
    EXPECT_FALSE(in.good()) << "cut at " << cut;
  }
}

TEST(QuestManager, VersionZeroHasNoStoredStateAndNewerIsRefused) {
  ManagerKit kit;
  QuestManager& manager = kit.manager();
  give_stored_state(manager);
  EXPECT_TRUE(manager.stored_state().has_state);
  std::string bytes = manager_bytes(manager);
  const std::string tail =
      questtest::bytes_of([&](zorel::io::OStream& out) { manager.stored_state().write(out); });
  std::string old = bytes.substr(0, bytes.size() - tail.size());
  // The first byte carries the version. The older form ends where the stored state would begin, so
  // both the tail and the number have to change.
  old[0] = 0;
  {
    std::stringbuf buffer(old);
    zorel::io::IStream in(&buffer);
    manager.load(in);
    EXPECT_TRUE(in.good());
    // The same manager held a stored state just before, so loading the older record has to clear
    // it and not just skip it.
    EXPECT_FALSE(manager.stored_state().has_state);
    EXPECT_EQ(manager.active_holders(), std::set<std::string>{"anna"});
  }
  // The rest of the record is whole and valid, so the version alone has to make the load fail.
  bytes[0] = 2;
  std::stringbuf buffer(bytes);
  zorel::io::IStream in(&buffer);
  manager.load(in);
  EXPECT_FALSE(in.good());
}

}  // namespace

// A holder's sub-quests come out by quest name, then sub-quest name, whatever their addresses:
// the saved record and the walks over them must be the same in every run.
TEST(QuestManager, SubQuestsAreWalkedByNameNotByAddress) {
  using zorel::lumora::quests::Quest;
  using zorel::lumora::quests::SubQuest;
  // Declared before the sub-quests that point to them and therefore destroyed after them.
  Quest bee(nullptr, "bee"), ant(nullptr, "ant");
  // Made in an order apart from the names' (and so, most often, from their addresses').
  std::vector<std::unique_ptr<SubQuest>> made;
  // The pair ant/b appears twice on purpose: an order that compared names alone would treat the
  // second as a duplicate and drop it.
  for (auto [quest, name] : {std::pair<Quest*, const char*>{&bee, "a"}, {&ant, "z"}, {&bee, "c"}, {&ant, "b"},
                             {&ant, "b"}})
    made.push_back(std::make_unique<SubQuest>(quest, name));
  for (int round = 0; round < 2; ++round) {
    QuestManager::SubQuestSet set;
    // Inserted front to back, then back to front: the walk is the same.
    if (round == 0)
      for (auto& sub_quest : made) set.insert(sub_quest.get());
    else
      for (auto it = made.rbegin(); it != made.rend(); ++it) set.insert(it->get());
    std::vector<std::string> walked;
    // Written as quest and name together, which shows both levels of the order: "ant/z" comes
    // before "bee/a" because the quest's name decides first.
    for (SubQuest* sub_quest : set) walked.push_back(sub_quest->quest()->name() + "/" + sub_quest->name());
    // Two sub-quests of one name stay two.
    EXPECT_EQ(walked, (std::vector<std::string>{"ant/b", "ant/b", "ant/z", "bee/a", "bee/c"})) << round;
  }
}
