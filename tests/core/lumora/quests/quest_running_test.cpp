// Quests coming into play, condition lists and the built-in actions, against a recording sink.
#include <gtest/gtest.h>

#include "tests/core/lumora/quests/QuestTestSupport.h"

using namespace questtest;

namespace {

using Log = std::vector<std::string>;

// Neither the quests nor the sub-quests of qb stand in name order, so the logs below show the
// order of the engine and not of the file.
const char* const two_quests = R"(<quests>
  <qb enabled_sub_quests="s2; s1">
    <sub_quests><s3/><s1/><s2/></sub_quests>
  </qb>
  <qa group_id="g2"><sub_quests><x/></sub_quests></qa>
  <qc><enable_condition><gate/><never/></enable_condition><sub_quests><y/></sub_quests></qc>
</quests>)";

// With no current group set, quests without a group_id take part. A quest coming into play sends
// its own notice first, then one for each sub-quest: sub+ when its name is pending, sub-
// otherwise, even if it was never offered.
TEST(QuestActivation, FirstUpdateOffersTheConfiguredSubQuestsInNameOrder) {
  coretest::TempFolder folder;
  QuestBook book;
  ASSERT_TRUE(load_text(book, folder, two_quests));
  RecordingSink sink;
  book.update(sink);
  // In name order: qa is of another group; qc's first condition fails, so the second is
  // never tested.
  EXPECT_EQ(sink.take(), (Log{"quest+ qb", "sub+ qb/s1", "sub+ qb/s2", "sub- qb/s3", "check gate"}));
  EXPECT_TRUE(book.find_quest("qb")->is_active());
  EXPECT_TRUE(book.find_quest("qb")->pending_sub_quests().empty());
  // The engine tells; setting the flag is the game's business.
  EXPECT_FALSE(book.find_quest("qb")->find_sub_quest("s1")->is_enabled());
  EXPECT_FALSE(book.find_quest("qc")->is_active());

  // An active quest tests nothing; an inactive one of the group tests again.
  sink.answers["gate"] = true;
  sink.answers["never"] = true;
  book.update(sink);
  EXPECT_EQ(sink.take(), (Log{"check gate", "check never", "quest+ qc", "sub- qc/y"}));
  book.update(sink);
  EXPECT_TRUE(sink.take().empty());
}

TEST(QuestActivation, GroupChangeRemembersTheOfferedSubQuests) {
  coretest::TempFolder folder;
  QuestBook book;
  ASSERT_TRUE(load_text(book, folder, two_quests));
  RecordingSink sink;
  book.update(sink);
  auto qb = book.find_quest("qb");
  qb->find_sub_quest("s3")->set_enabled(true);  // offered later in play
  qb->find_sub_quest("s1")->set_enabled(false);
  qb->find_sub_quest("s2")->set_enabled(false);
  sink.take();

  // Quests are handled in name order, so qa comes into play before qb leaves. Leaving sends sub-
  // for disabled sub-quests too, and the names still enabled, here s3, become the pending list. qc
  // is not tested while another group is current.
  book.set_current_group("g2");
  book.update(sink);
  EXPECT_EQ(sink.take(), (Log{"quest+ qa", "sub- qa/x", "quest- qb", "sub- qb/s1", "sub- qb/s2", "sub- qb/s3"}));
  EXPECT_FALSE(qb->is_active());
  EXPECT_EQ(names(qb->pending_sub_quests()), Log{"s3"});

  // The empty name selects the quests without a group again. qb now offers s3 from its pending
  // list instead of the configured s2 and s1; gate has no answer, so qc stays out.
  book.set_current_group("");
  book.update(sink);
  EXPECT_EQ(sink.take(), (Log{"quest- qa", "sub- qa/x", "quest+ qb", "sub- qb/s1", "sub- qb/s2", "sub+ qb/s3", "check gate"}));
  EXPECT_TRUE(qb->is_active());
}

