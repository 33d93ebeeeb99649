// Quest texts in the language text file and the dialog visitor.
#include <gtest/gtest.h>

#include "core/lumora/quests/QuestTexts.h"
#include "core/lumora/xml/Document.h"
#include "tests/core/lumora/quests/QuestTestSupport.h"

using namespace questtest;

namespace {

// Texts here start with "file", so an assertion can tell a text kept from the quest file from one
// the language file supplied. The outer dialog holds four items: phrases at indexes 0, 1 and 3 and
// a question at 2. The nested question and its answer have no texts at all, which exercises the
// empty case when saving.
const char* const quest_file = R"(<quests>
  <q header="file header">
    <sub_quests>
      <s holder="h" header="file sub">
        <dialog>
          <phrase talker="a" text="file one"/>
          <phrase talker="a" text="file two"/>
          <question talker="a" text="file question">
            <answer text="file yes"/>
            <answer text="file %action">
              <dialog><phrase talker="b" text="file nested"/><question><answer/></question></dialog>
            </answer>
          </question>
          <phrase talker="a" text="file last"/>
        </dialog>
      </s>
    </sub_quests>
  </q>
</quests>)";

// Phrases are numbered by their place among all dialog items, starting at one, so the quest file's
// last phrase (index 3) would be "phrase_4". That element is left out to test a missing text. The
// dialog inside an answer has no "dialog" element of its own: its items stand directly under
// "answer_2".
const char* const language_file = R"(<?xml version="1.0" encoding="windows-1251"?>
<root>
  <app title="Green Vale"/>
  <quests><L><quests><q header="Quest">
    <sub_quests><s header="Step"><dialog>
      <phrase_1 text="One"/>
      <phrase_2 text="Two"/>
      <question text="Well?">
        <answer_1 text="Yes"/>
        <answer_2 text="Auto %action">
          <phrase_1 text="Nested"/>
          <question text="Inner?"><answer_1 text="Inner yes"/></question>
        </answer_2>
      </question>
    </dialog></s></sub_quests>
  </q></quests></L></quests>
</root>
)";

// Keeps the visitor's callbacks in order as strings. Phrase entries carry the key passed along;
// question entries hold the talker alone, as that callback receives no key.
class Recorder : public QuestDialogEvents {
 public:
  std::vector<std::string> seen;
  void on_phrase(const QuestDialogPhrase& phrase, const std::string& key) override {
    seen.push_back("phrase " + phrase.talker + " " + key);
  }
  void on_question(const QuestDialogQuestion& question) override { seen.push_back("question " + question.phrase().talker); }
};

TEST(QuestTexts, KeyPaths) {
  EXPECT_EQ(quest_text_path("root/quests/L", "q"), "root/quests/L/quests/q");
  // An empty prefix must not leave a leading slash.
  EXPECT_EQ(quest_text_path("", "q"), "quests/q");
  EXPECT_EQ(sub_quest_text_path("quests/q", "s"), "quests/q/sub_quests/s");
}

TEST(QuestTexts, VisitorKeys) {
  QuestDialog dialog;
  dialog.add_phrase(QuestDialogPhrase{"a", L"", L""});
  dialog.add_phrase(QuestDialogPhrase{"b", L"", L""});
  auto question = std::make_shared<QuestDialogQuestion>();
  question->phrase().talker = "c";
  dialog.add_question(question);
  dialog.add_phrase(QuestDialogPhrase{"d", L"", L""});
  dialog.add_item(QuestDialogItem{});  // a stored item holding neither

  Recorder recorder;
  // The key is the base path plus the item's segment, with the question counted in the numbering:
  // index 3 gives "phrase_4" although it is the third phrase. Index 4 holds neither kind, while 5
  // and -1 lie outside the five items; these three leave the key as it was and call nothing.
  struct Case {
    int index;
    std::string key;
    std::vector<std::string> seen;
  } cases[] = {{3, "D/phrase_4/@text", {"phrase d D/phrase_4/@text"}},
               {0, "D/phrase_1/@text", {"phrase a D/phrase_1/@text"}},
               {2, "D/question/@text", {"question c"}},
               {4, "D", {}},
               {5, "D", {}},
               {-1, "D", {}}};
  for (const Case& c : cases) {
    // The visitor extends the key in place, so each case starts again from the base.
    std::string key = "D";
    recorder.seen.clear();
    dialog.accept(recorder, c.index, key);
    EXPECT_EQ(key, c.key) << c.index;
    EXPECT_EQ(recorder.seen, c.seen) << c.index;
  }
}

