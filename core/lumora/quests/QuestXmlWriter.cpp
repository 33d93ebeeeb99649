#include "core/lumora/quests/QuestXmlWriter.h"

#include <ostream>
#include <string>

#include "core/lumora/quests/QuestBook.h"
#include "core/lumora/xml/Writer.h"

namespace zorel {
namespace lumora {
namespace quests {

namespace {

// An element holding the calls, one element each; an empty list makes an empty element.
void write_calls(xml::Writer& out, const std::string& name, const QuestCallList& calls) {
  out.open(name);
  for (const QuestCall& call : calls) write_call_xml(out, call);
  out.close();
}

// Walks a dialog item by item, writing each phrase or question as an element.
class DialogFlusher : public QuestDialogEvents {
 public:
  DialogFlusher(xml::Writer& out, bool with_texts) : out_(out), with_texts_(with_texts) {}

  void on_phrase(const QuestDialogPhrase& phrase, const std::string&) override {
    out_.open("phrase");
    write_phrase_attributes_(phrase);
    out_.close();
  }

  void on_question(const QuestDialogQuestion& question) override {
    out_.open("question");
    write_phrase_attributes_(question.phrase());
    for (int j = 0; j < question.answer_count(); ++j) write_answer_(*question.answer(j));
    out_.close();
  }

 private:
  void write_phrase_attributes_(const QuestDialogPhrase& phrase) {
    out_.attribute_bytes("talker", phrase.talker);
    if (with_texts_) out_.attribute("text", phrase.text);
  }

  void write_answer_(const QuestDialogAnswer& answer) {
    out_.open("answer");
    if (with_texts_) out_.attribute("text", answer.text());
    if (!answer.conditions().empty()) write_calls(out_, "active_if", answer.conditions());
    if (answer.dialog()) write_dialog_xml(out_, *answer.dialog(), with_texts_);
    if (!answer.actions().empty()) write_calls(out_, "actions", answer.actions());
    out_.close();
  }

  xml::Writer& out_;
  bool with_texts_;
};

std::string joined(const Quest::NameList& names) {
  std::string text;
  bool first = true;
  for (const std::string& name : names) {
    if (!first) text += "; ";
    text += name;
    first = false;
  }
  return text;
}

}  // namespace

void write_call_xml(xml::Writer& out, const QuestCall& call) {
  out.open(call.name());
  for (const auto& [key, value] : call.params()) out.attribute_bytes(key, value);
  out.close();
}

void write_dialog_xml(xml::Writer& out, const QuestDialog& dialog, bool with_texts) {
  out.open("dialog");
  DialogFlusher flusher(out, with_texts);
  for (int i = 0; i < dialog.size(); ++i) {
    std::string key;
    dialog.accept(flusher, i, key);
  }
  out.close();
}

void write_quest_action_xml(xml::Writer& out, const QuestAction& action) {
  out.open(action.name());
  out.attribute_bytes("type", action.type());
  out.attribute_bytes("active_or", action.active_or() ? "true" : "false");
  if (!action.conditions().empty()) write_calls(out, "active_if", action.conditions());
  write_calls(out, "actions", action.actions());
  out.close();
}

void write_sub_quest_xml(xml::Writer& out, const SubQuest& sub_quest, bool with_texts) {
  out.open(sub_quest.name());
  out.attribute_bytes("holder", sub_quest.holder());
  if (with_texts) out.attribute("header", sub_quest.header());
  if (sub_quest.dialog()) write_dialog_xml(out, *sub_quest.dialog(), with_texts);
  write_calls(out, "actions", sub_quest.actions());
  out.close();
}

void write_quest_xml(xml::Writer& out, const Quest& quest, bool with_texts) {
  out.open(quest.name());
  if (with_texts) out.attribute("header", quest.header());
  out.attribute("group_id", quest.group_id());
  out.attribute_bytes("enabled_sub_quests", joined(quest.enabled_sub_quests()));
  write_calls(out, "enable_condition", quest.enable_conditions());
  out.open("sub_quests");
  for (const auto& entry : quest.sub_quests()) write_sub_quest_xml(out, *entry.second, with_texts);
  out.close();
  if (!quest.actions().empty()) {
    out.open("quest_actions");
    for (const auto& entry : quest.actions()) write_quest_action_xml(out, *entry.second);
    out.close();
  }
  out.close();
}

void QuestBook::write_xml(std::ostream& out, bool with_texts) const {
  if (quests_.empty()) return;
  xml::Writer writer(xml::encoding_ansi);
  writer.open("quests");
  for (const auto& entry : quests_) write_quest_xml(writer, *entry.second, with_texts);
  writer.close();
  out << writer.bytes();
}

}  // namespace quests
}  // namespace lumora
}  // namespace zorel
