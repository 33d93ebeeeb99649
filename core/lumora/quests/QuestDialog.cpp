/*
 * Ties the items of a talk to the quest they belong to and presents them to a visitor. An answer
 * reaches its quest through its question and sub-quest, then hands that quest and its own
 * condition or action list to all_conditions_hold or run_actions. Accept takes one item at a time,
 * extends the caller's key and calls the visitor operation for the item's kind.
 */
#include "core/lumora/quests/QuestDialog.h"

#include "core/lumora/quests/Quest.h"
#include "core/lumora/quests/QuestsEvents.h"

namespace zorel {
namespace lumora {
namespace quests {

// A missing link gives null; the answer's calls then go straight to the sink, since built-in ones
// need a quest.
Quest* QuestDialogAnswer::owner_quest_() const {
  SubQuest* sub_quest = question_ ? question_->sub_quest() : nullptr;
  return sub_quest ? sub_quest->quest() : nullptr;
}

bool QuestDialogAnswer::is_active(QuestsEvents& sink) const {
  return all_conditions_hold(owner_quest_(), conditions_, sink);
}

void QuestDialogAnswer::execute(QuestsEvents& sink) const {
  SubQuest* sub_quest = question_ ? question_->sub_quest() : nullptr;
  run_actions(owner_quest_(), actions_, sink, sub_quest ? sub_quest->name() : std::string());
}

std::shared_ptr<QuestDialogAnswer> QuestDialogQuestion::answer(int index) const {
  if (index < 0 || index >= answer_count()) return nullptr;
  return answers_[static_cast<size_t>(index)];
}

void QuestDialogEvents::on_phrase(const QuestDialogPhrase&, const std::string&) {}
void QuestDialogEvents::on_question(const QuestDialogQuestion&) {}

std::shared_ptr<QuestDialogPhrase> QuestDialog::phrase(int index) const {
  if (index < 0 || index >= size()) return nullptr;
  return items_[static_cast<size_t>(index)].phrase;
}

std::shared_ptr<QuestDialogQuestion> QuestDialog::question(int index) const {
  if (index < 0 || index >= size()) return nullptr;
  return items_[static_cast<size_t>(index)].question;
}

void QuestDialog::add_phrase(const QuestDialogPhrase& phrase) {
  items_.push_back(QuestDialogItem{std::make_shared<QuestDialogPhrase>(phrase), nullptr});
}

void QuestDialog::add_question(const std::shared_ptr<QuestDialogQuestion>& question) {
  items_.push_back(QuestDialogItem{nullptr, question});
}

void QuestDialog::accept(QuestDialogEvents& visitor, int index, std::string& key) const {
  if (index < 0 || index >= size()) return;
  const QuestDialogItem& item = items_[static_cast<size_t>(index)];
  if (item.phrase) {
    // The number is the item's place among all items, questions included: with base "talk", the
    // phrase at index 2 gets "talk/phrase_3/@text" even when a question stands before it.
    key += "/phrase_" + std::to_string(index + 1) + "/@text";
    visitor.on_phrase(*item.phrase, key);
  } else if (item.question) {
    key += "/question/@text";
    visitor.on_question(*item.question);
  }
}

}  // namespace quests
}  // namespace lumora
}  // namespace zorel
