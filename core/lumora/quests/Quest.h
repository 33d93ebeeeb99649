#pragma once
// A quest of a town's quest book, its steps (sub-quests) and its conditional action lists
// (quest actions), with the rules by which they come into play and run.
#include <list>
#include <map>
#include <memory>
#include <string>

#include "core/lumora/quests/QuestCall.h"
#include "core/lumora/quests/QuestDialog.h"

namespace zorel {
namespace lumora {
namespace quests {

class QuestBook;
class QuestsEvents;

enum QuestStatus { quest_status_none = 0, quest_status_done = 1 };

class SubQuest {
 public:
  explicit SubQuest(Quest* quest = nullptr, const std::string& name = std::string()) : quest_(quest), name_(name) {}
  SubQuest(const SubQuest&) = delete;
  SubQuest& operator=(const SubQuest&) = delete;

  Quest* quest() const { return quest_; }
  const std::string& name() const { return name_; }
  void set_name(const std::string& name) { name_ = name; }
  const std::wstring& header() const { return header_; }
  void set_header(const std::wstring& header) { header_ = header; }
  // The quest giver that offers it.
  const std::string& holder() const { return holder_; }
  void set_holder(const std::string& holder) { holder_ = holder; }
  // Set when open_next_sub_quest offers it, cleared when the player opens it.
  bool is_new() const { return new_; }
  void set_new(bool value) { new_ = value; }
  // True while it is offered.
  bool is_enabled() const { return enabled_; }
  void set_enabled(bool value) { enabled_ = value; }
  const std::shared_ptr<QuestDialog>& dialog() const { return dialog_; }
  void set_dialog(const std::shared_ptr<QuestDialog>& dialog) { dialog_ = dialog; }
  const QuestCallList& actions() const { return actions_; }
  QuestCallList& actions() { return actions_; }
  void add_action(const QuestCall& call) { actions_.push_back(call); }

  // Runs the actions at the end of the talk, with this sub-quest as the current one.
  void execute(QuestsEvents& sink);

 private:
  Quest* quest_;
  std::string name_;
  std::wstring header_;
  std::string holder_;
  bool new_ = false;
  bool enabled_ = false;
  std::shared_ptr<QuestDialog> dialog_;
  QuestCallList actions_;
};

class QuestAction : public ConditionalCalls {
 public:
  explicit QuestAction(Quest* quest = nullptr, const std::string& name = std::string()) : name_(name), quest_(quest) {}
  QuestAction(const QuestAction&) = delete;
  QuestAction& operator=(const QuestAction&) = delete;

  // Only enable_action and disable_action switch it while the game runs.
  bool is_enabled() const { return enabled_; }
  void set_enabled(bool value) { enabled_ = value; }
  // The game event at which the game runs it.
  const std::string& type() const { return type_; }
  void set_type(const std::string& type) { type_ = type; }
  const std::string& name() const { return name_; }
  void set_name(const std::string& name) { name_ = name; }
  // False: every condition must hold; true: any one does (and an empty list never holds).
  bool active_or() const { return active_or_; }
  void set_active_or(bool value) { active_or_ = value; }
  Quest* quest() const { return quest_; }

  bool is_active(QuestsEvents& sink) const;
  // Runs the actions; a quest action has no current sub-quest.
  void execute(QuestsEvents& sink);

 private:
  bool enabled_ = false;
  std::string type_;
  std::string name_;
  bool active_or_ = false;
  Quest* quest_;
};

class Quest {
 public:
  using SubQuestMap = std::map<std::string, std::shared_ptr<SubQuest>>;
  using ActionMap = std::map<std::string, std::shared_ptr<QuestAction>>;
  using NameList = std::list<std::string>;

  explicit Quest(QuestBook* book = nullptr, const std::string& name = std::string()) : book_(book), name_(name) {}
  Quest(const Quest&) = delete;
  Quest& operator=(const Quest&) = delete;

