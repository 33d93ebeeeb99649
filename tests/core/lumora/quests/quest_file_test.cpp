// Reading quest files into quest records.
#include <gtest/gtest.h>

#include "tests/core/lumora/quests/QuestTestSupport.h"

using namespace questtest;

namespace {

// Besides plain records this holds an unknown attribute, an unknown element inside ask, a second
// sub_quests section after quest_actions and a talk nested in an answer. The test below checks
// exact counts and indexes, so an element added here must be counted there too.
const char* const full_file = R"(<?xml version="1.0" encoding="windows-1251"?>
<quests>
  <q1 header="First" group_id="g" enabled_sub_quests="ask; talk" unknown="x">
    <enable_condition><have_mark mark="m1"/><quest_status name="q0" status="done"/></enable_condition>
    <sub_quests>
      <ask holder="posy" header="Ask Posy">
        <dialog>
          <phrase talker="posy" text="Hello"/>
          <question talker="posy" text="Bring six?">
            <answer text="Here">
              <active_if><have_items name="p" count="6"/></active_if>
              <dialog>
                <phrase talker="posy" text="Thanks"/>
                <question talker="posy" text="Again?"><answer text="No"/></question>
              </dialog>
              <actions><remove_items name="p" count="6"/><set_quest_status status="done"/></actions>
            </answer>
            <answer text="Not yet"/>
          </question>
        </dialog>
        <actions><next_sub_quest name="talk"/></actions>
        <ignored><x/></ignored>
      </ask>
      <talk holder="tilda"/>
    </sub_quests>
    <quest_actions>
      <watch type="on_end_day" active_or="TRUE ">
        <active_if><have_mark mark="a"/></active_if>
        <actions><add_items name="money" count="5"/></actions>
      </watch>
    </quest_actions>
    <sub_quests><late holder="pip"/></sub_quests>
  </q1>
  <q0/>
</quests>
)";

TEST(QuestFile, ReadsEveryRecordOfTheFormat) {
  coretest::TempFolder folder;
  QuestBook book;
  ASSERT_TRUE(load_text(book, folder, full_file));
  ASSERT_EQ(book.quests().size(), 2u);

  auto q1 = book.find_quest("q1");
  ASSERT_TRUE(q1);
  EXPECT_EQ(q1->book(), &book);
  EXPECT_EQ(q1->header(), L"First");
  EXPECT_EQ(q1->group_id(), L"g");
  EXPECT_FALSE(q1->is_active());
  EXPECT_EQ(q1->status(), quest_status_none);
  // The list is split at the semicolon and the blank before talk is dropped. The pending list
  // starts out equal to it and is what an update later offers and empties.
  EXPECT_EQ(names(q1->enabled_sub_quests()), (std::vector<std::string>{"ask", "talk"}));
  EXPECT_EQ(names(q1->pending_sub_quests()), (std::vector<std::string>{"ask", "talk"}));
  ASSERT_EQ(q1->enable_conditions().size(), 2u);
  EXPECT_EQ(q1->enable_conditions().front(), QuestCall("have_mark", {{"mark", "m1"}}));

  // Repeated sections add up.
  ASSERT_EQ(q1->sub_quests().size(), 3u);
  auto ask = q1->find_sub_quest("ask");
  ASSERT_TRUE(ask);
  EXPECT_EQ(ask->quest(), q1.get());
  EXPECT_EQ(ask->holder(), "posy");
  EXPECT_EQ(ask->header(), L"Ask Posy");
  EXPECT_FALSE(ask->is_enabled());
  EXPECT_FALSE(ask->is_new());
  ASSERT_EQ(ask->actions().size(), 1u);
  EXPECT_EQ(ask->actions().front(), QuestCall("next_sub_quest", {{"name", "talk"}}));
  // Without a dialog element there is no dialog object at all, so callers must test the pointer
  // before use.
  EXPECT_FALSE(q1->find_sub_quest("talk")->dialog());

  const QuestDialog& dialog = *ask->dialog();
  // Phrases and questions share one run of indexes: Hello is 0 and the question is 1. Asking for
  // the question at 0 therefore gives null and not the first question.
  ASSERT_EQ(dialog.size(), 2);
  EXPECT_EQ(dialog.phrase(0)->talker, "posy");
  EXPECT_EQ(dialog.phrase(0)->text, L"Hello");
  EXPECT_TRUE(dialog.phrase(0)->text_key.empty());
  EXPECT_FALSE(dialog.question(0));
  auto question = dialog.question(1);
  ASSERT_TRUE(question);
  EXPECT_EQ(question->sub_quest(), ask.get());
  EXPECT_EQ(question->phrase().text, L"Bring six?");
  ASSERT_EQ(question->answer_count(), 2);
  auto here = question->answer(0);
  EXPECT_EQ(here->question(), question.get());
  EXPECT_EQ(here->text(), L"Here");
  ASSERT_EQ(here->conditions().size(), 1u);
  EXPECT_EQ(here->actions().size(), 2u);
  ASSERT_TRUE(here->dialog());
  // A question of a nested talk belongs to the outer sub-quest.
  EXPECT_EQ(here->dialog()->question(1)->sub_quest(), ask.get());
  EXPECT_FALSE(question->answer(1)->dialog());
  EXPECT_FALSE(question->answer(2));

  auto watch = q1->find_action("watch");
  ASSERT_TRUE(watch);
  EXPECT_EQ(watch->quest(), q1.get());
  EXPECT_EQ(watch->type(), "on_end_day");
  EXPECT_TRUE(watch->active_or());
  EXPECT_FALSE(watch->is_enabled());
  EXPECT_EQ(watch->conditions().size(), 1u);
  EXPECT_EQ(watch->actions().size(), 1u);

  // A quest element without children.
  auto q0 = book.find_quest("q0");
  EXPECT_TRUE(q0->enable_conditions().empty());
  EXPECT_TRUE(q0->sub_quests().empty());
  EXPECT_TRUE(q0->actions().empty());
  EXPECT_TRUE(q0->group_id().empty());
}