// A quest named q with the quest actions of the text, in a book with a done quest and an
// unfinished one.
struct ActionFixture {
  coretest::TempFolder folder;
  QuestBook book;
  RecordingSink sink;
  std::shared_ptr<Quest> quest;

  explicit ActionFixture(const std::string& actions) {
    // EXPECT, because the ASSERT macros return from the function, which a constructor does not
    // allow.
    EXPECT_TRUE(load_text(book, folder,
                          "<quests><done/><open/><q><sub_quests><s1/><s2/></sub_quests><quest_actions>" + actions +
                              "</quest_actions></q></quests>"));
    book.find_quest("done")->set_status(quest_status_done);
    quest = book.find_quest("q");
  }
  bool active(const std::string& action) { return quest->find_action(action)->is_active(sink); }
};

// An empty AND list holds and an empty OR list does not, both without asking the sink. The AND
// list stops at its first false condition, so with a false neither b nor c is asked.
TEST(QuestConditions, AndOrLists) {
  ActionFixture f(R"(<and/><or active_or="true"/>
      <and2><active_if><a/><b/><c/></active_if></and2>
      <or2 active_or="1"><active_if><a/><b/><c/></active_if></or2>)");
  EXPECT_TRUE(f.active("and"));
  EXPECT_FALSE(f.active("or"));
  EXPECT_TRUE(f.sink.take().empty());

  f.sink.answers = {{"a", false}, {"b", true}, {"c", true}};
  EXPECT_FALSE(f.active("and2"));
  EXPECT_EQ(f.sink.take(), Log{"check a"});
  f.sink.answers["a"] = true;
  EXPECT_TRUE(f.active("and2"));
  EXPECT_EQ(f.sink.take(), (Log{"check a", "check b", "check c"}));

  // Every condition of an OR list is tested, also after a true one.
  f.sink.answers = {{"a", true}};
  EXPECT_TRUE(f.active("or2"));
  EXPECT_EQ(f.sink.take(), (Log{"check a", "check b", "check c"}));
  f.sink.answers = {};
  EXPECT_FALSE(f.active("or2"));
}

// Status words are compared with case. An unknown word, an unknown quest or a missing parameter
// gives false, so asking whether a quest outside the book has status none does not hold.
TEST(QuestConditions, QuestStatus) {
  struct Case {
    const char* call;
    bool value;
  } cases[] = {
      {R"(<quest_status name="done" status="done"/>)", true},
      {R"(<quest_status name="open" status="done"/>)", false},
      {R"(<quest_status name="open" status="none"/>)", true},
      {R"(<quest_status name="done" status="none"/>)", false},
      {R"(<quest_status name="q" status="none"/>)", true},  // the caller itself
      {R"(<quest_status name="missing" status="none"/>)", false},
      {R"(<quest_status name="open" status="in progress"/>)", false},
      {R"(<quest_status name="open"/>)", false},
      {R"(<quest_status status="none"/>)", false},
      {R"(<quest_status name="done" status="Done"/>)", false},
  };
  for (const Case& c : cases) {
    ActionFixture f(std::string("<t><active_if>") + c.call + "</active_if></t>");
    EXPECT_EQ(f.active("t"), c.value) << c.call;
    EXPECT_TRUE(f.sink.take().empty()) << c.call;  // handled without the sink
  }
}

// Calls the built-in test directly because it gives two results: the return value says whether the
// name was handled, the last argument holds the outcome.
TEST(QuestConditions, NegatedQuestStatus) {
  ActionFixture f("<t/>");
  auto test = [&](const std::string& name, const std::string& quest, const std::string& status) {
    bool value = false;
    EXPECT_TRUE(f.quest->test_builtin_condition(QuestCall(name, {{"name", quest}, {"status", status}}), value));
    return value;
  };
  EXPECT_FALSE(test("!quest_status", "done", "done"));
  EXPECT_TRUE(test("!quest_status", "open", "done"));
  // The plain condition is worked out first: open has status none, which is true, and the mark
  // turns that into false.
  EXPECT_FALSE(test("quest_status!", "open", "none"));     // the first "!" anywhere negates
  EXPECT_TRUE(test("!quest_status", "missing", "done"));   // false, then inverted
  bool value = true;
  // One mark is taken off, which leaves "!quest_status", and that is no built-in name.
  EXPECT_FALSE(f.quest->test_builtin_condition(QuestCall("!!quest_status"), value));
  EXPECT_FALSE(f.quest->test_builtin_condition(QuestCall("have_mark"), value));
  EXPECT_TRUE(value);  // untouched when not handled
}

