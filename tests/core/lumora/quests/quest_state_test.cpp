// The quest records in the game's object streams.
#include <gtest/gtest.h>

#include <sstream>

#include "core/io/IStream.h"
#include "core/io/OStream.h"
#include "core/lumora/quests/QuestState.h"
#include "core/support/StreamBytes.h"
#include "tests/core/lumora/quests/QuestTestSupport.h"

using namespace questtest;
using streamtest::Bytes;
using zorel::io::IStream;
using zorel::io::OStream;

namespace {

const char* const story = R"(<quests>
  <q1 header="One" group_id="g" enabled_sub_quests="ask">
    <enable_condition><have_mark mark="m"/></enable_condition>
    <sub_quests>
      <ask holder="posy" header="Ask">
        <dialog>
          <phrase talker="posy" text="Hello"/>
          <question talker="posy" text="Six?">
            <answer text="Yes"><active_if><have_items name="p" count="6"/></active_if>
              <dialog><phrase talker="wren" text="Here"/></dialog>
              <actions><remove_items name="p" count="6"/></actions></answer>
            <answer text="No"/>
          </question>
        </dialog>
        <actions><next_sub_quest name="deliver"/></actions>
      </ask>
      <deliver holder="posy"/>
    </sub_quests>
    <quest_actions>
      <watch type="on_end_day" active_or="true"><active_if><a/><b x="1"/></active_if><actions><c/></actions></watch>
      <spare type="befor_start_day"><actions><d/></actions></spare>
    </quest_actions>
  </q1>
  <q2 header="Two"/>
</quests>)";

std::string saved(const QuestBook& book) {
  std::stringbuf buffer;
  OStream out(&buffer);
  book.save(out);
  EXPECT_TRUE(out.good());
  return buffer.str();
}

// Reads the bytes into the book; whether the stream stayed good.
bool read_into(QuestBook& book, const std::string& bytes) {
  std::stringbuf buffer(bytes);
  IStream in(&buffer);
  book.load_state(in);
  return !in.failed();
}

Bytes& wide(Bytes& bytes, const std::wstring& text) {
  bytes.word(static_cast<uint32_t>(text.size()));
  for (wchar_t c : text) bytes.byte(static_cast<uint8_t>(c & 0xFF)).byte(static_cast<uint8_t>(c >> 8));
  return bytes;
}

TEST(QuestState, RoundTripKeepsDefinitionsAndStateButNoDialogTexts) {
  coretest::TempFolder folder;
  QuestBook book;
  ASSERT_TRUE(load_text(book, folder, story));
  book.set_current_group("g");
  auto q1 = book.find_quest("q1");
  q1->set_detail(L"north");
  q1->set_active(true);
  q1->set_status(quest_status_done);
  q1->pending_sub_quests().clear();
  q1->find_sub_quest("ask")->set_enabled(true);
  q1->find_action("spare")->set_enabled(true);
  std::string bytes = saved(book);

  QuestBook read;
  read.set_current_group("other");
  coretest::LogTail log;
  ASSERT_TRUE(read_into(read, bytes));
  EXPECT_NE(log.text().find("q1 done"), std::string::npos);
  EXPECT_NE(log.text().find("q2 in progress"), std::string::npos);
  EXPECT_EQ(read.current_group(), "g");
  auto r1 = read.find_quest("q1");
  ASSERT_TRUE(r1);
  EXPECT_EQ(r1->book(), &read);
  EXPECT_EQ(r1->header(), L"One");
  EXPECT_EQ(r1->group_id(), L"g");
  EXPECT_EQ(r1->detail(), L"north");
  EXPECT_TRUE(r1->is_active());
  EXPECT_EQ(r1->status(), quest_status_done);
  EXPECT_EQ(names(r1->enabled_sub_quests()), std::vector<std::string>{"ask"});
  EXPECT_TRUE(r1->pending_sub_quests().empty());
  EXPECT_EQ(r1->enable_conditions(), q1->enable_conditions());
  auto ask = r1->find_sub_quest("ask");
  EXPECT_EQ(ask->quest(), r1.get());
  EXPECT_TRUE(ask->is_enabled());
  EXPECT_FALSE(r1->find_sub_quest("deliver")->is_enabled());
  EXPECT_EQ(ask->header(), L"Ask");
  EXPECT_EQ(ask->holder(), "posy");
  EXPECT_EQ(ask->actions(), q1->find_sub_quest("ask")->actions());
  auto watch = r1->find_action("watch");
  EXPECT_EQ(watch->quest(), r1.get());
  EXPECT_TRUE(watch->active_or());
  EXPECT_FALSE(watch->is_enabled());
  EXPECT_TRUE(r1->find_action("spare")->is_enabled());
  EXPECT_EQ(watch->conditions(), q1->find_action("watch")->conditions());
  EXPECT_EQ(watch->type(), "on_end_day");

  // Dialog structure and talkers come back; texts and keys do not.
  const QuestDialog& dialog = *ask->dialog();
  ASSERT_EQ(dialog.size(), 2);
  EXPECT_EQ(dialog.phrase(0)->talker, "posy");
  EXPECT_TRUE(dialog.phrase(0)->text.empty());
  auto question = dialog.question(1);
  EXPECT_EQ(question->sub_quest(), ask.get());
  EXPECT_EQ(question->phrase().talker, "posy");
  EXPECT_TRUE(question->phrase().text.empty());
  ASSERT_EQ(question->answer_count(), 2);
  EXPECT_EQ(question->answer(0)->question(), question.get());
  EXPECT_TRUE(question->answer(0)->text().empty());
  EXPECT_EQ(question->answer(0)->conditions().size(), 1u);
  EXPECT_EQ(question->answer(0)->dialog()->phrase(0)->talker, "wren");
  EXPECT_FALSE(question->answer(1)->dialog());

  // Everything the stream holds comes back: the same record again.
  EXPECT_EQ(saved(read), bytes);
}

