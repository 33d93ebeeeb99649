#pragma once
// The quests of one town, read from the location's quest file, brought into play by
// quest group, saved with the game and written back as a quest file for authoring.
#include <iosfwd>
#include <map>
#include <memory>
#include <string>

#include "core/lumora/quests/Quest.h"

namespace zorel {
namespace io {
class IStream;
class OStream;
}  // namespace io

namespace lumora {
namespace quests {

class QuestsEvents;

class QuestBook {
 public:
  using QuestMap = std::map<std::string, std::shared_ptr<Quest>>;

  QuestBook() = default;
  QuestBook(const QuestBook&) = delete;
  QuestBook& operator=(const QuestBook&) = delete;

  // Reads a quest file: its quests replace those of the same names, taking over their
  // state; quests it does not name stay. False (and the book unchanged) when the file
  // cannot be opened; a file without a "quests" element changes nothing either. A file
  // broken off part way keeps what was read before the break and gives false.
  bool load(const std::string& path);

  std::shared_ptr<Quest> find_quest(const std::string& name) const;
  const QuestMap& quests() const { return quests_; }
  // Stores the quest under its name, replacing any quest of that name.
  void add_quest(const std::shared_ptr<Quest>& quest);
  void remove_quest(const std::string& name) { quests_.erase(name); }
  void rename_quest(const std::string& old_name, const std::string& new_name);
  void clear() { quests_.clear(); }

  const std::string& current_group() const { return current_group_; }
  void set_current_group(const std::string& group) { current_group_ = group; }

  // Every quest in name order brought into or out of play for the current group.
  void update(QuestsEvents& sink);
  // No unfinished quest still offers something (the epilogue "open_all_locations" aside).
  bool are_all_done() const;

  // The book's record in a game save (definitions and state; texts are not stored).
  void save(io::OStream& out) const;
  // Replaces every quest with those of the record. A damaged record or one of a newer
  // version fails the stream and leaves the book as it was.
  void load_state(io::IStream& in);

  // The book as a quest file; texts inline when asked. An empty book writes nothing.
  void write_xml(std::ostream& out, bool with_texts) const;

 private:
  QuestMap quests_;
  std::string current_group_;
};

}  // namespace quests
}  // namespace lumora
}  // namespace zorel
