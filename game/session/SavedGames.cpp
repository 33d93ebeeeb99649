/*
 * Holds one running game with the name of its mode and moves it between memory and files. The mode
 * set by new_game or by a load picks the folder that autosave, save_slot and delete_autosave work
 * in, so mode_ and game_ are set and cleared together. Both loads share load_, which fills a
 * separate GameRoot and takes it over only after a full read. The slot index is kept in memory
 * once read; save_slot and a failed slot load change it there and write it back.
 */
#include "game/session/SavedGames.h"

#include "core/FileSystem.h"
#include "core/Profiler.h"
#include "game/session/GameRoot.h"
#include "game/state/SaveFiles.h"
#include "platform/FileWrite.h"

namespace zorel {
namespace green_vale {

std::string progress_journal_path(const std::string& profile_folder) {
  return profile_folder + "/progress" + platform::kWriteJournalSuffix;
}

SavedGames::SavedGames(std::string folder) : folder_(std::move(folder)) {
  finish_file_group(progress_journal_path(folder_));
}

SavedGames::~SavedGames() = default;

Game* SavedGames::get_game() const { return game_.get(); }

void SavedGames::new_game(const std::string& mode) {
  mode_ = mode;
  std::unique_ptr<GameRoot> game = std::make_unique<GameRoot>(mode);
  // The old game lives until this move deletes it, so pointers taken from get_game earlier dangle
  // afterwards.
  game_ = std::move(game);
}

void SavedGames::close_game() {
  mode_.clear();
  game_.reset();
}

std::string SavedGames::autosave_path(const std::string& mode) const {
  return folder_ + "/saved_games/" + mode + "/autosave.game";
}

std::string SavedGames::slots_path(const std::string& mode) const {
  return folder_ + "/saved_games/" + mode + "/slots.dat";
}

// Slots count from 0, like the index into SavedSlots::records: slot 2 of "adventure" is
// "saved_games/adventure/slot_2.game" under the profile folder.
std::string SavedGames::slot_path(const std::string& mode, int slot) const {
  return folder_ + "/saved_games/" + mode + "/slot_" + std::to_string(slot) + ".game";
}

bool SavedGames::has_autosave(const std::string& mode) const { return file_exists(autosave_path(mode).c_str()); }

bool SavedGames::autosave() {
  ProfileScope scope("SavedGames::autosave");
  if (!game_) return false;
  const GroupFile file = autosave_file();
  if (write_object_file(file.path, file.body)) return true;
  add_save_notice("The game could not be saved; the previous autosave is kept.");
  return false;
}

GroupFile SavedGames::autosave_file() const {
  const GameRoot& game = *game_;
  // The body refers to the running game and does not copy it, so it must be written before that
  // game is closed or replaced.
  return GroupFile{autosave_path(mode_), [&game](io::OStream& out) { GameRoot::save(out, game); }};
}

void SavedGames::delete_autosave() {
  // The path depends on mode_, which close_game clears, so the file goes first.
  delete_file(autosave_path(mode_).c_str());
  close_game();
}

// The -1 stands for no slot and keeps load_ away from the index.
bool SavedGames::load_autosave(const std::string& mode) { return load_(mode, autosave_path(mode), -1); }

bool SavedGames::load_slot(const std::string& mode, int slot) { return load_(mode, slot_path(mode, slot), slot); }

bool SavedGames::load_(const std::string& mode, const std::string& path, int slot) {
  ProfileScope scope("SavedGames::load");
  mode_ = mode;
  game_.reset();
  auto game = std::make_unique<GameRoot>();
  const ReadOutcome outcome = read_object_file(path, [&game](io::IStream& in) { GameRoot::load(in, *game); });
  if (outcome == ReadOutcome::read) {
    game_ = std::move(game);
    return true;
  }
  game.reset();
  mode_.clear();
  if (outcome == ReadOutcome::newer) {
    add_save_notice("This game was saved by a newer version of the game; it is left as it is.");
  } else if (outcome == ReadOutcome::damaged) {
    set_damaged_file_aside(path);
  }
  // A slot whose file is gone is no longer listed.
  if (slot >= 0 && outcome != ReadOutcome::newer && mode == index_mode) {
    SavedSlots& slots = get_slots();
    // A record that is already empty is left alone, which spares rewriting the index.
    if (slot < static_cast<int>(slots.records.size()) && !slots.records[slot].is_empty()) {
      slots.records[slot] = SlotInfo();
      save_index_(mode, slots);
    }
  }
  return false;
}

bool SavedGames::save_slot(int slot) {
  if (!game_) return false;
  SavedSlots& slots = get_slots();
  if (slot < 0 || slot >= static_cast<int>(slots.records.size())) return false;
  const GameRoot& game = *game_;
  const std::string path = slot_path(mode_, slot);
  if (!write_object_file(path, [&game](io::OStream& out) { GameRoot::save(out, game); })) {
    add_save_notice("The game could not be saved.");
    return false;
  }
  SlotInfo& record = slots.records[slot];
  record.difficulty = static_cast<int32_t>(game.get_difficulty());
  record.day = game.get_day();
  // Asked only after the write, because the time belongs to the finished file; its high word is
  // what marks the slot as used.
  file_write_time(path, record.time_low, record.time_high);
  return save_index_(mode_, slots);
}

bool SavedGames::save_index_(const std::string& mode, const SavedSlots& slots) const {
  return write_object_file(slots_path(mode), [&slots](io::OStream& out) { slots.write(out); });
}

SavedSlots& SavedGames::get_slots() {
  std::shared_ptr<SavedSlots>& slots = slot_lists_[index_mode];
  if (slots) return *slots;
  slots = std::make_shared<SavedSlots>();
  const std::string path = slots_path(index_mode);
  // When nothing is read, the five empty records of the constructor stay; a damaged file may leave
  // fewer, say 3, and two empty ones are then added to reach 5.
  const ReadOutcome outcome = read_object_file(path, [&slots](io::IStream& in) { slots->read(in); });
  if (outcome == ReadOutcome::damaged) set_damaged_file_aside(path);
  // A short index still offers every slot.
  if (slots->records.size() < SavedSlots::slot_count) slots->records.resize(SavedSlots::slot_count);
  return *slots;
}

}  // namespace green_vale
}  // namespace zorel