// Built-in calls are carried out inside the engine, other names go to the sink as "do" lines. An
// enable_action without a name or with an unknown one is skipped and the list goes on. set_detail
// changes the quest without a notice.
TEST(QuestBuiltins, RunInListOrderAroundTheSink) {
  ActionFixture f(R"(<target/>
    <t><actions>
      <give/>
      <enable_action name="target"/>
      <enable_action name="missing"/>
      <enable_action/>
      <disable_action name="target"/>
      <enable_sub_quest name="s1"/>
      <set_detail text="Go north"/>
      <take/>
    </actions></t>)");
  // The enabled flag is not consulted here: t was loaded disabled and still runs.
  f.quest->find_action("t")->execute(f.sink);
  EXPECT_EQ(f.sink.take(), (Log{"do give", "action+ q/target", "action- q/target", "sub+ q/s1", "do take"}));
  // The built-in actions set the flags themselves, unlike an update, which sends notices and
  // leaves the sub-quest flags alone.
  EXPECT_FALSE(f.quest->find_action("target")->is_enabled());
  EXPECT_TRUE(f.quest->find_sub_quest("s1")->is_enabled());
  EXPECT_EQ(f.quest->detail(), L"Go north");
}

// next_sub_quest enables the named one before it withdraws the current one, and withdraws even
// when the name is unknown; without a name it does nothing. open_next_sub_quest also marks the
// named one as new. For disable_sub_quest an empty name means the current sub-quest, while a
// missing name does nothing. An unknown status word is ignored.
TEST(QuestBuiltins, SubQuestSteps) {
  struct Case {
    QuestCall action;
    Log notices;
    bool s1_enabled, s2_enabled, s2_new;
    int status;
  } cases[] = {
      {QuestCall("next_sub_quest", {{"name", "s2"}}), {"sub+ q/s2", "sub- q/s1"}, false, true, false, 0},
      {QuestCall("open_next_sub_quest", {{"name", "s2"}}), {"sub+ q/s2", "sub- q/s1"}, false, true, true, 0},
      {QuestCall("next_sub_quest"), {}, true, false, false, 0},
      {QuestCall("next_sub_quest", {{"name", "missing"}}), {"sub- q/s1"}, false, false, false, 0},
      {QuestCall("disable_sub_quest", {{"name", ""}}), {"sub- q/s1"}, false, false, false, 0},
      {QuestCall("disable_sub_quest", {{"name", "s2"}}), {"sub- q/s2"}, true, false, false, 0},
      {QuestCall("disable_sub_quest"), {}, true, false, false, 0},
      {QuestCall("set_quest_status", {{"status", "done"}}), {"sub- q/s1"}, false, false, false, 1},
      {QuestCall("set_quest_status", {{"status", "finished"}}), {}, true, false, false, 0},
      {QuestCall("set_quest_status"), {}, true, false, false, 0},
  };
  for (const Case& c : cases) {
    ActionFixture f("");
    auto s1 = f.quest->find_sub_quest("s1");
    auto s2 = f.quest->find_sub_quest("s2");
    s1->set_enabled(true);
    s1->add_action(c.action);  // runs as the actions of s1, the current sub-quest
    s1->execute(f.sink);
    EXPECT_EQ(f.sink.take(), c.notices) << c.action.name();
    EXPECT_EQ(s1->is_enabled(), c.s1_enabled) << c.action.name();
    EXPECT_EQ(s2->is_enabled(), c.s2_enabled) << c.action.name();
    EXPECT_EQ(s2->is_new(), c.s2_new) << c.action.name();
    EXPECT_EQ(f.quest->status(), c.status) << c.action.name();
  }
}

