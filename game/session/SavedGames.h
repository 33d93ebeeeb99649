#pragma once
// One user's saved games and the running game: per mode the autosave and the numbered
// save slots with their index, all under the profile folder's "saved_games/<mode>/". A save
// replaces its file only once the whole game is written; a saved game that cannot be read is
// set aside, never deleted, and the player is told.
#include <map>
#include <memory>
#include <string>

#include "game/session/SavedSlots.h"
#include "game/state/SaveFileGroup.h"

namespace zorel {
namespace green_vale {

class Game;
class GameRoot;

// The journal of the group that the profile's "user.dat" and the autosave are written in:
// the two always describe the same moment (SaveFileGroup.h).
std::string progress_journal_path(const std::string& profile_folder);

class SavedGames {
 public:
  // Finishes a save of the profile and the autosave that the program was stopped in.
  explicit SavedGames(std::string folder);
  // Deletes the running game without saving it.
  ~SavedGames();
  SavedGames(const SavedGames&) = delete;
  SavedGames& operator=(const SavedGames&) = delete;

  Game* get_game() const;
  bool has_game() const { return game_ != nullptr; }
  const std::string& get_mode() const { return mode_; }
  const std::string& get_folder() const { return folder_; }

  // Replaces the running game by a new game of the mode.
  void new_game(const std::string& mode);
  void close_game();

  std::string autosave_path(const std::string& mode) const;
  std::string slots_path(const std::string& mode) const;
  std::string slot_path(const std::string& mode, int slot) const;

  bool has_autosave(const std::string& mode) const;
  // Writes the running game to its mode's autosave; false without a game or when it could
  // not be written (the previous autosave then stays as it was, and the player is told).
  bool autosave();
  // The autosave of the running game as a file of a group; call only with a game.
  GroupFile autosave_file() const;
  // Replace the running game by the saved one; true when a game runs afterwards. A damaged
  // file is set aside (and a slot's record cleared); a file of a newer version stays as it
  // is; either way no game runs afterwards.
  bool load_autosave(const std::string& mode);
  bool load_slot(const std::string& mode, int slot);
  // Deletes the autosave of the running game's mode and closes the game.
  void delete_autosave();
  // Writes the running game into the slot and updates the index; false (nothing written)
  // without a game or for a slot number outside the index.
  bool save_slot(int slot);

  // The index of the mode "adventure", read on the first call.
  SavedSlots& get_slots();

  static constexpr char index_mode[] = "adventure";

 private:
  bool load_(const std::string& mode, const std::string& path, int slot);
  bool save_index_(const std::string& mode, const SavedSlots& slots) const;

  std::string folder_;
  std::unique_ptr<GameRoot> game_;
  std::string mode_;
  std::map<std::string, std::shared_ptr<SavedSlots>> slot_lists_;
};

}  // namespace green_vale
}  // namespace zorel
