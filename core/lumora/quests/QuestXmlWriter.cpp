/*
 * Turns quest records into indented XML on a stream, from the whole book down to a single call.
 * Each writer puts out its own tags and hands its children on with a larger indent; dialogs go
 * through DialogFlusher, which returns to write_dialog_xml for a dialog nested in an answer. Calls
 * and dialogs leave their last line open, while quests, sub-quests and quest actions close theirs,
 * so callers must add the break where it is lacking. The with_texts flag travels down and decides
 * only whether the header and text attributes appear.
 */
#include "core/lumora/quests/QuestXmlWriter.h"

#include <ostream>
#include <string>

#include "core/lumora/quests/QuestBook.h"
#include "core/lumora/xml/Writer.h"
#include "engine/base/StringUtil.h"

namespace zorel {
namespace lumora {
namespace quests {

namespace {

// A negative count is taken as zero; cast to size_t it would ask for an enormous string.
std::string blanks(int count) { return std::string(static_cast<size_t>(count > 0 ? count : 0), ' '); }

// name="value", a text escaped and in the code page; names and parameters are bytes as they
// stand, escaped. The escaping is ours: without it a value holding a quote, "<" or "&" would
// not read back.
std::string attribute(const std::string& name, const std::wstring& value) {
  std::string text = name + "=\"";
  xml::write_escaped(text, value, xml::encoding_ansi);
  return text + "\"";
}

std::string attribute(const std::string& name, const std::string& value) {
  return name + "=\"" + Nimb::EncodeXMLEntities(value) + "\"";
}

// Adds the indent and the line break that write_call_xml leaves out. An empty list writes nothing,
// so callers decide whether the enclosing element appears at all.
void write_calls(std::ostream& out, const QuestCallList& calls, int indent) {
  for (const QuestCall& call : calls) {
    out << blanks(indent);
    write_call_xml(out, call);
    out << std::endl;
  }
}

// Walks a dialog item by item, writing each phrase or question without a final line break.
class DialogFlusher : public QuestDialogEvents {
 public:
  // The indent is that of the items themselves; attributes and answers stand 2 further in, the
  // blocks of an answer 4 and the calls within them 6. The stream is held by reference and must
  // outlive the flusher.
  DialogFlusher(std::ostream& out, int indent, bool with_texts) : out_(out), indent_(indent), with_texts_(with_texts) {}

  // The string handed over is ignored; everything written comes from the phrase itself.
  void on_phrase(const QuestDialogPhrase& phrase, const std::string&) override {
    out_ << blanks(indent_) << "<phrase" << std::endl;
    write_phrase_attributes_(phrase);
    out_ << blanks(indent_) << "/>";
  }

  void on_question(const QuestDialogQuestion& question) override {
    out_ << blanks(indent_) << "<question" << std::endl;
    // A question holds a phrase, so its talker and text are written just as those of a phrase.
    write_phrase_attributes_(question.phrase());
    out_ << blanks(indent_) << ">" << std::endl;
    for (int j = 0; j < question.answer_count(); ++j) write_answer_(*question.answer(j));
    out_ << blanks(indent_) << "</question>";
  }

 private:
  void write_phrase_attributes_(const QuestDialogPhrase& phrase) {
    out_ << blanks(indent_ + 2) << attribute("talker", phrase.talker) << std::endl;
    if (with_texts_) out_ << blanks(indent_ + 2) << attribute("text", phrase.text) << std::endl;
  }

  void write_answer_(const QuestDialogAnswer& answer) {
    out_ << blanks(indent_ + 2) << "<answer";
    if (with_texts_) out_ << " " << attribute("text", answer.text());
    // With no conditions, dialog or actions the answer closes itself on the same line. Otherwise
    // each block present starts with a line break and ends without one, so any combination of the
    // three lines up, and the break before the closing tag ends the last block.
    if (answer.conditions().empty() && !answer.dialog() && answer.actions().empty()) {
      out_ << " />" << std::endl;
      return;
    }
    out_ << ">";
    if (!answer.conditions().empty()) {
      out_ << std::endl << blanks(indent_ + 4) << "<active_if>" << std::endl;
      write_calls(out_, answer.conditions(), indent_ + 6);
      out_ << blanks(indent_ + 4) << "</active_if>";
    }
    if (answer.dialog()) {
      out_ << std::endl;
      // The nested dialog gets a flusher of its own, so this one's indent stays as it is for the
      // actions and the closing tag that follow.
      write_dialog_xml(out_, *answer.dialog(), indent_ + 4, with_texts_);
    }
    if (!answer.actions().empty()) {
      out_ << std::endl << blanks(indent_ + 4) << "<actions>" << std::endl;
      write_calls(out_, answer.actions(), indent_ + 6);
      out_ << blanks(indent_ + 4) << "</actions>";
    }
    out_ << std::endl << blanks(indent_ + 2) << "</answer>" << std::endl;
  }

