#include "game/session/UserList.h"
#include "game/session/SavedGames.h"

#include <algorithm>
#include <filesystem>

#include "core/FileSystem.h"
#include "core/Log.h"
#include "game/app/DataPaths.h"
#include "game/state/SaveFiles.h"
#include "game/state/SavedContainers.h"
#include "platform/CoreFiles.h"

namespace zorel {
namespace green_vale {

namespace {

constexpr std::size_t max_folder_digits = 9;

// A file in the profiles folder that failed to read: set aside and reported.
void handle_bad_read(ReadOutcome outcome, const std::string& path) {
  if (outcome == ReadOutcome::damaged) set_damaged_file_aside(path);
}

}  // namespace

UserList::UserList() { load_users(); }

bool UserList::is_valid_folder(const std::string& folder) {
  return !folder.empty() && folder.size() <= max_folder_digits &&
         std::all_of(folder.begin(), folder.end(), [](char c) { return c >= '0' && c <= '9'; });
}

std::string UserList::user_folder_path(const std::string& folder) {
  return is_valid_folder(folder) ? profiles_folder() + "/" + folder : std::string();
}

std::string UserList::user_file_path(const std::string& folder) {
  const std::string folder_path = user_folder_path(folder);
  if (folder_path.empty()) return std::string();
  const std::string path = folder_path + "/user.dat";
  const std::string legacy = legacy_profiles_folder() + "/" + folder + "/user.dat";
  if (!file_exists(path.c_str()) && file_exists(legacy.c_str())) copy_file(legacy.c_str(), path.c_str(), false);
  return path;
}

void UserList::load_users() {
  entries_.clear();
  names_.clear();
  next_folder_ = 0;
  const std::string path = users_id_path();
  std::vector<UserListEntry> read;
  int32_t next = 0;
  const ReadOutcome outcome = read_object_file(path, [&](io::IStream& in) { read_list(in, next, read); });
  // A damaged list keeps the entries read whole before the damage.
  handle_bad_read(outcome, path);
  next_folder_ = std::max<int32_t>(next, 0);
  for (UserListEntry& entry : read) {
    if (!is_valid_folder(entry.folder)) {
      log_write(io_error_log(), "Profile '") << entry.name << "' names no profile folder; left out" << std::endl;
      continue;
    }
    add_entry_(std::move(entry));
  }
  // A list that is gone while profile folders are there lost them as surely as a damaged one.
  if (outcome == ReadOutcome::damaged || outcome == ReadOutcome::missing)
    add_unlisted_profiles_(outcome == ReadOutcome::missing ? "missing" : "damaged");
}

void UserList::add_entry_(UserListEntry entry) {
  // A folder number at or above the next one would be given out again.
  next_folder_ = std::max<int32_t>(next_folder_, std::stoi(entry.folder) + 1);
  names_.insert(entry.name);
  entries_.push_back(std::move(entry));
}

void UserList::add_unlisted_profiles_(const char* what_happened) {
  // The profile folders holding a readable "user.dat" that the list no longer names,
  // oldest number first. "user.dat" holds no name: the last logged-in user, when the list
  // lost that name, is the one whose profile was written last; the others are named by
  // their folder, and the player may rename them by making a new gardener.
  struct Found {
    int32_t number;
    std::string folder;
    std::filesystem::file_time_type written;
  };
  std::vector<Found> found;
  std::error_code error;
  for (const auto& item : std::filesystem::directory_iterator(profiles_folder(), error)) {
    const std::string folder = item.path().filename().string();
    if (!is_valid_folder(folder) || !item.is_directory(error)) continue;
    if (std::any_of(entries_.begin(), entries_.end(), [&](const UserListEntry& e) { return e.folder == folder; }))
      continue;
    const std::string path = user_folder_path(folder) + "/user.dat";
    User probe("", folder);
    if (read_object_file(path, [&](io::IStream& in) { probe.load(in); }) != ReadOutcome::read) continue;
    found.push_back(Found{std::stoi(folder), folder, std::filesystem::last_write_time(path, error)});
  }
  if (found.empty()) return;
  std::sort(found.begin(), found.end(), [](const Found& a, const Found& b) { return a.number < b.number; });
  load_last_user();
  const Found* last = nullptr;
  if (!last_user_.empty() && names_.count(last_user_) == 0)
    for (const Found& f : found)
      if (!last || f.written > last->written) last = &f;
  std::string told;
  for (const Found& f : found) {
    std::string name = &f == last ? last_user_ : "Gardener " + f.folder;
    while (names_.count(name) != 0) name += "+";
    told += (told.empty() ? "\"" : ", \"") + name + "\"";
    log_write(io_error_log(), "Profile folder '") << f.folder << "' added to the rebuilt list as '" << name << "'"
                                                  << std::endl;
    add_entry_(UserListEntry{name, f.folder});
  }
  save_users();
  add_save_notice(std::string("The list of gardeners was ") + what_happened +
                  " and has been made again from their profile folders: " + told + ".");
}

void UserList::read_list(io::IStream& in, int32_t& next_folder, std::vector<UserListEntry>& entries) {
  io::read_int32(in, next_folder);
  int32_t count = 0;
  io::read_int32(in, count);
  if (count < 0) in.fail_damaged_("Negative profile count.");
  // Nothing is reserved for the count: a count larger than the file holds reads the entries
  // that are there, and the read that runs out ends the list (the entries before it stay).
  for (int32_t i = 0; i < count && !in.failed(); ++i) {
    UserListEntry entry;
    in.read_string(entry.name);
    in.read_string(entry.folder);
    if (in.failed()) break;
    entries.push_back(std::move(entry));
  }
}

bool UserList::save_users() const {
  return write_object_file(users_id_path(), [this](io::OStream& out) {
    io::write_int32(out, next_folder_);
    io::write_int32(out, static_cast<int32_t>(entries_.size()));
    for (const UserListEntry& entry : entries_) {
      io::write_string(out, entry.name);
      io::write_string(out, entry.folder);
    }
  });
}

std::shared_ptr<User> UserList::create_user(const std::string& name) {
  // Numbers are never reused, and a folder left on the disk (by a list that was lost) is
  // never taken over by a new profile.
  std::string folder;
  do {
    folder = std::to_string(next_folder_++);
  } while (file_exists(user_folder_path(folder).c_str()) && next_folder_ < 999999999);
  auto user = std::make_shared<User>(name, folder);
  add_missing_medals(user->get_medals());
  entries_.push_back(UserListEntry{name, folder});
  names_.insert(name);
  save_users();
  return user;
}

std::shared_ptr<User> UserList::fresh_user_(const std::string& name, const std::string& folder) {
  auto user = std::make_shared<User>(name, folder);
  add_missing_medals(user->get_medals());
  save_user(*user);
  return user;
}

std::shared_ptr<User> UserList::load_user(const std::string& name) {
  auto found = std::find_if(entries_.begin(), entries_.end(), [&](const UserListEntry& e) { return e.name == name; });
  if (found == entries_.end()) return nullptr;
  // A save of the profile with its autosave that the program was stopped in is finished
  // first, so that the profile read matches the autosave.
  finish_file_group(progress_journal_path(user_folder_path(found->folder)));
  const std::string path = user_file_path(found->folder);
  auto user = std::make_shared<User>(name, found->folder);
  const ReadOutcome outcome = read_object_file(path, [&](io::IStream& in) { user->load(in); });
  switch (outcome) {
    case ReadOutcome::read:
      return user;
    case ReadOutcome::newer:
      add_save_notice("The profile \"" + name + "\" was saved by a newer version of the game and is left as it is.");
      return nullptr;
    case ReadOutcome::damaged:
      set_damaged_file_aside(path);
      break;
    case ReadOutcome::missing:
      break;
  }
  platform::DebuggerOutput("\nRecreate User: " + name + "\n\n");
  return fresh_user_(name, found->folder);
}

GroupFile UserList::user_file(const User& user) {
  return GroupFile{user_file_path(user.get_folder()), [&user](io::OStream& out) { user.save(out); }};
}

bool UserList::save_user(const User& user) {
  const GroupFile file = user_file(user);
  if (file.path.empty()) return false;
  return write_object_file(file.path, file.body);
}

void UserList::delete_user(const std::string& name) {
  auto found = std::find_if(entries_.begin(), entries_.end(), [&](const UserListEntry& e) { return e.name == name; });
  if (found != entries_.end()) {
    const std::string folder = user_folder_path(found->folder);
    if (!folder.empty()) {
      // A link in the folder's place is removed, never followed.
      std::error_code error;
      if (std::filesystem::is_symlink(std::filesystem::symlink_status(folder, error)))
        delete_file(folder.c_str());
      else if (file_exists(folder.c_str()))
        delete_tree(folder.c_str());
    }
    if (&*found != &entries_.back()) *found = std::move(entries_.back());
    entries_.pop_back();
    names_.erase(name);
  }
  save_users();
}

void UserList::load_last_user() {
  last_user_.clear();
  const std::string path = last_logged_user_path();
  std::string name;
  const ReadOutcome outcome = read_object_file(path, [&](io::IStream& in) { in.read_string(name); });
  if (outcome == ReadOutcome::read) last_user_ = name;
  handle_bad_read(outcome, path);
}

bool UserList::save_last_user() const {
  return write_object_file(last_logged_user_path(), [this](io::OStream& out) { io::write_string(out, last_user_); });
}

std::string UserList::get_last_user() {
  load_last_user();
  return last_user_;
}

void UserList::set_last_user(const std::string& name) {
  // Read first, although the name is replaced: a damaged file (a login that never asked for
  // the last name, as with one gardener) is set aside and said, never overwritten unread.
  load_last_user();
  last_user_ = name;
  save_last_user();
}

}  // namespace green_vale
}  // namespace zorel
