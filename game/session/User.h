#pragma once
// One player's profile: the name, the profile folder's name, the once-only flags, the game
// modes played and the medals. Its record is the file "user.dat" in the profile folder.
#include <set>
#include <string>

#include "core/io/IStream.h"
#include "core/io/OStream.h"
#include "game/progress/Medal.h"

namespace zorel {
namespace green_vale {

class User {
 public:
  // Empty sets and an empty medal list.
  User(std::string name, std::string folder);

  const std::string& get_name() const { return name_; }
  std::string get_folder() const { return folder_; }
  MedalList& get_medals() { return medals_; }
  const MedalList& get_medals() const { return medals_; }

  void add_played_mode(const std::string& mode) { played_modes_.insert(mode); }
  const std::set<std::string>& played_modes() const { return played_modes_; }
  bool has_not_played_mode(const std::string& mode) const { return played_modes_.count(mode) == 0; }

  bool has_flag(const std::string& flag) const { return flags_.count(flag) != 0; }
  void set_flag(const std::string& flag) { flags_.insert(flag); }
  void reset_flag(const std::string& flag) { flags_.erase(flag); }
  const std::set<std::string>& flags() const { return flags_; }
  // Every once-only tutorial and hint is shown again.
  void clear_flags() { flags_.clear(); }

  // Version 2: the flags, the played modes and the medals.
  void save(io::OStream& out) const;
  // Any version up to 2; afterwards the list holds a medal of every kind. A newer version
  // fails the stream before anything is changed.
  void load(io::IStream& in);

  static constexpr int32_t version = 2;

 private:
  std::string name_;
  std::string folder_;
  std::set<std::string> flags_;
  std::set<std::string> played_modes_;
  MedalList medals_;
};

}  // namespace green_vale
}  // namespace zorel
