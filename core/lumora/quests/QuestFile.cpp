/*
 * Builds a quest and everything below it from one XML element by recursive descent.
 * read_quest_element sorts the children by section name and passes them to the sub-quest and
 * action readers; conditions and actions end in read_call_element. Dialogs recurse:
 * read_dialog_element reads questions, read_answer reads their answers, and an answer's own dialog
 * goes back to read_dialog_element. Children get raw pointers to their quest, sub-quest or
 * question, so the parent object is created before they are read.
 */
#include "core/lumora/quests/QuestFile.h"

#include <algorithm>
#include <cctype>
#include <vector>

#include "core/ListText.h"
#include "core/TextConvert.h"

namespace zorel {
namespace lumora {
namespace quests {

namespace {

// Leaves value alone when the attribute is missing; read_phrase relies on that to keep the empty
// default.
bool wide_attribute(const xml::Node& element, const char* name, std::wstring& value) {
  const xml::Attribute* attribute = element.attribute(name);
  if (!attribute) return false;
  value = attribute->value();
  return true;
}

bool narrow_attribute(const xml::Node& element, const char* name, std::string& value) {
  std::wstring wide;
  if (!wide_attribute(element, name, wide)) return false;
  value = narrow(wide);
  return true;
}

// Appends a call for every child of every child element of that name.
void read_calls(const xml::Node& element, const char* section, QuestCallList& calls) {
  for (const xml::NodePtr& child : element.children) {
    if (child->name != section) continue;
    for (const xml::NodePtr& call : child->children) calls.push_back(read_call_element(*call));
  }
}

QuestDialogPhrase read_phrase(const xml::Node& element) {
  QuestDialogPhrase phrase;
  narrow_attribute(element, "talker", phrase.talker);
  wide_attribute(element, "text", phrase.text);
  return phrase;
}

std::shared_ptr<QuestDialogAnswer> read_answer(const xml::Node& element, QuestDialogQuestion* question, SubQuest* sub_quest) {
  auto answer = std::make_shared<QuestDialogAnswer>(question);
  std::wstring text;
  if (wide_attribute(element, "text", text)) answer->set_text(text);
  for (const xml::NodePtr& child : element.children) {
    if (child->name == "active_if") {
      for (const xml::NodePtr& call : child->children) answer->add_condition(read_call_element(*call));
    } else if (child->name == "dialog") {
      // The sub-quest is passed down unchanged, so a question in a nested talk still finds its
      // quest. A second dialog element would replace the first.
      answer->set_dialog(read_dialog_element(*child, sub_quest));
    } else if (child->name == "actions") {
      for (const xml::NodePtr& call : child->children) answer->add_action(read_call_element(*call));
    }
  }
  return answer;
}

std::shared_ptr<SubQuest> read_sub_quest(const xml::Node& element, Quest* quest) {
  auto sub_quest = std::make_shared<SubQuest>(quest, element.name);
  std::string holder;
  if (narrow_attribute(element, "holder", holder)) sub_quest->set_holder(holder);
  std::wstring header;
  if (wide_attribute(element, "header", header)) sub_quest->set_header(header);
  for (const xml::NodePtr& child : element.children) {
    if (child->name == "dialog") sub_quest->set_dialog(read_dialog_element(*child, sub_quest.get()));
  }
  read_calls(element, "actions", sub_quest->actions());
  return sub_quest;
}

// Case and surrounding blanks are ignored: " TRUE " becomes "true" and passes, while "yes" or an
// empty text gives false.
bool reads_as_or(std::string text) {
  // The unsigned char parameter matters: tolower and isspace are undefined for most negative
  // values, which a plain char can hold for non-ASCII bytes.
  std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  auto is_space = [](unsigned char c) { return std::isspace(c) != 0; };
  text.erase(text.begin(), std::find_if_not(text.begin(), text.end(), is_space));
  // The reverse search stops at the last non-blank, and base() is the position just after it,
  // where the tail to erase begins. An all-blank text is already empty here, so nothing is erased.
  text.erase(std::find_if_not(text.rbegin(), text.rend(), is_space).base(), text.end());
  return text == "true" || text == "1";
}

std::shared_ptr<QuestAction> read_quest_action(const xml::Node& element, Quest* quest) {
  auto action = std::make_shared<QuestAction>(quest, element.name);
  std::string type;
  if (narrow_attribute(element, "type", type)) action->set_type(type);
  std::string active_or;
  // A missing attribute gives false, which means that all conditions must hold.
  action->set_active_or(narrow_attribute(element, "active_or", active_or) && reads_as_or(active_or));
  read_calls(element, "active_if", action->conditions());
  read_calls(element, "actions", action->actions());
  return action;
}

}  // namespace

QuestCall read_call_element(const xml::Node& element) {
  QuestCall call(element.name);
  // Parameters are keyed by attribute name, so their order in the file is lost and a repeated name
  // would keep its last value.
  for (const xml::Attribute& attribute : element.attributes) call.set_param(attribute.name(), narrow(attribute.value()));
  return call;
}

std::shared_ptr<QuestDialog> read_dialog_element(const xml::Node& element, SubQuest* sub_quest) {
  auto dialog = std::make_shared<QuestDialog>();
  for (const xml::NodePtr& child : element.children) {
    if (child->name == "phrase") {
      dialog->add_phrase(read_phrase(*child));
    } else if (child->name == "question") {
      auto question = std::make_shared<QuestDialogQuestion>(sub_quest);
      question->phrase() = read_phrase(*child);
      for (const xml::NodePtr& answer : child->children) {
        // The answer gets a plain pointer to the question that owns it; a shared pointer would
        // form a cycle and neither would be freed.
        if (answer->name == "answer") question->add_answer(read_answer(*answer, question.get(), sub_quest));
      }
      dialog->add_question(question);
    }
  }
  return dialog;
}

std::shared_ptr<Quest> read_quest_element(const xml::Node& element, QuestBook* book) {
  auto quest = std::make_shared<Quest>(book, element.name);
  std::wstring text;
  if (wide_attribute(element, "header", text)) quest->set_header(text);
  // The buffer still holds the header here, which does no harm because it is passed on only when
  // this read succeeds and overwrites it.
  if (wide_attribute(element, "group_id", text)) quest->set_group_id(text);
  for (const xml::NodePtr& child : element.children) {
    if (child->name == "enable_condition") {
      for (const xml::NodePtr& call : child->children) quest->add_enable_condition(read_call_element(*call));
    } else if (child->name == "sub_quests") {
      for (const xml::NodePtr& sub_quest : child->children) quest->add_sub_quest(read_sub_quest(*sub_quest, quest.get()));
    } else if (child->name == "quest_actions") {
      for (const xml::NodePtr& action : child->children) quest->add_action(read_quest_action(*action, quest.get()));
    }
  }
  std::string enabled;
  // The names are added after the child elements are read, so the sub-quests are already in the
  // quest.
  if (narrow_attribute(element, "enabled_sub_quests", enabled)) {
    std::vector<std::string> names;
    split_list(names, enabled.c_str());
    for (const std::string& name : names) quest->add_enabled_sub_quest(name);
  }
  return quest;
}

}  // namespace quests
}  // namespace lumora
}  // namespace zorel