TEST(QuestState, BytesOfASmallBook) {
  QuestBook book;
  auto quest = std::make_shared<Quest>(nullptr, "q");
  quest->set_header(L"H\u0416");
  quest->set_active(true);
  quest->set_status(quest_status_done);
  quest->add_enabled_sub_quest("s");
  quest->add_enable_condition(QuestCall("m", {{"k", "v"}}));
  book.add_quest(quest);
  book.set_current_group("g");

  Bytes expected;
  expected.word(1).word(1);                                   // book version, one quest
  expected.word(2).str("q");                                  // quest version, name
  wide(expected, L"H\u0416").word(0).word(0).byte(1).word(1);  // header, group, detail, active, status
  expected.word(1).word(0).str("m").word(1).str("k").str("v"); // one call: version, name, one parameter
  expected.word(1).str("s").word(1).str("s");                 // configured and pending lists
  expected.word(0).word(0);                                   // no sub-quests, no quest actions
  expected.str("g");
  EXPECT_EQ(saved(book), expected.data);
}

TEST(QuestState, OlderRecordsReadWithDefaults) {
  // Book version 0 (no group), quest version 0 (no group id, no quest actions) holding a
  // sub-quest of version 0 (no enabled flag) whose dialog has a phrase of version 0 and a
  // question whose answer is of version 0 (texts stored).
  Bytes bytes;
  bytes.word(0).word(2);
  bytes.word(0).str("old");
  wide(bytes, L"Old").word(0).byte(0).word(0);  // header, detail, active, status
  bytes.word(0).word(0).word(0);                // calls, configured, pending
  bytes.word(1);                                // one sub-quest
  bytes.word(0).str("s");
  wide(bytes, L"S").str("tilda").word(0).byte(1);  // header, holder, no actions, has dialog
  bytes.word(0).word(2);                           // dialog: two items
  bytes.word(0).byte(1).word(0).str("tilda");
  wide(bytes, L"Hi").byte(0);                      // phrase of version 0
  bytes.word(0).byte(0).byte(1);                   // an item holding a question
  bytes.word(0).word(1).str("posy").word(1);       // question: phrase of version 1, one answer
  bytes.word(0);
  wide(bytes, L"Yes").byte(0).word(0).word(0);     // answer of version 0
  // A quest of version 1 with a quest action of version 0.
  bytes.word(1).str("mid");
  wide(bytes, L"").word(2).text(std::string("g\0\x32\0", 4));  // header, group "g2"
  wide(bytes, L"").byte(0).word(1).word(0).word(0).word(0);    // detail, active, status, lists
  bytes.word(0);                                                // no sub-quests

  QuestBook book;
  book.set_current_group("kept");
  ASSERT_TRUE(read_into(book, bytes.data));
  EXPECT_EQ(book.current_group(), "kept");
  auto old = book.find_quest("old");
  ASSERT_TRUE(old);
  EXPECT_TRUE(old->group_id().empty());
  EXPECT_TRUE(old->actions().empty());
  auto s = old->find_sub_quest("s");
  EXPECT_FALSE(s->is_enabled());
  EXPECT_EQ(s->holder(), "tilda");
  EXPECT_EQ(s->dialog()->phrase(0)->text, L"Hi");
  EXPECT_EQ(s->dialog()->question(1)->answer(0)->text(), L"Yes");
  EXPECT_EQ(s->dialog()->question(1)->sub_quest(), s.get());
  auto mid = book.find_quest("mid");
  ASSERT_TRUE(mid);
  EXPECT_EQ(mid->group_id(), L"g2");
  EXPECT_EQ(mid->status(), 1);
  EXPECT_TRUE(mid->actions().empty());

  // A quest action of version 0 reads with AND conditions.
  QuestAction action;
  Bytes record;
  record.word(0).str("a").str("on_end_day").byte(1).word(0).word(0);
  std::stringbuf buffer(record.data);
  IStream in(&buffer);
  action.set_active_or(true);
  read_quest_action_state(in, action);
  EXPECT_FALSE(in.failed());
  EXPECT_FALSE(action.active_or());
  EXPECT_TRUE(action.is_enabled());
  EXPECT_EQ(action.type(), "on_end_day");
}