// A quest action has no current sub-quest, so neither the done status nor next_sub_quest withdraws
// anything: s1 stays enabled and s2 alone gets a notice.
TEST(QuestBuiltins, StatusFromAQuestActionWithdrawsNothing) {
  ActionFixture f(R"(<t><actions><set_quest_status status="done"/><next_sub_quest name="s2"/></actions></t>)");
  f.quest->find_sub_quest("s1")->set_enabled(true);
  f.quest->find_action("t")->execute(f.sink);
  EXPECT_EQ(f.sink.take(), Log{"sub+ q/s2"});
  EXPECT_EQ(f.quest->status(), quest_status_done);
  EXPECT_TRUE(f.quest->find_sub_quest("s1")->is_enabled());

  // Done is not final; a later action can set the quest back to none.
  f.quest->find_sub_quest("s1")->add_action(QuestCall("set_quest_status", {{"status", "none"}}));
  f.quest->find_sub_quest("s1")->execute(f.sink);
  EXPECT_EQ(f.quest->status(), quest_status_none);
}

TEST(QuestBuiltins, AnswersRunForTheQuestionsSubQuest) {
  coretest::TempFolder folder;
  QuestBook book;
  ASSERT_TRUE(load_text(book, folder, R"(<quests><q><sub_quests>
    <ask><dialog><question><answer>
      <active_if><have/><quest_status name="q" status="none"/></active_if>
      <dialog><question><answer><actions><disable_sub_quest name=""/><pay/></actions></answer></question></dialog>
      <actions><set_quest_status status="done"/><pay/></actions>
    </answer></question></dialog></ask>
  </sub_quests></q></quests>)"));
  auto ask = book.find_quest("q")->find_sub_quest("ask");
  auto answer = ask->dialog()->question(0)->answer(0);
  RecordingSink sink;
  sink.answers["have"] = true;
  EXPECT_TRUE(answer->is_active(sink));
  EXPECT_EQ(sink.take(), Log{"check have"});
  // An answer acts for the sub-quest its question belongs to, so the done status withdraws ask.
  // The rest of the list still runs after that, which is why pay follows.
  answer->execute(sink);
  EXPECT_EQ(sink.take(), (Log{"sub- q/ask", "do pay"}));
  EXPECT_EQ(book.find_quest("q")->status(), quest_status_done);
  EXPECT_FALSE(answer->is_active(sink));  // the quest is done now
  sink.take();

  // The empty name finds ask from the nested talk as well. ask was withdrawn before, and the
  // notice is sent again all the same.
  answer->dialog()->question(0)->answer(0)->execute(sink);
  EXPECT_EQ(sink.take(), (Log{"sub- q/ask", "do pay"}));
}

// A quest holds the result back if it lists enabled sub-quests and is not done. silent lists none,
// and open_all_locations is passed over by its name although it is built just like open. An empty
// book counts as all done.
TEST(QuestBook, AllDone) {
  QuestBook book;
  EXPECT_TRUE(book.are_all_done());
  auto quest = [&](const std::string& name, bool offers, int status) {
    auto q = std::make_shared<Quest>(nullptr, name);
    // The listed name is enough; no sub-quest record s has to exist.
    if (offers) q->add_enabled_sub_quest("s");
    q->set_status(status);
    book.add_quest(q);
  };
  quest("silent", false, quest_status_none);
  EXPECT_TRUE(book.are_all_done());
  quest("open_all_locations", true, quest_status_none);
  EXPECT_TRUE(book.are_all_done());
  quest("finished", true, quest_status_done);
  EXPECT_TRUE(book.are_all_done());
  quest("open", true, quest_status_none);
  EXPECT_FALSE(book.are_all_done());
}

}  // namespace
