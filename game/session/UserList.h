#pragma once
// The list of the installation's profiles ("users.id" in the profiles folder) and the last
// logged-in user's name ("last_logged_user.dat"); it creates, loads, saves and deletes
// profiles. A profile folder is named by a decimal number: a name from the file that is not
// one is never used as a path, so a damaged list can reach nothing outside its own folders.
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "game/session/User.h"
#include "game/state/SaveFileGroup.h"

namespace zorel {
namespace green_vale {

struct UserListEntry {
  std::string name;    // as the player typed it
  std::string folder;  // the profile folder's name: a decimal number
};

class UserList {
 public:
  // Reads "users.id"; a damaged one is set aside and the list made again from the profile
  // folders that hold a readable "user.dat".
  UserList();

  // The user names, ascending.
  const std::set<std::string>& get_users() const { return names_; }
  const std::vector<UserListEntry>& entries() const { return entries_; }
  int32_t next_folder() const { return next_folder_; }

  // A new profile in the next free numbered folder; "users.id" is rewritten.
  std::shared_ptr<User> create_user(const std::string& name);
  // The profile of exactly that name, or null. A missing or damaged "user.dat" gives a fresh
  // profile in the same folder (a damaged file is set aside first); the saved games stay.
  // A profile from a newer version of the game gives null and the file stays as it is.
  std::shared_ptr<User> load_user(const std::string& name);
  // Writes its "user.dat"; false when it could not be written.
  bool save_user(const User& user);
  // Its "user.dat" as a file of a group (the path is empty for a folder name that is no
  // number).
  static GroupFile user_file(const User& user);
  // Removes the first entry of that name and deletes its profile folder; "users.id" is
  // rewritten.
  void delete_user(const std::string& name);

  std::string get_last_user();
  void set_last_user(const std::string& name);

  void load_users();
  bool save_users() const;
  void load_last_user();
  bool save_last_user() const;

  // The profiles folder + "/" + folder + "/user.dat" (copied from the older folder first when
  // only that one has it).
  static std::string user_file_path(const std::string& folder);
  // The profile folder's path; empty for a folder name that is no decimal number.
  static std::string user_folder_path(const std::string& folder);
  // The body of "users.id": the next folder number and the entries read whole.
  static void read_list(io::IStream& in, int32_t& next_folder, std::vector<UserListEntry>& entries);
  // A decimal number of at most nine digits.
  static bool is_valid_folder(const std::string& folder);

 private:
  std::shared_ptr<User> fresh_user_(const std::string& name, const std::string& folder);
  void add_entry_(UserListEntry entry);
  // After a damaged or missing "users.id": lists the profile folders it no longer names, and
  // says so.
  void add_unlisted_profiles_(const char* what_happened);

  std::vector<UserListEntry> entries_;
  std::set<std::string> names_;
  int32_t next_folder_ = 0;
  std::string last_user_;
};

}  // namespace green_vale
}  // namespace zorel
