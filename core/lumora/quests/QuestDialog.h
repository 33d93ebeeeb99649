#pragma once
// The talk of a quest giver: phrases and questions in order, answers with their own
// conditions, actions and nested talks. Texts are filled from the language file; the keys
// of the items follow from their places in the dialog (QuestTexts.h).
#include <memory>
#include <string>
#include <vector>

#include "core/lumora/quests/QuestCall.h"

namespace zorel {
namespace lumora {
namespace quests {

class Quest;
class QuestDialog;
class QuestDialogQuestion;
class QuestsEvents;
class SubQuest;

struct QuestDialogPhrase {
  std::string talker;     // the picture name of the speaker
  std::wstring text;
  std::wstring text_key;  // the phrase's path in the language file, once the texts are loaded
};

class QuestDialogAnswer : public ConditionalCalls {
 public:
  explicit QuestDialogAnswer(QuestDialogQuestion* question = nullptr) : question_(question) {}

  QuestDialogQuestion* question() const { return question_; }
  // A text holding "%action" marks an answer the game takes by itself, never shown.
  const std::wstring& text() const { return text_; }
  void set_text(const std::wstring& text) { text_ = text; }
  // Null when the answer leads to no further talk.
  const std::shared_ptr<QuestDialog>& dialog() const { return dialog_; }
  void set_dialog(const std::shared_ptr<QuestDialog>& dialog) { dialog_ = dialog; }

  // Every condition holds (testing stops at the first false; none holds).
  bool is_active(QuestsEvents& sink) const;
  // Runs the actions in order; the question's sub-quest is the current one.
  void execute(QuestsEvents& sink) const;

 private:
  // The quest of the question's sub-quest, or null.
  Quest* owner_quest_() const;

  QuestDialogQuestion* question_;
  std::wstring text_;
  std::shared_ptr<QuestDialog> dialog_;
};

class QuestDialogQuestion {
 public:
  explicit QuestDialogQuestion(SubQuest* sub_quest = nullptr) : sub_quest_(sub_quest) {}

  // The sub-quest whose dialog, at any depth, holds the question.
  SubQuest* sub_quest() const { return sub_quest_; }
  const QuestDialogPhrase& phrase() const { return phrase_; }
  QuestDialogPhrase& phrase() { return phrase_; }
  int answer_count() const { return static_cast<int>(answers_.size()); }
  // Null past the answers.
  std::shared_ptr<QuestDialogAnswer> answer(int index) const;
  void add_answer(const std::shared_ptr<QuestDialogAnswer>& answer) { answers_.push_back(answer); }
  void clear() { answers_.clear(); }

 private:
  SubQuest* sub_quest_;
  QuestDialogPhrase phrase_;
  std::vector<std::shared_ptr<QuestDialogAnswer>> answers_;
};

// One step of a talk: a phrase or a question (a stored record may hold neither).
struct QuestDialogItem {
  std::shared_ptr<QuestDialogPhrase> phrase;
  std::shared_ptr<QuestDialogQuestion> question;
};

// The visitor of dialog items. Both operations do nothing here.
class QuestDialogEvents {
 public:
  virtual ~QuestDialogEvents() = default;
  // The key is the phrase's full key path, ending in "/@text".
  virtual void on_phrase(const QuestDialogPhrase& phrase, const std::string& key);
  virtual void on_question(const QuestDialogQuestion& question);
};

class QuestDialog {
 public:
  int size() const { return static_cast<int>(items_.size()); }
  // Null when the item is of the other kind or past the end.
  std::shared_ptr<QuestDialogPhrase> phrase(int index) const;
  std::shared_ptr<QuestDialogQuestion> question(int index) const;
  const std::vector<QuestDialogItem>& items() const { return items_; }
  // Stores a copy of the phrase.
  void add_phrase(const QuestDialogPhrase& phrase);
  void add_question(const std::shared_ptr<QuestDialogQuestion>& question);
  void add_item(const QuestDialogItem& item) { items_.push_back(item); }
  void clear() { items_.clear(); }

  // Visits item index. The key comes in as the dialog's base path and leaves as the item's
  // key: base + "/phrase_" + (index + 1) + "/@text" for a phrase, base + "/question/@text"
  // for a question; an index past the end or an empty item changes nothing.
  void accept(QuestDialogEvents& visitor, int index, std::string& key) const;

 private:
  std::vector<QuestDialogItem> items_;
};

}  // namespace quests
}  // namespace lumora
}  // namespace zorel
