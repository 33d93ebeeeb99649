// Writing quest books back as quest files, in the quest file's own layout; books saved in the
// program's common XML layout by an earlier version still load.
#include <gtest/gtest.h>

#include <boost/property_tree/ptree.hpp>
#include <boost/property_tree/xml_parser.hpp>
#include <sstream>

#include "core/io/OStream.h"
#include "core/lumora/quests/QuestXmlWriter.h"
#include "tests/core/lumora/quests/QuestTestSupport.h"

using namespace questtest;

namespace {

std::string golden(const std::string& name) { return coretest::read_file(std::string(GV_TEST_FIXTURES) + "/quests/" + name); }

std::string written(const QuestBook& book, bool with_texts) {
  std::ostringstream out;
  book.write_xml(out, with_texts);
  return out.str();
}

// A second, independent reader: throws on text that is not well-formed XML.
void expect_well_formed(const std::string& text) {
  std::istringstream in(text);
  boost::property_tree::ptree tree;
  EXPECT_NO_THROW(boost::property_tree::read_xml(in, tree)) << text;
}

// The book of book_with_texts.xml, built record by record.
void build_story(QuestBook& book) {
  auto quest = std::make_shared<Quest>(nullptr, "q");
  quest->set_header(L"Tea & \"cake\" <now>");
  quest->add_enabled_sub_quest("ask");
  auto ask = std::make_shared<SubQuest>(quest.get(), "ask");
  ask->set_holder("posy");
  ask->set_header(L"Ask");
  auto dialog = std::make_shared<QuestDialog>();
  dialog->add_phrase(QuestDialogPhrase{"posy", L"Hi", L""});
  auto question = std::make_shared<QuestDialogQuestion>(ask.get());
  question->phrase() = QuestDialogPhrase{"posy", L"Six?", L""};
  auto yes = std::make_shared<QuestDialogAnswer>(question.get());
  yes->set_text(L"Yes");
  yes->add_condition(QuestCall("have_items", {{"name", "p"}, {"count", "6"}}));
  auto thanks = std::make_shared<QuestDialog>();
  thanks->add_phrase(QuestDialogPhrase{"wren", L"Here", L""});
  yes->set_dialog(thanks);
  yes->add_action(QuestCall("remove_items", {{"name", "p"}, {"count", "6"}}));
  question->add_answer(yes);
  auto no = std::make_shared<QuestDialogAnswer>(question.get());
  no->set_text(L"No");
  question->add_answer(no);
  dialog->add_question(question);
  ask->set_dialog(dialog);
  ask->add_action(QuestCall("next_sub_quest", {{"name", "deliver"}}));
  quest->add_sub_quest(ask);
  auto deliver = std::make_shared<SubQuest>(quest.get(), "deliver");
  deliver->set_holder("posy");
  quest->add_sub_quest(deliver);
  auto watch = std::make_shared<QuestAction>(quest.get(), "watch");
  watch->set_type("on_end_day");
  watch->set_active_or(true);
  watch->add_condition(QuestCall("set_detail", {{"text", "a < b & \"c\""}}));
  watch->add_action(QuestCall("c"));
  quest->add_action(watch);
  auto spare = std::make_shared<QuestAction>(quest.get(), "spare");
  spare->set_type("befor_start_day");
  quest->add_action(spare);
  book.add_quest(quest);
}

std::string state_of(const QuestBook& book) {
  std::stringbuf buffer;
  zorel::io::OStream out(&buffer);
  book.save(out);
  return buffer.str();
}

// The small book of SmallBookWithoutTexts.
void build_small(QuestBook& book, bool with_header) {
  auto quest = std::make_shared<Quest>(nullptr, "q");
  if (with_header) quest->set_header(L"not written");
  quest->set_group_id(L"g");
  quest->add_enabled_sub_quest("a");
  quest->add_enabled_sub_quest("b");
  quest->add_enable_condition(QuestCall("have_mark", {{"mark", "m"}}));
  book.add_quest(quest);
}

TEST(QuestWriter, SmallBookWithoutTexts) {
  QuestBook book;
  build_small(book, true);
  EXPECT_EQ(written(book, false), golden("book_plain.xml"));
}

TEST(QuestWriter, StoryWithTextsReadsBackEqual) {
  QuestBook book;
  build_story(book);
  std::string text = written(book, true);
  EXPECT_EQ(text, golden("book_with_texts.xml"));
  expect_well_formed(text);

  coretest::TempFolder folder;
  QuestBook read;
  ASSERT_TRUE(load_text(read, folder, text));
  EXPECT_EQ(state_of(read), state_of(book));  // every record, call and dialog structure
  auto quest = read.find_quest("q");
  EXPECT_EQ(quest->header(), L"Tea & \"cake\" <now>");
  const QuestDialog& dialog = *quest->find_sub_quest("ask")->dialog();
  EXPECT_EQ(dialog.phrase(0)->text, L"Hi");
  EXPECT_EQ(dialog.question(1)->phrase().text, L"Six?");
  EXPECT_EQ(dialog.question(1)->answer(0)->text(), L"Yes");
  EXPECT_EQ(dialog.question(1)->answer(0)->dialog()->phrase(0)->text, L"Here");
  EXPECT_EQ(dialog.question(1)->answer(1)->text(), L"No");
  EXPECT_EQ(quest->find_action("watch")->conditions().front().params().at("text"), "a < b & \"c\"");
}

TEST(QuestWriter, WithoutTextsReadsBackTheSameStructure) {
  QuestBook book;
  build_story(book);
  std::string text = written(book, false);
  expect_well_formed(text);
  EXPECT_EQ(text.find("text=\"Hi\""), std::string::npos);
  EXPECT_EQ(text.find("header="), std::string::npos);
  coretest::TempFolder folder;
  QuestBook read;
  ASSERT_TRUE(load_text(read, folder, text));
  // Texts aside (the state record keeps the headers), the records agree.
  for (const auto& entry : book.quests()) {
    entry.second->set_header(L"");
    for (const auto& sub : entry.second->sub_quests()) sub.second->set_header(L"");
  }
  EXPECT_EQ(state_of(read), state_of(book));
}

// Files an earlier version wrote in the program's common XML layout (a declaration, CR LF, one
// attribute a line) read as the same quests, and are saved again in the quest file's layout.
TEST(QuestWriter, BooksInTheCommonXmlLayoutStillLoad) {
  coretest::TempFolder folder;
  QuestBook story, read_story;
  build_story(story);
  ASSERT_TRUE(load_text(read_story, folder, golden("xml_layout_book_with_texts.xml")));
  EXPECT_EQ(state_of(read_story), state_of(story));
  EXPECT_EQ(read_story.find_quest("q")->header(), L"Tea & \"cake\" <now>");
  EXPECT_EQ(read_story.find_quest("q")->find_sub_quest("ask")->dialog()->question(1)->answer(1)->text(), L"No");
  EXPECT_EQ(written(read_story, true), golden("book_with_texts.xml"));

  QuestBook small, read_small;
  build_small(small, false);
  ASSERT_TRUE(load_text(read_small, folder, golden("xml_layout_book_plain.xml"), "plain.xml"));
  EXPECT_EQ(state_of(read_small), state_of(small));
  EXPECT_EQ(written(read_small, false), golden("book_plain.xml"));
}

// A saved book read back and saved again gives the same bytes; texts with the characters the
// escaper replaces (and one the code page cannot hold, which becomes "?") come back as written.
TEST(QuestWriter, ASaveReadBackSavesTheSameBytes) {
  QuestBook book;
  build_story(book);
  auto quest = book.find_quest("q");
  quest->set_header(L"It's\nfine > 'ok' & done \u4E00");
  quest->find_sub_quest("ask")->add_action(QuestCall("say", {{"line", "a\nb 'c'"}}));
  const std::string first = written(book, true);
  expect_well_formed(first);
  coretest::TempFolder folder;
  QuestBook read;
  ASSERT_TRUE(load_text(read, folder, first));
  EXPECT_EQ(read.find_quest("q")->header(), L"It's\nfine > 'ok' & done ?");
  const QuestCallList& actions = read.find_quest("q")->find_sub_quest("ask")->actions();
  ASSERT_EQ(actions.size(), 2u);
  EXPECT_EQ(actions.back().params().at("line"), "a\nb 'c'");
  EXPECT_EQ(written(read, true), first);
}

TEST(QuestWriter, Pieces) {
  QuestBook empty;
  EXPECT_EQ(written(empty, true), "");

  std::ostringstream call;
  write_call_xml(call, QuestCall("add_items", {{"name", "money"}, {"count", "5"}}));
  EXPECT_EQ(call.str(), "<add_items count=\"5\" name=\"money\" />");

  // No conditions: no "active_if", but the "actions" section even when empty.
  QuestAction action(nullptr, "a");
  action.set_type("t");
  std::ostringstream out;
  write_quest_action_xml(out, action, 2);
  EXPECT_EQ(out.str(), "\n  <!-- a -->\n  <a type=\"t\" active_or=\"false\">\n\n    <actions>\n    </actions>\n  </a>\n");

  QuestDialog dialog;
  std::ostringstream dialog_out;
  write_dialog_xml(dialog_out, dialog, 4, true);
  EXPECT_EQ(dialog_out.str(), "    <dialog>\n    </dialog>");

  // A phrase's attributes stand on lines of their own; an answer with a text only is one line.
  auto sub_quest = std::make_shared<SubQuest>(nullptr, "s");
  QuestDialog talk;
  talk.add_phrase(QuestDialogPhrase{"posy", L"Hi", L""});
  auto question = std::make_shared<QuestDialogQuestion>(sub_quest.get());
  question->phrase() = QuestDialogPhrase{"posy", L"Well?", L""};
  auto answer = std::make_shared<QuestDialogAnswer>(question.get());
  answer->set_text(L"Yes");
  question->add_answer(answer);
  talk.add_question(question);
  std::ostringstream talk_out;
  write_dialog_xml(talk_out, talk, 0, true);
  EXPECT_EQ(talk_out.str(),
            "<dialog>\n  <phrase\n    talker=\"posy\"\n    text=\"Hi\"\n  />\n"
            "  <question\n    talker=\"posy\"\n    text=\"Well?\"\n  >\n    <answer text=\"Yes\" />\n  </question>\n"
            "</dialog>");
}

// Texts are written in the code page and read back through it (the file has no declaration).
TEST(QuestWriter, TextsOutsideAsciiReadBackInTheCodePage) {
  QuestBook book;
  build_small(book, true);
  book.find_quest("q")->set_header(L"\u0421\u0430\u0434");
  const std::string text = written(book, true);
  EXPECT_NE(text.find("header=\"\xD1\xE0\xE4\""), std::string::npos);
  coretest::TempFolder folder;
  QuestBook read;
  ASSERT_TRUE(load_text(read, folder, text));
  EXPECT_EQ(read.find_quest("q")->header(), L"\u0421\u0430\u0434");
}

}  // namespace