TEST(QuestState, CallListCountEscape) {
  Bytes bytes;
  bytes.word(static_cast<uint32_t>(-2)).word(1).word(0).str("c").word(0);
  Quest quest;
  QuestAction action(&quest);
  Bytes record;
  record.word(1).str("a").str("t").byte(0).text(bytes.data).word(0).byte(1);
  std::stringbuf action_buffer(record.data);
  IStream action_in(&action_buffer);
  read_quest_action_state(action_in, action);
  EXPECT_FALSE(action_in.failed());
  ASSERT_EQ(action.actions().size(), 1u);
  EXPECT_EQ(action.actions().front().name(), "c");
  EXPECT_TRUE(action.active_or());
}

// Newer versions than these writers make are refused, at every record kind; the book keeps
// what it held.
TEST(QuestState, NewerVersionsAreRefused) {
  coretest::TempFolder folder;
  QuestBook source;
  ASSERT_TRUE(load_text(source, folder, story));
  std::string bytes = saved(source);
  // Offsets of version words, found from the records' layout: the book, the first quest,
  // and the first enable condition's call record.
  struct Case {
    size_t offset;
    uint32_t newest;
  } cases[] = {{0, 1}, {8, 2}};
  for (const Case& c : cases) {
    for (uint32_t version : {c.newest - 1, c.newest, c.newest + 1}) {
      std::string changed = bytes;
      Bytes word;
      word.word(version);
      changed.replace(c.offset, 4, word.data);
      QuestBook book;
      book.add_quest(std::make_shared<Quest>(nullptr, "before"));
      bool good = read_into(book, changed);
      if (version > c.newest) {
        EXPECT_FALSE(good) << c.offset << " v" << version;
        EXPECT_TRUE(book.find_quest("before")) << c.offset;
      } else if (version == c.newest) {
        EXPECT_TRUE(good) << c.offset;
        EXPECT_FALSE(book.find_quest("before"));
      }
    }
  }
  // Every kind of record refuses the version after its own.
  auto refused = [](auto read, uint32_t version) {
    Bytes record;
    record.word(version).str("x").str("y").str("z").word(0).word(0).word(0).word(0).word(0).word(0);
    std::stringbuf buffer(record.data);
    IStream in(&buffer);
    read(in);
    return in.failed();
  };
  Quest quest;
  SubQuest sub(&quest);
  EXPECT_TRUE(refused([&](IStream& in) { QuestCall call; read_call_state(in, call); }, 1));
  EXPECT_TRUE(refused([&](IStream& in) { SubQuest s(&quest); read_sub_quest_state(in, s); }, 2));
  EXPECT_TRUE(refused([&](IStream& in) { QuestAction a(&quest); read_quest_action_state(in, a); }, 2));
  EXPECT_TRUE(refused([&](IStream& in) { QuestDialog d; read_dialog_state(in, d, &sub); }, 1));
  EXPECT_TRUE(refused([&](IStream& in) { QuestDialogItem i; read_dialog_item_state(in, i, &sub); }, 1));
  EXPECT_TRUE(refused([&](IStream& in) { QuestDialogPhrase p; read_phrase_state(in, p); }, 2));
  EXPECT_TRUE(refused([&](IStream& in) { QuestDialogQuestion q(&sub); read_question_state(in, q); }, 1));
  EXPECT_TRUE(refused([&](IStream& in) { QuestDialogAnswer a; read_answer_state(in, a, &sub); }, 2));
  EXPECT_TRUE(refused([&](IStream& in) { QuestDialogAnswer a; read_answer_state(in, a, &sub); }, static_cast<uint32_t>(-1)));
}

