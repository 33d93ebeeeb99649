/*
 * Holds the quest journal: entries by key, each with a person, a title, a place and a list of
 * tasks. Quest code edits entries by key, update drops finished quests of a location, and save and
 * load carry the journal through the game file. changed_ is raised when quests, persons or tasks
 * change and is stored along with the entries. The reader accepts older entry layouts, while the
 * writer produces the newest one only.
 */
#include "game/session/QuestInfoStore.h"

#include "core/TextConvert.h"
#include "core/io/IStream.h"
#include "core/io/OStream.h"
#include "core/lumora/quests/Quest.h"
#include "core/lumora/quests/QuestBook.h"

namespace zorel {
namespace green_vale {

namespace {
const int32_t store_version = 1;
const int32_t entry_version = 3;
const int finished_status = 1;

// The fields have no tags, so their order here must match read_entry exactly. A new field needs a
// higher entry_version and a version test in the reader.
void write_entry(io::OStream& out, const QuestInfo& info) {
  io::write_int32(out, entry_version);
  io::write_string(out, info.person);
  io::write_int32(out, static_cast<int32_t>(info.tasks.size()));
  for (const QuestTask& task : info.tasks) {
    // A version word for the task; read_entry reads it and ignores the value.
    io::write_int32(out, 0);
    io::write_int32(out, task.count);
    io::write_string(out, task.item);
    io::write_bool(out, task.counted);
  }
  io::write_string(out, info.title);
  io::write_string(out, info.quest_name);
  io::write_string(out, info.location);
  io::write_string(out, info.group_id);
}

// Stops at the first failure: a damaged count never makes the reader loop on.
bool read_entry(io::IStream& in, QuestInfo& info) {
  int32_t version = 0;
  if (!io::read_int32(in, version).good()) return false;
  if (!in.read_string(info.person).good()) return false;
  // A task takes at least its two words, the item's length and the flag.
  int32_t count = io::read_element_count(in, true, 13);
  if (!in.good()) return false;
  for (int32_t i = 0; i < count; ++i) {
    QuestTask task;
    int32_t task_version = 0;
    io::read_int32(in, task_version);
    io::read_int32(in, task.count);
    in.read_string(task.item);
    io::read_bool(in, task.counted);
    if (!in.good()) return false;
    info.tasks.push_back(task);
  }
  // Entries grew by version: 0 ends with a wide-character title, 1 adds the quest name, 2 the
  // location, and 3 the group id along with a narrow title. An entry of version 1 thus leaves
  // location and group_id empty.
  if (version < 3) {
    std::wstring title;
    if (!in.read_wstring(title).good()) return false;
    info.title = narrow(title);
  } else if (!in.read_string(info.title).good()) {
    return false;
  }
  if (version > 0 && !in.read_string(info.quest_name).good()) return false;
  if (version > 1 && !in.read_string(info.location).good()) return false;
  if (version > 2 && !in.read_string(info.group_id).good()) return false;
  return true;
}
}  // namespace

void QuestInfoStore::add_quest(const std::string& key, const std::string& person, const std::string& title,
                               const std::string& quest_name, const std::string& location,
                               const std::string& group_id) {
  QuestInfo info;
  info.person = person;
  info.title = title;
  info.quest_name = quest_name;
  info.location = location;
  info.group_id = group_id;
  // An entry already stored under the key is replaced whole, its tasks included, so tasks must be
  // added after this call.
  entries_[key] = info;
  changed_ = true;
}

// Like the other setters, this reaches the entry with operator[], so an unknown key creates an
// otherwise empty entry.
void QuestInfoStore::set_title(const std::string& key, const std::string& title) { entries_[key].title = title; }

void QuestInfoStore::add_task(const std::string& key, const std::string& item) {
  // The item is listed without a number: counted is false and count is 0. add_task_count sets
  // counted to true and stores the number.
  entries_[key].tasks.push_back(QuestTask{item, false, 0});
  changed_ = true;
}

void QuestInfoStore::add_task_count(const std::string& key, const std::string& item, int count) {
  entries_[key].tasks.push_back(QuestTask{item, true, count});
  changed_ = true;
}

void QuestInfoStore::remove_all_tasks(const std::string& key) {
  entries_[key].tasks.clear();
  changed_ = true;
}

void QuestInfoStore::remove_quest(const std::string& key) {
  changed_ = true;
  entries_.erase(key);
}

void QuestInfoStore::set_person(const std::string& key, const std::string& person) {
  entries_[key].person = person;
  changed_ = true;
}

// Removes at most one finished quest of the location per call, so several finished ones take
// several calls. Quests the book doesn't know stay in the journal.
void QuestInfoStore::update(const lumora::quests::QuestBook& book, const std::string& location) {
  for (const auto& entry : entries_) {
    const QuestInfo& info = entry.second;
    if (info.location != location) continue;
    std::shared_ptr<lumora::quests::Quest> quest = book.find_quest(info.quest_name);
    if (!quest || quest->status() != finished_status) continue;
    // The key is rebuilt as location, slash, quest name, such as "mill/harvest", so entries must
    // be stored under that form to be found here.
    entries_.erase(info.location + "/" + info.quest_name);
    changed_ = true;
    // Erasing the current entry invalidates the loop's iterator, so the loop must not go on.
    return;
  }
}

// changed_ follows the last entry, and load reads it back only for a store version above 0.
void QuestInfoStore::save(io::OStream& out) const {
  io::write_int32(out, store_version);
  io::write_int32(out, static_cast<int32_t>(entries_.size()));
  for (const auto& entry : entries_) {
    io::write_string(out, entry.first);
    write_entry(out, entry.second);
  }
  io::write_bool(out, changed_);
}

void QuestInfoStore::load(io::IStream& in) {
  entries_.clear();
  changed_ = false;
  int32_t version = 0;
  if (!io::read_int32(in, version).good()) return;
  // An entry takes at least its key's length, its version, the person's length, the task
  // count and the title's length.
  int32_t count = io::read_element_count(in, false, 20);
  for (int32_t i = 0; i < count; ++i) {
    std::string key;
    QuestInfo info;
    // A failure ends the load but keeps the entries read so far; the broken one is not stored, and
    // changed_ stays false.
    if (!in.read_string(key).good() || !read_entry(in, info)) return;
    entries_[key] = info;
  }
  if (!in.good()) return;
  if (version > 0) io::read_bool(in, changed_);
}

}  // namespace green_vale
}  // namespace zorel