TEST(QuestTexts, LoadFillsEveryTextFoundAndKeepsTheRest) {
  coretest::TempFolder folder;
  QuestBook book;
  ASSERT_TRUE(load_text(book, folder, quest_file));
  std::string language = folder / "en.xml";
  coretest::write_file(language, language_file);
  ASSERT_TRUE(load_quest_texts(language, "root/quests/L", book));

  auto quest = book.find_quest("q");
  EXPECT_EQ(quest->header(), L"Quest");
  auto sub = quest->find_sub_quest("s");
  EXPECT_EQ(sub->header(), L"Step");
  const QuestDialog& dialog = *sub->dialog();
  EXPECT_EQ(dialog.phrase(1)->text, L"Two");
  // The full path the text was found under is kept beside it, including the "/@text" ending.
  EXPECT_EQ(dialog.phrase(1)->text_key, L"root/quests/L/quests/q/sub_quests/s/dialog/phrase_2/@text");
  // A phrase without a text in the file keeps its own text and no key.
  EXPECT_EQ(dialog.phrase(3)->text, L"file last");
  EXPECT_TRUE(dialog.phrase(3)->text_key.empty());
  auto question = dialog.question(2);
  EXPECT_EQ(question->phrase().text, L"Well?");
  EXPECT_EQ(question->answer(0)->text(), L"Yes");
  EXPECT_EQ(question->answer(1)->text(), L"Auto %action");
  const QuestDialog& nested = *question->answer(1)->dialog();
  EXPECT_EQ(nested.phrase(0)->text, L"Nested");
  // No "dialog" segment comes between "answer_2" and "phrase_1", unlike at the top of the
  // sub-quest.
  EXPECT_EQ(nested.phrase(0)->text_key, L"root/quests/L/quests/q/sub_quests/s/dialog/question/answer_2/phrase_1/@text");
  EXPECT_EQ(nested.question(1)->phrase().text, L"Inner?");
  EXPECT_EQ(nested.question(1)->answer(0)->text(), L"Inner yes");

  // A failed load returns false and leaves the texts filled earlier in place.
  EXPECT_FALSE(load_quest_texts(folder / "missing.xml", "root/quests/L", book));
  EXPECT_EQ(quest->header(), L"Quest");
}

TEST(QuestTexts, EmptyPrefix) {
  coretest::TempFolder folder;
  QuestBook book;
  ASSERT_TRUE(load_text(book, folder, quest_file));
  std::string language = folder / "texts.xml";
  // With no prefix, the path "quests/q" starts at the document's root element.
  coretest::write_file(language, R"(<quests><q header="Bare"/></quests>)");
  ASSERT_TRUE(load_quest_texts(language, "", book));
  EXPECT_EQ(book.find_quest("q")->header(), L"Bare");
}

TEST(QuestTexts, SavedTextsLoadIntoAFreshBook) {
  coretest::TempFolder folder;
  QuestBook book;
  ASSERT_TRUE(load_text(book, folder, quest_file));
  std::string language = folder / "en.xml";
  // Old texts under the prefix go; everything else of the file stays.
  coretest::write_file(language, std::string(language_file));
  // This book never read the language file, so its "file ..." texts replace the old ones: "One"
  // becomes "file one".
  ASSERT_TRUE(save_quest_texts(language, "root/quests/L", book));

  zorel::lumora::xml::Document document;
  ASSERT_TRUE(document.load(language));
  std::wstring value;
  EXPECT_TRUE(document.attribute_value("root/app", "title", value));
  EXPECT_EQ(value, L"Green Vale");
  // The value still holds "Green Vale" from the check above, so comparing it with the empty string
  // shows that the attribute was really read.
  EXPECT_TRUE(document.attribute_value("root/quests/L/quests/q/sub_quests/s/dialog/question/answer_2/question/answer_1", "text", value));
  EXPECT_EQ(value, L"");  // written also when empty
  EXPECT_TRUE(document.attribute_value("root/quests/L/quests/q/sub_quests/s/dialog/phrase_1", "text", value));
  EXPECT_EQ(value, L"file one");

  QuestBook fresh;
  ASSERT_TRUE(load_text(fresh, folder, quest_file, "again.xml"));
  // Both books come from the same quest file; blanking the quest headers means that "file header"
  // can return only through the language file.
  for (const auto& entry : fresh.quests()) entry.second->set_header(L"");
  ASSERT_TRUE(load_quest_texts(language, "root/quests/L", fresh));
  std::ostringstream original, reloaded;
  book.write_xml(original, true);
  fresh.write_xml(reloaded, true);
  EXPECT_EQ(reloaded.str(), original.str());
  EXPECT_EQ(fresh.find_quest("q")->header(), L"file header");

  // A file that does not exist yet is made.
  EXPECT_TRUE(save_quest_texts(folder / "new.xml", "root/quests/L", book));
  ASSERT_TRUE(document.load(folder / "new.xml"));
  // The elements named by the prefix are created along with the file.
  EXPECT_TRUE(document.attribute_value("root/quests/L/quests/q", "header", value));
  EXPECT_EQ(value, L"file header");
}

}  // namespace