// A count is checked against the bytes left before anything is read: a parameter takes at
// least eight bytes (two empty strings).
TEST(QuestState, ParameterCountAgainstTheBytesLeft) {
  const int present = 3;  // pairs of empty strings, eight bytes each, and nothing after them
  for (int count : {present - 1, present, present + 1}) {
    Bytes record;
    record.word(0).str("c").word(static_cast<uint32_t>(count));
    for (int i = 0; i < present; ++i) record.word(0).word(0);
    std::stringbuf buffer(record.data);
    IStream in(&buffer);
    QuestCall call;
    read_call_state(in, call);
    if (count <= present) {
      EXPECT_FALSE(in.failed()) << count;
      EXPECT_EQ(call.params().size(), 1u) << count;  // every key is empty: one entry
    } else {
      EXPECT_TRUE(in.failed()) << count;
      EXPECT_TRUE(call.params().empty()) << count;  // refused before any pair was read
    }
  }
}

TEST(QuestState, HugeCountsFailWithoutReadingOn) {
  for (uint32_t count : {0x7FFFFFFFu, 1000000u}) {
    Bytes bytes;
    bytes.word(1).word(count).word(2);
    QuestBook book;
    EXPECT_FALSE(read_into(book, bytes.data));
    EXPECT_TRUE(book.quests().empty());
  }
}

// Builds a sub-quest whose talk nests `levels` answer dialogs below its own.
std::shared_ptr<SubQuest> nested_sub_quest(Quest& quest, int levels) {
  auto sub = std::make_shared<SubQuest>(&quest, "s");
  auto dialog = std::make_shared<QuestDialog>();
  sub->set_dialog(dialog);
  for (int i = 0; i < levels; ++i) {
    auto question = std::make_shared<QuestDialogQuestion>(sub.get());
    auto answer = std::make_shared<QuestDialogAnswer>(question.get());
    question->add_answer(answer);
    dialog->add_question(question);
    auto inner = std::make_shared<QuestDialog>();
    answer->set_dialog(inner);
    dialog = inner;
  }
  return sub;
}

TEST(QuestState, DialogDepthLimit) {
  for (int levels : {max_dialog_depth - 1, max_dialog_depth, max_dialog_depth + 1}) {
    Quest quest;
    auto sub = nested_sub_quest(quest, levels);
    std::stringbuf buffer;
    OStream out(&buffer);
    write_sub_quest_state(out, *sub);
    std::stringbuf in_buffer(buffer.str());
    IStream in(&in_buffer);
    SubQuest read(&quest);
    read_sub_quest_state(in, read);
    EXPECT_EQ(in.failed(), levels > max_dialog_depth) << levels;
  }
}

TEST(QuestState, ReloadingTheFileKeepsWhatPlaySwitchedOn) {
  coretest::TempFolder folder;
  QuestBook played;
  ASSERT_TRUE(load_text(played, folder, story));
  RecordingSink sink;
  played.find_quest("q1")->find_action("spare")->set_enabled(true);
  played.find_quest("q1")->find_sub_quest("deliver")->set_enabled(true);
  played.find_quest("q1")->set_status(quest_status_done);
  played.find_quest("q1")->pending_sub_quests().clear();
  std::string bytes = saved(played);

  // A town loading a saved game: the record, then the quest file again.
  QuestBook book;
  ASSERT_TRUE(read_into(book, bytes));
  ASSERT_TRUE(book.load(folder / "quests.xml"));
  auto q1 = book.find_quest("q1");
  EXPECT_EQ(q1->status(), quest_status_done);
  EXPECT_TRUE(q1->pending_sub_quests().empty());
  EXPECT_TRUE(q1->find_action("spare")->is_enabled());
  EXPECT_FALSE(q1->find_action("watch")->is_enabled());
  EXPECT_TRUE(q1->find_sub_quest("deliver")->is_enabled());
  EXPECT_FALSE(q1->find_sub_quest("ask")->is_enabled());

  // A changed configured list in the file makes the file's list the pending one.
  std::string changed = story;
  changed.replace(changed.find("enabled_sub_quests=\"ask\""), 24, "enabled_sub_quests=\"deliver\"");
  QuestBook again;
  ASSERT_TRUE(read_into(again, bytes));
  ASSERT_TRUE(load_text(again, folder, changed, "changed.xml"));
  EXPECT_EQ(names(again.find_quest("q1")->pending_sub_quests()), std::vector<std::string>{"deliver"});
  EXPECT_EQ(again.find_quest("q1")->status(), quest_status_done);
}

}  // namespace
