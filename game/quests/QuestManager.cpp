/*
 * Keeps track of which sub-quests of one town are on offer, sorted by holder, and runs quest
 * actions and answers against them. The on_ methods keep the holder sets and the list of active
 * quests in step as quests and sub-quests switch on and off, and update_quests passes this object
 * to the book. take_snapshot notes which answers are active, and has_changed later compares
 * against that. The sets hold plain pointers to sub-quests of the book, so those must outlive
 * their entries; load finds them again by name and needs a book that already has its quests.
 */
#include "game/quests/QuestManager.h"

#include <ctime>
#include <vector>

#include "core/TextConvert.h"
#include "core/io/IStream.h"
#include "core/io/OStream.h"
#include "core/lumora/quests/Quest.h"
#include "core/lumora/quests/QuestBook.h"
#include "core/lumora/quests/QuestDialog.h"
#include "game/session/QuestInfoStore.h"
#include "game/session/GameRoot.h"
#include "game/quests/QuestPlace.h"
#include "game/state/GameServices.h"
#include "platform/MessageBox.h"

namespace zorel {
namespace green_vale {

using lumora::quests::Quest;
using lumora::quests::QuestDialog;
using lumora::quests::QuestDialogQuestion;

namespace {

const int32_t manager_version = 1;

// localtime_r fills the caller's own struct, not a shared buffer. Month and day of the year count
// from 0 and day of the month from 1, so 1 January gives 0, 1, 0.
QuestManager::LocalDate computer_date() {
  std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  QuestManager::LocalDate date;
  date.month = local.tm_mon;
  date.day_of_month = local.tm_mday;
  date.day_of_year = local.tm_yday;
  return date;
}

// One source for all managers, created on first use. While it is empty the computer's clock is
// read.
std::function<QuestManager::LocalDate()>& local_date_source() {
  static std::function<QuestManager::LocalDate()> source;
  return source;
}

std::function<bool()>& debug_key_source() {
  static std::function<bool()> source;
  return source;
}

// The dialog's only item when that is a question; null otherwise.
std::shared_ptr<QuestDialogQuestion> sole_question(const QuestManager::SubQuest& sub_quest) {
  const std::shared_ptr<QuestDialog>& dialog = sub_quest.dialog();
  if (!dialog || dialog->size() != 1) return nullptr;
  return dialog->question(0);
}

void write_bools(io::OStream& out, const std::vector<bool>& bools) {
  io::write_int32(out, static_cast<int32_t>(bools.size()));
  for (bool value : bools) io::write_bool(out, value);
}

// False when the stream fails; the values read up to then stay in the vector.
bool read_bools(io::IStream& in, std::vector<bool>& bools) {
  bools.clear();
  int32_t count = io::read_element_count(in, true, 1);
  for (int32_t i = 0; i < count; ++i) {
    bool value = false;
    if (!io::read_bool(in, value).good()) return false;
    bools.push_back(value);
  }
  return in.good();
}

}  // namespace

void QuestManager::set_local_date_source(std::function<LocalDate()> source) { local_date_source() = std::move(source); }
void QuestManager::set_debug_key_source(std::function<bool()> source) { debug_key_source() = std::move(source); }

QuestManager::LocalDate QuestManager::local_date_() {
  return local_date_source() ? local_date_source()() : computer_date();
}
// The first test matters: calling an empty std::function throws. With no source set the key counts
// as not held.
bool QuestManager::debug_key_held_() { return debug_key_source() && debug_key_source()(); }

QuestManager::QuestManager(QuestPlace& town) : town_(town) {}

lumora::quests::QuestBook& QuestManager::book() const { return town_.quests(); }
// Needs a town that has a game. Methods that may run before that test town_.game() first.
Game& QuestManager::game_() const { return *town_.game(); }

// Null for a location the game has no town for; callers must test it.
QuestPlace* QuestManager::place_of_(const std::string& location) const {
  std::shared_ptr<SimpleTown> town = game_().get_town(location);
  return town ? &GameServices::get().quest_place(*town) : nullptr;
}

void QuestManager::on_quest_enabled(Quest& quest) {
  active_quests_.push_back(quest.name());
  changed_ = true;
}

void QuestManager::on_quest_disabled(Quest& quest) {
  for (auto it = active_quests_.begin(); it != active_quests_.end(); ++it) {
    if (*it != quest.name()) continue;
    active_quests_.erase(it);
    changed_ = true;
    // Leaves at once because erase has made the iterator invalid; only one entry of that name
    // goes, and changed_ is set only if there was one.
    return;
  }
}

void QuestManager::on_sub_quest_enabled(SubQuest& sub_quest) {
  holder_sub_quests_[sub_quest.holder()].insert(&sub_quest);
  active_holders_.insert(sub_quest.holder());
  sub_quest.set_enabled(true);
  changed_ = true;
  if (town_.game()) game_().get_quest_info().set_changed(true);
}

void QuestManager::on_sub_quest_disabled(SubQuest& sub_quest) {
  auto entry = holder_sub_quests_.find(sub_quest.holder());
  if (entry != holder_sub_quests_.end()) {
    entry->second.erase(&sub_quest);
    // A holder stays active as long as one sub-quest is left. Dropping the empty set lets the
    // lookups treat a missing entry as "nothing on offer".
    if (entry->second.empty()) {
      holder_sub_quests_.erase(entry);
      active_holders_.erase(sub_quest.holder());
    }
  }
  // A withdrawn sub-quest is never offered on, whether or not its holder has others.
  sub_quest.set_enabled(false);
  if (town_.game()) game_().get_quest_info().set_changed(true);
}

void QuestManager::update_quests() { book().update(*this); }

void QuestManager::offer_again() {
  // Cleared first, so that the update at the end runs with no group chosen.
  book().set_current_group("");
  // A copy, because the loop erases from active_holders_.
  const std::vector<std::string> holders(active_holders_.begin(), active_holders_.end());
  for (const std::string& holder : holders) {
    for (SubQuest* sub_quest : holder_sub_quests_[holder]) sub_quest->set_enabled(true);
    active_holders_.erase(holder);
  }
  update_quests();
}

void QuestManager::check_quest_items(const std::string& event_name) {
  // Copies of the names: an action may change the book's quests or their actions.
  std::vector<std::string> quest_names;
  for (const auto& quest : book().quests()) quest_names.push_back(quest.first);
  for (const std::string& quest_name : quest_names) {
    // Looked up afresh each time: an action of an earlier quest may have removed this one.
    std::shared_ptr<Quest> quest = book().find_quest(quest_name);
    if (!quest) continue;
    // Brought up to date before is_active is asked, so that the answer fits the current group.
    quest->update(*this, book().current_group());
    if (!quest->is_active()) continue;
    // Holding shared pointers keeps each action alive even if one that runs earlier takes it out
    // of the quest.
    std::vector<std::shared_ptr<lumora::quests::QuestAction>> actions;
    for (const auto& action : quest->actions()) actions.push_back(action.second);
    for (const auto& action : actions) {
      // Tested right before each run, so an action can switch a later one of the same quest on or
      // off.
      if (action->type() == event_name && action->is_enabled() && action->is_active(*this)) action->execute(*this);
    }
  }
}

void QuestManager::run_automatic_answers() {
  // Answers change the holders and their sets: walk copies, and skip a sub-quest that an
  // earlier answer has withdrawn.
  const std::vector<std::string> holders(active_holders_.begin(), active_holders_.end());
  for (const std::string& holder : holders) {
    auto entry = holder_sub_quests_.find(holder);
    if (entry == holder_sub_quests_.end()) continue;
    const std::vector<SubQuest*> sub_quests(entry->second.begin(), entry->second.end());
    for (SubQuest* sub_quest : sub_quests) {
      auto still = holder_sub_quests_.find(holder);
      // The pointer is looked up in the live set before it is used, since an earlier answer may
      // have withdrawn the sub-quest. Only the pointer value is compared, so the test does not
      // touch the object.
      if (still == holder_sub_quests_.end() || still->second.count(sub_quest) == 0) continue;
      const std::shared_ptr<QuestDialog> dialog = sub_quest->dialog();
      if (!dialog) continue;
      for (int i = 0; i < dialog->size(); ++i) {
        std::shared_ptr<QuestDialogQuestion> question = dialog->question(i);
        if (!question) continue;
        for (int a = 0; a < question->answer_count(); ++a) {
          std::shared_ptr<lumora::quests::QuestDialogAnswer> answer = question->answer(a);
          // Only answers whose text contains "%action" run by themselves; the others are left
          // alone.
          if (!answer || narrow(answer->text()).find("%action") == std::string::npos) continue;
          if (answer->is_active(*this)) answer->execute(*this);
        }
      }
    }
  }
}

// Gives out a copy, which stays steady while answers change the live sets; on false the caller's
// set is untouched.
bool QuestManager::sub_quests_of(const std::string& holder, SubQuestSet& sub_quests) const {
  auto entry = holder_sub_quests_.find(holder);
  if (entry == holder_sub_quests_.end()) return false;
  sub_quests = entry->second;
  return true;
}

bool QuestManager::holder_has_new(const std::string& holder) const {
  auto entry = holder_sub_quests_.find(holder);
  if (entry == holder_sub_quests_.end()) return false;
  for (SubQuest* sub_quest : entry->second) {
    if (sub_quest->is_new()) return true;
  }
  return false;
}

void QuestManager::take_snapshot() {
  snapshot_.clear();
  // Starts a new comparison: from here on has_changed reports only what happens after this
  // snapshot.
  changed_ = false;
  for (const auto& entry : holder_sub_quests_) {
    for (SubQuest* sub_quest : entry.second) {
      SubQuestSnapshot record;
      record.name = sub_quest->name();
      // Answers are noted only when the dialog is one single question; otherwise the record keeps
      // its name and an empty list.
      if (std::shared_ptr<QuestDialogQuestion> question = sole_question(*sub_quest)) {
        for (int a = 0; a < question->answer_count(); ++a) {
          record.answers_active.push_back(question->answer(a)->is_active(*this));
        }
      }
      const std::string quest_name = sub_quest->quest() ? sub_quest->quest()->name() : std::string();
      snapshot_[quest_name][sub_quest->name()] = record;
    }
  }
}

bool QuestManager::has_changed() const {
  if (changed_) return true;
  // is_active takes a manager it may change, and conditions do so: day_delay, for one, can enter a
  // start day in delays_.
  auto& sink = const_cast<QuestManager&>(*this);
  for (const auto& quest_entry : snapshot_) {
    std::shared_ptr<Quest> quest = book().find_quest(quest_entry.first);
    if (!quest) return true;
    for (const auto& record_entry : quest_entry.second) {
      std::shared_ptr<SubQuest> sub_quest = quest->find_sub_quest(record_entry.first);
      if (!sub_quest) return true;
      const SubQuestSnapshot& record = record_entry.second;
      if (record.name != sub_quest->name()) return true;
      std::shared_ptr<QuestDialogQuestion> question = sole_question(*sub_quest);
      if (!question) return true;
      if (question->answer_count() != static_cast<int>(record.answers_active.size())) return true;
      for (int a = 0; a < question->answer_count(); ++a) {
        // Only an answer that has become active counts. Recorded as active and inactive, a change
        // to both active is reported, while a change to both inactive is not.
        if (!record.answers_active[a] && question->answer(a)->is_active(sink)) return true;
      }
    }
  }
  return false;
}

void QuestManager::save(io::OStream& out) const {
  io::write_int32(out, manager_version);
  // A fixed zero that load reads and drops; it must stay for the fields after it to line up.
  io::write_int32(out, 0);
  io::write_string_set(out, active_holders_);
  io::write_int32(out, static_cast<int32_t>(holder_sub_quests_.size()));
  for (const auto& holder : holder_sub_quests_) {
    io::write_string(out, holder.first);
    // Pointers mean nothing in a file, so each sub-quest is written as its quest's name and its
    // own.
    std::map<std::string, std::vector<std::string>> by_quest;
    for (SubQuest* sub_quest : holder.second) {
      by_quest[sub_quest->quest() ? sub_quest->quest()->name() : std::string()].push_back(sub_quest->name());
    }
    io::write_int32(out, static_cast<int32_t>(by_quest.size()));
    for (const auto& quest : by_quest) {
      io::write_string(out, quest.first);
      io::write_string_vector(out, quest.second);
    }
  }
  io::write_int32(out, static_cast<int32_t>(delays_.size()));
  for (const auto& delay : delays_) {
    io::write_string(out, delay.first);
    io::write_int32(out, delay.second);
  }
  io::write_string_list(out, active_quests_);
  io::write_bool(out, changed_);
  io::write_int32(out, static_cast<int32_t>(snapshot_.size()));
  for (const auto& quest : snapshot_) {
    io::write_string(out, quest.first);
    io::write_int32(out, static_cast<int32_t>(quest.second.size()));
    for (const auto& record : quest.second) {
      io::write_string(out, record.first);
      io::write_int32(out, 0);
      io::write_string(out, record.second.name);
      write_bools(out, record.second.answers_active);
    }
  }
  stored_state_.write(out);
}

void QuestManager::load(io::IStream& in) {
  // Everything is emptied first, so nothing of the old state mixes with the new. A load that fails
  // midway keeps what it had read.
  active_holders_.clear();
  holder_sub_quests_.clear();
  delays_.clear();
  active_quests_.clear();
  snapshot_.clear();
  stored_state_ = StoredState();
  changed_ = false;

  int32_t version = 0;
  int32_t ignored = 0;
  io::read_int32(in, version);
  if (!in.good()) return;
  if (version < 0 || version > manager_version) {
    // Marks the stream as failed so that the caller can tell, and stops before any field is read
    // in a layout this code does not know.
    in.set_state(io::failbit);  // written by a newer game
    return;
  }
  io::read_int32(in, ignored);
  io::read_string_set(in, active_holders_);
  int32_t holders = io::read_element_count(in, false, 8);
  for (int32_t h = 0; h < holders && in.good(); ++h) {
    std::string holder;
    in.read_string(holder);
    int32_t quests = io::read_element_count(in, false, 8);
    for (int32_t q = 0; q < quests && in.good(); ++q) {
      std::string quest_name;
      std::vector<std::string> names;
      in.read_string(quest_name);
      io::read_string_vector(in, names);
      if (!in.good()) break;
      std::shared_ptr<Quest> quest = book().find_quest(quest_name);
      // A quest the book no longer has is dropped. Its names have already been read, so the stream
      // still stands at the next quest.
      if (!quest) continue;
      for (const std::string& name : names) {
        if (std::shared_ptr<SubQuest> sub_quest = quest->find_sub_quest(name)) {
          holder_sub_quests_[holder].insert(sub_quest.get());
        }
      }
    }
  }
  if (!in.good()) return;
  int32_t delays = io::read_element_count(in, false, 8);
  for (int32_t i = 0; i < delays && in.good(); ++i) {
    std::string id;
    int32_t day = 0;
    in.read_string(id);
    io::read_int32(in, day);
    if (in.good()) delays_[id] = day;
  }
  if (!in.good()) return;
  io::read_string_list(in, active_quests_);
  io::read_bool(in, changed_);
  int32_t quests = io::read_element_count(in, false, 8);
  for (int32_t q = 0; q < quests && in.good(); ++q) {
    std::string quest_name;
    in.read_string(quest_name);
    int32_t records = io::read_element_count(in, false, 16);
    for (int32_t r = 0; r < records && in.good(); ++r) {
      std::string key;
      SubQuestSnapshot record;
      in.read_string(key);
      io::read_int32(in, ignored);
      in.read_string(record.name);
      // The break leaves only this loop; the failed stream then ends the outer one and the check
      // below returns.
      if (!read_bools(in, record.answers_active)) break;
      snapshot_[quest_name][key] = record;
    }
  }
  if (!in.good()) return;
  // Version 0 data ends before the stored state, which stays empty as set above.
  if (version > 0) stored_state_.read(in);
}

}  // namespace green_vale
}  // namespace zorel
