/*
 * Keeps quests in a map keyed by their own names, so adding and renaming must change the map and
 * the quest together. A load sends each quest read from the file through find_quest, to carry over
 * earlier state, and then through add_quest. Updates and the completion test walk the same map in
 * name order.
 */
#include "core/lumora/quests/QuestBook.h"

#include "core/lumora/quests/QuestFile.h"
#include "core/lumora/quests/QuestsEvents.h"
#include "core/lumora/xml/Document.h"

namespace zorel {
namespace lumora {
namespace quests {

bool QuestBook::load(const std::string& path) {
  xml::Document document;
  bool read_whole = document.load(path);
  if (!read_whole && !document.load_failed()) return false;  // nothing could be read
  // A file broken off part way keeps the quests read before the break.
  xml::NodePtr root = document.find_node("quests");
  if (!root) return read_whole;
  for (const xml::NodePtr& element : root->children) {
    std::shared_ptr<Quest> quest = read_quest_element(*element, this);
    // State is taken before add_quest drops the earlier quest from the map; a name repeated in the
    // file takes it from the one just read.
    if (auto earlier = find_quest(quest->name())) quest->take_state_from(*earlier);
    add_quest(quest);
  }
  return read_whole;
}

std::shared_ptr<Quest> QuestBook::find_quest(const std::string& name) const {
  auto it = quests_.find(name);
  return it == quests_.end() ? nullptr : it->second;
}

void QuestBook::add_quest(const std::shared_ptr<Quest>& quest) {
  if (!quest) return;
  quest->set_book(this);
  quests_[quest->name()] = quest;
}

void QuestBook::rename_quest(const std::string& old_name, const std::string& new_name) {
  if (old_name == new_name) return;
  auto it = quests_.find(old_name);
  if (it == quests_.end()) return;
  // Keeps the quest alive across the erase, which may drop the last reference to it. A quest
  // already stored under new_name is replaced.
  std::shared_ptr<Quest> quest = it->second;
  quests_.erase(it);
  quest->set_name(new_name);
  quests_[new_name] = quest;
}

void QuestBook::update(QuestsEvents& sink) {
  for (auto& [name, quest] : quests_) quest->update(sink, current_group_);
}

bool QuestBook::are_all_done() const {
  for (const auto& [name, quest] : quests_) {
    if (name == "open_all_locations") continue;
    // Only status none counts against completion, and such a quest passes when it has no enabled
    // sub-quests.
    if (quest->status() == quest_status_none && !quest->enabled_sub_quests().empty()) return false;
  }
  return true;
}

}  // namespace quests
}  // namespace lumora
}  // namespace zorel
