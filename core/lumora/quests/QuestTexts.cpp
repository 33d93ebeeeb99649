/*
 * Carries the wording of quests between a QuestBook and an XML document, finding each text by a
 * path built from quest name, sub-quest name and place in the dialog. Loading and saving walk the
 * same tree and share the path helpers, so a changed path must change for both or saved texts are
 * not found again. Dialogs and questions call each other in turn, because an answer may own a
 * further dialog. Loading overwrites only what the document holds, while saving first empties the
 * prefix's node and then writes every text anew.
 */
#include "core/lumora/quests/QuestTexts.h"

#include "core/TextConvert.h"
#include "core/lumora/quests/QuestBook.h"
#include "core/lumora/xml/Document.h"

namespace zorel {
namespace lumora {
namespace quests {

namespace {

// Indices count from 0 and elements from 1, so index 0 gives base/phrase_1. The index is the
// item's place among all items of the dialog: a phrase that follows a question at index 0 is
// phrase_2. Inserting an item therefore shifts the keys of the phrases after it.
std::string phrase_path(const std::string& base, int index) { return base + "/phrase_" + std::to_string(index + 1); }
std::string answer_path(const std::string& question_path, int index) {
  return question_path + "/answer_" + std::to_string(index + 1);
}

// Sets the attribute, creating the missing elements, also over a value already there.
void put_attribute(xml::Document& document, const std::string& element, const char* name, const std::wstring& text) {
  xml::NodePtr node = document.set_attribute(element, name, text);
  // The value is set once more on the attribute itself, so that an old value gives way to the new
  // text. A null node or attribute is passed over.
  if (const xml::Attribute* attribute = node ? node->attribute(name) : nullptr) attribute->set_value(text);
}

void put_text(xml::Document& document, const std::string& element, const std::wstring& text) {
  put_attribute(document, element, "text", text);
}

}  // namespace

std::string quest_text_path(const std::string& prefix, const std::string& quest_name) {
  // An empty prefix needs its own branch, or the path would begin with a slash.
  return prefix.empty() ? "quests/" + quest_name : prefix + "/quests/" + quest_name;
}

std::string sub_quest_text_path(const std::string& quest_path, const std::string& sub_quest_name) {
  return quest_path + "/sub_quests/" + sub_quest_name;
}

void load_question_texts(const xml::Document& document, const std::string& path, QuestDialogQuestion& question) {
  std::wstring text;
  if (document.attribute_value(path, "text", text)) question.phrase().text = text;
  for (int j = 0; j < question.answer_count(); ++j) {
    QuestDialogAnswer& answer = *question.answer(j);
    std::string element = answer_path(path, j);
    if (document.attribute_value(element, "text", text)) answer.set_text(text);
    // The answer's own element is the base of its nested dialog, with no "/dialog" step as under a
    // sub-quest: .../question/answer_2/phrase_1.
    if (answer.dialog()) load_dialog_texts(document, element, *answer.dialog());
  }
}

void load_dialog_texts(const xml::Document& document, const std::string& base, QuestDialog& dialog) {
  for (int i = 0; i < dialog.size(); ++i) {
    // An item is tried as a phrase first and then as a question; one that is neither is skipped.
    if (auto phrase = dialog.phrase(i)) {
      std::string element = phrase_path(base, i);
      std::wstring text;
      if (document.attribute_value(element, "text", text)) {
        phrase->text = text;
        // The key records where the text was found, for example base/phrase_1/@text. It is set
        // only together with a found text, so a phrase missing from the document keeps both its
        // old text and its old key.
        phrase->text_key = to_wstring(element + "/@text");
      }
    } else if (auto question = dialog.question(i)) {
      load_question_texts(document, base + "/question", *question);
    }
  }
}

bool load_quest_texts(const std::string& path, const std::string& prefix, QuestBook& book) {
  xml::Document document;
  if (!document.load(path)) return false;
  load_quest_texts(document, prefix, book);
  return true;
}

void load_quest_texts(const xml::Document& document, const std::string& prefix, QuestBook& book) {
  for (const auto& [quest_name, quest] : book.quests()) {
    std::string quest_path = quest_text_path(prefix, quest_name);
    // One buffer serves all the lookups below; it is read only after a lookup has succeeded, so a
    // leftover value never reaches another quest.
    std::wstring text;
    if (document.attribute_value(quest_path, "header", text)) quest->set_header(text);
    for (const auto& [name, sub_quest] : quest->sub_quests()) {
      std::string sub_path = sub_quest_text_path(quest_path, name);
      if (document.attribute_value(sub_path, "header", text)) sub_quest->set_header(text);
      if (sub_quest->dialog()) load_dialog_texts(document, sub_path + "/dialog", *sub_quest->dialog());
    }
  }
}

void save_question_texts(xml::Document& document, const std::string& path, const QuestDialogQuestion& question) {
  put_text(document, path, question.phrase().text);
  for (int j = 0; j < question.answer_count(); ++j) {
    const QuestDialogAnswer& answer = *question.answer(j);
    std::string element = answer_path(path, j);
    put_text(document, element, answer.text());
    if (answer.dialog()) save_dialog_texts(document, element, *answer.dialog());
  }
}

void save_dialog_texts(xml::Document& document, const std::string& base, const QuestDialog& dialog) {
  for (int i = 0; i < dialog.size(); ++i) {
    if (auto phrase = dialog.phrase(i)) put_text(document, phrase_path(base, i), phrase->text);
    else if (auto question = dialog.question(i)) save_question_texts(document, base + "/question", *question);
  }
}

bool save_quest_texts(const std::string& path, const std::string& prefix, const QuestBook& book) {
  xml::Document document;
  if (document.load(path)) {
    if (xml::NodePtr node = document.find_node(prefix)) {
      // The node is emptied but stays in place, so the rest of the file survives, while texts of
      // quests or phrases no longer in the book disappear. If the file has no such node, the
      // writes below create the elements.
      node->attributes.clear();
      node->children.clear();
      node->text.clear();
    }
  } else {
    document.roots.clear();  // a file read only in part starts empty too
  }
  for (const auto& [quest_name, quest] : book.quests()) {
    std::string quest_path = quest_text_path(prefix, quest_name);
    put_attribute(document, quest_path, "header", quest->header());
    for (const auto& [name, sub_quest] : quest->sub_quests()) {
      std::string sub_path = sub_quest_text_path(quest_path, name);
      put_attribute(document, sub_path, "header", sub_quest->header());
      if (sub_quest->dialog()) save_dialog_texts(document, sub_path + "/dialog", *sub_quest->dialog());
    }
  }
  return document.save(path);
}

}  // namespace quests
}  // namespace lumora
}  // namespace zorel