  std::ostream& out_;
  int indent_;
  bool with_texts_;
};

// Puts the separator between names only: "a" and "b" give "a; b", and an empty list gives an empty
// value.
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

void write_call_xml(std::ostream& out, const QuestCall& call) {
  // The name becomes the tag as it stands, without escaping, so it has to be a valid XML element
  // name; only the parameter values may hold any character.
  out << "<" << call.name();
  for (const auto& [key, value] : call.params()) out << " " << attribute(key, value);
  out << " />";
}

void write_dialog_xml(std::ostream& out, const QuestDialog& dialog, int indent, bool with_texts) {
  out << blanks(indent) << "<dialog>" << std::endl;
  DialogFlusher flusher(out, indent + 2, with_texts);
  for (int i = 0; i < dialog.size(); ++i) {
    // A fresh key for each item, so nothing carries over from the item before.
    std::string key;
    dialog.accept(flusher, i, key);
    // The flusher leaves each item's last line open, and this break ends it. A dialog without
    // items still gets its opening and closing tags, on two lines.
    out << std::endl;
  }
  out << blanks(indent) << "</dialog>";
}

void write_quest_action_xml(std::ostream& out, const QuestAction& action, int indent) {
  out << std::endl << blanks(indent) << "<!-- " << action.name() << " -->" << std::endl;
  out << blanks(indent) << "<" << action.name() << " " << attribute("type", action.type()) << " "
      << attribute("active_or", std::string(action.active_or() ? "true" : "false")) << ">" << std::endl;
  // Conditions are written only when there are some, whereas the actions element below appears
  // even when it is empty.
  if (!action.conditions().empty()) {
    out << std::endl << blanks(indent + 2) << "<active_if>" << std::endl;
    write_calls(out, action.conditions(), indent + 4);
    out << blanks(indent + 2) << "</active_if>" << std::endl;
  }
  out << std::endl << blanks(indent + 2) << "<actions>" << std::endl;
  write_calls(out, action.actions(), indent + 4);
  out << blanks(indent + 2) << "</actions>" << std::endl;
  out << blanks(indent) << "</" << action.name() << ">" << std::endl;
}

void write_sub_quest_xml(std::ostream& out, const SubQuest& sub_quest, int indent, bool with_texts) {
  out << std::endl << blanks(indent) << "<!-- " << sub_quest.name() << " -->" << std::endl;
  out << blanks(indent) << "<" << sub_quest.name() << " " << attribute("holder", sub_quest.holder());
  if (with_texts) out << " " << attribute("header", sub_quest.header());
  out << ">" << std::endl;
  if (sub_quest.dialog()) write_dialog_xml(out, *sub_quest.dialog(), indent + 2, with_texts);
  // The leading break ends the line that write_dialog_xml left open; without a dialog the same
  // break gives a blank line instead.
  out << std::endl << blanks(indent + 2) << "<actions>" << std::endl;
  write_calls(out, sub_quest.actions(), indent + 4);
  out << blanks(indent + 2) << "</actions>" << std::endl;
  out << blanks(indent) << "</" << sub_quest.name() << ">" << std::endl;
}

// Called with indent 2, the sections stand at 4, a sub-quest at 6, its dialog at 8 and the phrases
// at 10. The enable_condition and sub_quests sections are written even when empty, but
// quest_actions only when the quest has actions.
void write_quest_xml(std::ostream& out, const Quest& quest, int indent, bool with_texts) {
  const std::string& name = quest.name();
  out << blanks(indent) << "<!-- //////////////////// " << name << " //////////////////// -->" << std::endl;
  out << blanks(indent) << "<" << name;
  if (with_texts) out << " " << attribute("header", quest.header());
  out << " " << attribute("group_id", quest.group_id()) << " "
      << attribute("enabled_sub_quests", joined(quest.enabled_sub_quests())) << ">" << std::endl
      << std::endl;
  out << blanks(indent + 2) << "<enable_condition>" << std::endl;
  write_calls(out, quest.enable_conditions(), indent + 4);
  out << blanks(indent + 2) << "</enable_condition>" << std::endl << std::endl;
  out << blanks(indent + 2) << "<sub_quests>" << std::endl;
  for (const auto& entry : quest.sub_quests()) write_sub_quest_xml(out, *entry.second, indent + 4, with_texts);
  out << std::endl << blanks(indent + 2) << "</sub_quests>" << std::endl;
  if (!quest.actions().empty()) {
    out << std::endl << blanks(indent + 2) << "<quest_actions>" << std::endl;
    for (const auto& entry : quest.actions()) write_quest_action_xml(out, *entry.second, indent + 4);
    out << std::endl << blanks(indent + 2) << "</quest_actions>" << std::endl;
  }
  out << std::endl << "  </" << name << ">" << std::endl << std::endl;
}

void QuestBook::write_xml(std::ostream& out, bool with_texts) const {
  // An empty book writes nothing at all, not even an empty root element.
  if (quests_.empty()) return;
  out << "<quests>" << std::endl << std::endl;
  for (const auto& entry : quests_) write_quest_xml(out, *entry.second, 2, with_texts);
  out << std::endl << "</quests>";
}

}  // namespace quests
}  // namespace lumora
}  // namespace zorel