  QuestBook* book() const { return book_; }
  void set_book(QuestBook* book) { book_ = book; }
  const std::string& name() const { return name_; }
  void set_name(const std::string& name) { name_ = name; }
  const std::wstring& header() const { return header_; }
  void set_header(const std::wstring& header) { header_ = header; }
  // The quest plays only while this equals the book's current group.
  const std::wstring& group_id() const { return group_id_; }
  void set_group_id(const std::wstring& group_id) { group_id_ = group_id; }
  const std::wstring& detail() const { return detail_; }
  void set_detail(const std::wstring& detail) { detail_ = detail; }
  bool is_active() const { return active_; }
  void set_active(bool value) { active_ = value; }
  int status() const { return status_; }
  void set_status(int status) { status_ = status; }

  const QuestCallList& enable_conditions() const { return enable_conditions_; }
  QuestCallList& enable_conditions() { return enable_conditions_; }
  void add_enable_condition(const QuestCall& call) { enable_conditions_.push_back(call); }

  const SubQuestMap& sub_quests() const { return sub_quests_; }
  void add_sub_quest(const std::shared_ptr<SubQuest>& sub_quest);
  void remove_sub_quest(const std::string& name) { sub_quests_.erase(name); }
  void rename_sub_quest(const std::string& old_name, const std::string& new_name);
  std::shared_ptr<SubQuest> find_sub_quest(const std::string& name) const;
  void clear_sub_quests() { sub_quests_.clear(); }

  const ActionMap& actions() const { return actions_; }
  void add_action(const std::shared_ptr<QuestAction>& action);
  void remove_action(const std::string& name) { actions_.erase(name); }
  void rename_action(const std::string& old_name, const std::string& new_name);
  std::shared_ptr<QuestAction> find_action(const std::string& name) const;
  void clear_actions() { actions_.clear(); }

  // The sub-quests offered at the first activation, as configured.
  const NameList& enabled_sub_quests() const { return enabled_sub_quests_; }
  NameList& enabled_sub_quests() { return enabled_sub_quests_; }
  // The sub-quests to offer at the next activation.
  const NameList& pending_sub_quests() const { return pending_sub_quests_; }
  NameList& pending_sub_quests() { return pending_sub_quests_; }
  // Moves the name to the end of both lists, never doubling it.
  void add_enabled_sub_quest(const std::string& name);
  void remove_enabled_sub_quest(const std::string& name);

  // Brings the quest into play or out of it for the book's current group.
  void update(QuestsEvents& sink, const std::string& group);
  // The built-in condition "quest_status" (also "!quest_status"); false when not handled.
  bool test_builtin_condition(const QuestCall& call, bool& value) const;
  // The built-in actions; false when the name is not one of them.
  bool do_builtin_action(QuestsEvents& sink, const QuestCall& call, const std::string& current_sub_quest);

  // The state a reloaded definition keeps from the quest it replaces: status, activity, the
  // pending list (when the configured lists agree) and which sub-quests and quest actions
  // of the same names are switched on.
  void take_state_from(const Quest& earlier);

 private:
  QuestBook* book_;
  std::string name_;
  std::wstring header_;
  std::wstring group_id_;
  std::wstring detail_;
  bool active_ = false;
  int status_ = quest_status_none;
  QuestCallList enable_conditions_;
  SubQuestMap sub_quests_;
  ActionMap actions_;
  NameList enabled_sub_quests_;
  NameList pending_sub_quests_;
};

// Testing and running call lists for an owning quest (null: every call goes to the sink).
bool test_condition(const Quest* owner, const QuestCall& call, QuestsEvents& sink);
// Every condition holds; testing stops at the first false.
bool all_conditions_hold(const Quest* owner, const QuestCallList& conditions, QuestsEvents& sink);
void run_actions(Quest* owner, const QuestCallList& actions, QuestsEvents& sink, const std::string& current_sub_quest);

}  // namespace quests
}  // namespace lumora
}  // namespace zorel
