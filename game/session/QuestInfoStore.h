#pragma once
// The game's quest journal entries: one per quest the quest data hands out, with its giver,
// title key, location, journal group and the items to bring. Its changed flag makes the
// HUD's quest button blink.
#include <map>
#include <string>
#include <vector>

namespace zorel {
namespace io {
class IStream;
class OStream;
}  // namespace io
namespace lumora {
namespace quests {
class QuestBook;
}
}  // namespace lumora

namespace green_vale {

struct QuestTask {
  std::string item;
  bool counted = false;
  int count = 0;
  bool operator==(const QuestTask& other) const {
    return item == other.item && counted == other.counted && count == other.count;
  }
};

struct QuestInfo {
  std::string person;
  std::vector<QuestTask> tasks;
  std::string title;
  std::string quest_name;
  std::string location;
  std::string group_id;
  bool operator==(const QuestInfo& other) const {
    return person == other.person && tasks == other.tasks && title == other.title &&
           quest_name == other.quest_name && location == other.location && group_id == other.group_id;
  }
};

class QuestInfoStore {
 public:
  using Entries = std::map<std::string, QuestInfo>;

  QuestInfoStore() = default;

  void add_quest(const std::string& key, const std::string& person, const std::string& title,
                 const std::string& quest_name, const std::string& location, const std::string& group_id);
  // A title change alone does not make the quest button blink.
  void set_title(const std::string& key, const std::string& title);
  void add_task(const std::string& key, const std::string& item);
  void add_task_count(const std::string& key, const std::string& item, int count);
  void remove_all_tasks(const std::string& key);
  void remove_quest(const std::string& key);
  void set_person(const std::string& key, const std::string& person);

  // Drops the entry of one finished quest of the location (the first in key order); the
  // others follow on later calls.
  void update(const lumora::quests::QuestBook& book, const std::string& location);

  const Entries& entries() const { return entries_; }
  bool changed() const { return changed_; }
  void set_changed(bool changed) { changed_ = changed; }

  void save(io::OStream& out) const;
  void load(io::IStream& in);

 private:
  Entries entries_;
  bool changed_ = false;
};

}  // namespace green_vale
}  // namespace zorel
