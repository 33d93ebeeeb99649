#include "core/lumora/quests/Quest.h"

namespace zorel {
namespace lumora {
namespace quests {

namespace {

// Takes the record out under the old name and stores it under the new one, replacing a
// record of that name; nothing when the names agree or the old one is missing.
template <typename Map>
void rename_in(Map& map, const std::string& old_name, const std::string& new_name) {
  if (old_name == new_name) return;
  auto it = map.find(old_name);
  if (it == map.end()) return;
  auto record = it->second;
  map.erase(it);
  record->set_name(new_name);
  map[new_name] = record;
}

template <typename Map>
typename Map::mapped_type find_in(const Map& map, const std::string& name) {
  auto it = map.find(name);
  return it == map.end() ? nullptr : it->second;
}

}  // namespace

void Quest::add_sub_quest(const std::shared_ptr<SubQuest>& sub_quest) {
  if (sub_quest) sub_quests_[sub_quest->name()] = sub_quest;
}

void Quest::rename_sub_quest(const std::string& old_name, const std::string& new_name) {
  rename_in(sub_quests_, old_name, new_name);
}

std::shared_ptr<SubQuest> Quest::find_sub_quest(const std::string& name) const { return find_in(sub_quests_, name); }

void Quest::add_action(const std::shared_ptr<QuestAction>& action) {
  if (action) actions_[action->name()] = action;
}

void Quest::rename_action(const std::string& old_name, const std::string& new_name) {
  rename_in(actions_, old_name, new_name);
}

std::shared_ptr<QuestAction> Quest::find_action(const std::string& name) const { return find_in(actions_, name); }

void Quest::add_enabled_sub_quest(const std::string& name) {
  remove_enabled_sub_quest(name);
  enabled_sub_quests_.push_back(name);
  pending_sub_quests_.push_back(name);
}

void Quest::remove_enabled_sub_quest(const std::string& name) {
  enabled_sub_quests_.remove(name);
  pending_sub_quests_.remove(name);
}

void Quest::take_state_from(const Quest& earlier) {
  if (earlier.enabled_sub_quests_ == enabled_sub_quests_) pending_sub_quests_ = earlier.pending_sub_quests_;
  status_ = earlier.status_;
  active_ = earlier.active_;
  // The file knows nothing of what play switched on: without these a reloaded game would
  // lose every offered step and every quest action that enable_action started.
  for (auto& [name, sub_quest] : sub_quests_) {
    if (auto before = earlier.find_sub_quest(name)) sub_quest->set_enabled(before->is_enabled());
  }
  for (auto& [name, action] : actions_) {
    if (auto before = earlier.find_action(name)) action->set_enabled(before->is_enabled());
  }
}

}  // namespace quests
}  // namespace lumora
}  // namespace zorel
