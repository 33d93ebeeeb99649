// How quests come into play and how their condition and action lists run.
#include <algorithm>

#include "core/TextConvert.h"
#include "core/lumora/quests/Quest.h"
#include "core/lumora/quests/QuestBook.h"
#include "core/lumora/quests/QuestsEvents.h"

namespace zorel {
namespace lumora {
namespace quests {

// The owner is asked first. False from test_builtin_condition means that the name is not one of
// its own, not that the condition failed, and the sink then decides.
bool test_condition(const Quest* owner, const QuestCall& call, QuestsEvents& sink) {
  bool value = false;
  if (owner && owner->test_builtin_condition(call, value)) return value;
  return sink.check_condition(call);
}

bool all_conditions_hold(const Quest* owner, const QuestCallList& conditions, QuestsEvents& sink) {
  for (const QuestCall& call : conditions) {
    if (!test_condition(owner, call, sink)) return false;
  }
  return true;
}

// A call the quest recognises does not reach the sink even when its target is missing, because
// do_builtin_action still returns true for it.
void run_actions(Quest* owner, const QuestCallList& actions, QuestsEvents& sink, const std::string& current_sub_quest) {
  for (const QuestCall& call : actions) {
    if (owner && owner->do_builtin_action(sink, call, current_sub_quest)) continue;
    sink.do_action(call);
  }
}

void SubQuest::execute(QuestsEvents& sink) { run_actions(quest_, actions_, sink, name_); }

// Without active_or_ all conditions must hold and an empty list gives true; with it one is enough
// and an empty list gives false.
bool QuestAction::is_active(QuestsEvents& sink) const {
  if (!active_or_) return all_conditions_hold(quest_, conditions_, sink);
  bool any = false;
  for (const QuestCall& call : conditions_) {
    if (test_condition(quest_, call, sink)) any = true;  // every one is tested, none skipped
  }
  return any;
}

// A quest action runs outside any sub-quest, hence the empty current name.
void QuestAction::execute(QuestsEvents& sink) { run_actions(quest_, actions_, sink, std::string()); }

bool Quest::test_builtin_condition(const QuestCall& call, bool& value) const {
  std::string name = call.name();
  bool negate = false;
  // The mark is removed from a copy, so a call that goes on to the sink keeps its full name.
  size_t mark = name.find('!');
  if (mark != std::string::npos) {
    name.erase(mark, 1);
    negate = true;
  }
  if (name != "quest_status") return false;
  // A missing parameter, an unknown quest or another status text leaves this false, which negation
  // turns into true: "!quest_status" holds for a quest that is not in the book.
  bool result = false;
  std::string quest_name, status;
  if (call.get("name", quest_name) && call.get("status", status) && book_) {
    if (auto quest = book_->find_quest(quest_name)) {
      if (status == "done") result = quest->status() == quest_status_done;
      if (status == "none") result = quest->status() == quest_status_none;
    }
  }
  value = negate ? !result : result;
  return true;
}

namespace {

// The sink is told before the flags are set here, so a handler runs ahead of the change; withdraw
// keeps the same order.
void offer(QuestsEvents& sink, SubQuest& sub_quest, bool mark_new) {
  sink.on_sub_quest_enabled(sub_quest);
  if (mark_new) sub_quest.set_new(true);
  sub_quest.set_enabled(true);
}

void withdraw(QuestsEvents& sink, SubQuest& sub_quest) {
  sink.on_sub_quest_disabled(sub_quest);
  sub_quest.set_enabled(false);
}

}  // namespace

bool Quest::do_builtin_action(QuestsEvents& sink, const QuestCall& call, const std::string& current_sub_quest) {
  const std::string& action = call.name();
  std::string name;
  bool has_name = call.get("name", name);
  if (action == "enable_action" || action == "disable_action") {
    std::shared_ptr<QuestAction> target = has_name ? find_action(name) : nullptr;
    if (target) {
      bool enable = action == "enable_action";
      if (enable) sink.on_action_enabled(*target);
      else sink.on_action_disabled(*target);
      target->set_enabled(enable);
    }
    return true;
  }
  if (action == "enable_sub_quest") {
    if (auto target = has_name ? find_sub_quest(name) : nullptr) offer(sink, *target, false);
    return true;
  }
  if (action == "disable_sub_quest") {
    if (has_name) {
      // An empty name stands for the sub-quest whose actions are running; without a name parameter
      // nothing happens.
      if (auto target = find_sub_quest(name.empty() ? current_sub_quest : name)) withdraw(sink, *target);
    }
    return true;
  }
  if (action == "next_sub_quest" || action == "open_next_sub_quest") {
    if (has_name) {
      // The next one is offered before the current one is withdrawn, so naming the current
      // sub-quest leaves it disabled. An unknown next name still withdraws the current one.
      if (auto next = find_sub_quest(name)) offer(sink, *next, action == "open_next_sub_quest");
      if (auto current = find_sub_quest(current_sub_quest)) withdraw(sink, *current);
    }
    return true;
  }
  if (action == "set_detail") {
    std::string text;
    if (call.get("text", text)) detail_ = to_wstring(text);
    return true;
  }
  if (action == "set_quest_status") {
    std::string status;
    if (call.get("status", status)) {
      if (status == "done") {
        status_ = quest_status_done;
        // Finishing also withdraws the current sub-quest. Going back to none does not offer it
        // again, and any other status text changes nothing.
        if (auto current = find_sub_quest(current_sub_quest)) withdraw(sink, *current);
      } else if (status == "none") {
        status_ = quest_status_none;
      }
    }
    return true;
  }
  return false;
}

// Leaving the group takes the quest out of play at once; entering it waits until the enable
// conditions hold, tested at each update. While the quest stays active they are not tested again.
void Quest::update(QuestsEvents& sink, const std::string& group) {
  bool in_group = to_wstring(group) == group_id_;
  if (!in_group && active_) {
    sink.on_quest_disabled(*this);
    active_ = false;
    for (auto& [name, sub_quest] : sub_quests_) {
      // Enabled names are kept for the return. With a enabled and b not, the list gains a and both
      // are reported disabled; on return a is reported enabled and b disabled.
      if (sub_quest->is_enabled()) pending_sub_quests_.push_back(name);
      sink.on_sub_quest_disabled(*sub_quest);
    }
    return;
  }
  if (!in_group || active_) return;
  if (!all_conditions_hold(this, enable_conditions_, sink)) return;
  sink.on_quest_enabled(*this);
  for (auto& [name, sub_quest] : sub_quests_) {
    bool pending = std::find(pending_sub_quests_.begin(), pending_sub_quests_.end(), name) != pending_sub_quests_.end();
    if (pending) sink.on_sub_quest_enabled(*sub_quest);
    else sink.on_sub_quest_disabled(*sub_quest);
  }
  // Emptied once used, so that the next departure starts a fresh list.
  pending_sub_quests_.clear();
  active_ = true;
}

}  // namespace quests
}  // namespace lumora
}  // namespace zorel