// Blanks around the value and its case are ignored, and "1" counts as true. Near misses such as
// "yes" and "true1" read as false without failing the load, and a missing attribute leaves the
// conditions an AND list.
TEST(QuestFile, ActiveOrValues) {
  struct Case {
    const char* attribute;
    bool active_or;
  } cases[] = {{R"(active_or="true")", true}, {R"(active_or="TRUE")", true}, {R"(active_or=" True ")", true},
               {R"(active_or="1")", true},    {R"(active_or="yes")", false}, {R"(active_or="0")", false},
               {"", false},                   {R"(active_or="true1")", false}};
  for (const Case& c : cases) {
    coretest::TempFolder folder;
    QuestBook book;
    ASSERT_TRUE(load_text(book, folder, std::string("<quests><q><quest_actions><a ") + c.attribute +
                                            "/></quest_actions></q></quests>"));
    EXPECT_EQ(book.find_quest("q")->find_action("a")->active_or(), c.active_or) << c.attribute;
  }
}

// A repeated name counts at its last place: in "a;b;a" the first a gives way and the list is b, a.
// An empty name between two semicolons is kept, as in "a;;b", while the one after a final
// semicolon is not, and an empty attribute gives an empty list.
TEST(QuestFile, EnabledSubQuestLists) {
  struct Case {
    const char* value;
    std::vector<std::string> names;
  } cases[] = {{"a; b;b", {"a", "b"}},       {"a;b;a", {"b", "a"}}, {"a;;b", {"a", "", "b"}},
               {"a;", {"a"}},                {"", {}},             {" x ", {"x"}}};
  for (const Case& c : cases) {
    coretest::TempFolder folder;
    // Each case needs a fresh book. Loading q again into the same one keeps its pending list, so
    // the second case would still see the names of the first.
    QuestBook book;
    ASSERT_TRUE(load_text(book, folder, std::string("<quests><q enabled_sub_quests=\"") + c.value + "\"/></quests>"));
    auto quest = book.find_quest("q");
    EXPECT_EQ(names(quest->enabled_sub_quests()), c.names) << c.value;
    EXPECT_EQ(names(quest->pending_sub_quests()), c.names) << c.value;
  }
}

TEST(QuestCall, ParameterReaders) {
  QuestCall call("have_items", {{"name", "x"}, {"count", "3"}, {"flag", "true"}, {"big", "99999999999"}, {"neg", " -7z"}});
  int count = -1;
  EXPECT_TRUE(call.get_int("count", count));
  EXPECT_EQ(count, 3);
  bool flag = true;
  // The result tells that the parameter is there, not that it is true: "3" is found and reads as
  // false.
  EXPECT_TRUE(call.get_bool("count", flag));
  EXPECT_FALSE(flag);
  EXPECT_TRUE(call.get_bool("flag", flag));
  EXPECT_TRUE(flag);
  std::string money = "kept";
  // A missing parameter returns false and leaves the variable alone, so a caller can put its
  // default there first.
  EXPECT_FALSE(call.get("money", money));
  EXPECT_EQ(money, "kept");
  int number = 5;
  EXPECT_FALSE(call.get_int("money", number));
  EXPECT_EQ(number, 5);
  // Blanks before the number are skipped and reading stops at the first character that does not
  // belong to it, so " -7z" gives -7.
  EXPECT_TRUE(call.get_int("neg", number));
  EXPECT_EQ(number, -7);
  // 99999999999 does not fit an int. It is held at the largest 32-bit value instead of wrapping
  // round, and still counts as read.
  EXPECT_TRUE(call.get_int("big", number));
  EXPECT_EQ(number, 2147483647);

  EXPECT_EQ(call, QuestCall(call.name(), call.params()));
  EXPECT_NE(call, QuestCall("have_item", call.params()));
  // The copy has parameters of its own. If it shared them, erasing big would change both calls and
  // they would still be equal.
  QuestCall fewer = call;
  fewer.params().erase("big");
  EXPECT_NE(call, fewer);
  QuestCall other = call;
  other.set_param("count", "4");
  EXPECT_NE(call, other);
}

TEST(QuestFile, ReloadRenewsDefinitionsAndKeepsState) {
  coretest::TempFolder folder;
  QuestBook book;
  ASSERT_TRUE(load_text(book, folder, "<quests><q header=\"old\" enabled_sub_quests=\"a\"><sub_quests><a/></sub_quests></q>"
                                      "<other/></quests>"));
  // Holding the old record keeps its memory in use, so the new quest cannot get the same address
  // and the comparison below proves a real replacement.
  auto old_quest = book.find_quest("q");
  old_quest->set_status(quest_status_done);
  old_quest->set_active(true);
  // The second file lists a again, so the empty pending list checked below must come from the old
  // record and not from the file.
  old_quest->pending_sub_quests().clear();

  ASSERT_TRUE(load_text(book, folder, "<quests><q header=\"new\" enabled_sub_quests=\"a\"><sub_quests><a/><b/></sub_quests></q></quests>",
                        "second.xml"));
  auto quest = book.find_quest("q");
  EXPECT_NE(quest, old_quest);
  EXPECT_EQ(quest->header(), L"new");
  EXPECT_EQ(quest->sub_quests().size(), 2u);
  EXPECT_EQ(quest->status(), quest_status_done);
  EXPECT_TRUE(quest->is_active());
  EXPECT_TRUE(quest->pending_sub_quests().empty());
  EXPECT_TRUE(book.find_quest("other"));  // quests the file does not name stay
}

TEST(QuestFile, UnreadableOrForeignFilesChangeNothing) {
  coretest::TempFolder folder;
  QuestBook book;
  ASSERT_TRUE(load_text(book, folder, "<quests><q/></quests>"));
  EXPECT_FALSE(book.load(folder / "missing.xml"));
  // A well-formed file with another root loads with success but adds no quest, so true does not
  // promise that quests were found.
  EXPECT_TRUE(load_text(book, folder, "<other><x/></other>", "other.xml"));
  ASSERT_EQ(book.quests().size(), 1u);
  EXPECT_TRUE(book.find_quest("q"));

  // Broken off inside the third quest: the two before it are read.
  QuestBook partial;
  // False does not mean an unchanged book: quests completed before the break stay in it.
  EXPECT_FALSE(load_text(partial, folder, "<quests><a header=\"A\"/><b><sub_quests><s/></sub_quests></b><c header=\"", "broken.xml"));
  EXPECT_TRUE(partial.find_quest("a"));
  EXPECT_TRUE(partial.find_quest("b"));
}

TEST(QuestBook, AddRemoveRename) {
  QuestBook book;
  book.add_quest(std::make_shared<Quest>(nullptr, "a"));
  book.add_quest(std::make_shared<Quest>(nullptr, "b"));
  EXPECT_EQ(book.find_quest("a")->book(), &book);
  auto a = book.find_quest("a");
  book.rename_quest("a", "b");  // replaces b
  EXPECT_EQ(book.quests().size(), 1u);
  EXPECT_EQ(book.find_quest("b"), a);
  EXPECT_EQ(a->name(), "b");
  book.rename_quest("missing", "c");
  // Renaming to the same name must not end like the replacement above, which would drop the quest
  // itself.
  book.rename_quest("b", "b");
  EXPECT_EQ(book.quests().size(), 1u);
  book.remove_quest("b");
  EXPECT_TRUE(book.quests().empty());

  Quest quest;
  quest.add_sub_quest(std::make_shared<SubQuest>(&quest, "s"));
  quest.rename_sub_quest("s", "t");
  EXPECT_FALSE(quest.find_sub_quest("s"));
  EXPECT_EQ(quest.find_sub_quest("t")->name(), "t");
  quest.add_action(std::make_shared<QuestAction>(&quest, "x"));
  quest.rename_action("x", "y");
  EXPECT_EQ(quest.find_action("y")->name(), "y");
  // Adding and removing work on both lists. If removal missed the pending one, t would still be
  // offered when the quest comes into play.
  quest.add_enabled_sub_quest("t");
  quest.add_enabled_sub_quest("u");
  quest.remove_enabled_sub_quest("t");
  EXPECT_EQ(names(quest.enabled_sub_quests()), std::vector<std::string>{"u"});
  EXPECT_EQ(names(quest.pending_sub_quests()), std::vector<std::string>{"u"});
}

}  // namespace
