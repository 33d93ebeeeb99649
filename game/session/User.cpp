/*
 * Writes and reads the profile record, where each later version only appends a block, so the
 * leading number tells load which blocks follow.
 */
#include "game/session/User.h"

#include "game/state/SaveFiles.h"

namespace zorel {
namespace green_vale {

User::User(std::string name, std::string folder) : name_(std::move(name)), folder_(std::move(folder)) {}

void User::save(io::OStream& out) const {
  io::write_int32(out, version);
  io::write_string_set(out, flags_);
  io::write_string_set(out, played_modes_);
  write_medals(out, medals_);
}

void User::load(io::IStream& in) {
  int32_t v = 0;
  io::read_int32(in, v);
  if (v > version) throw NewerVersionError("The profile was written by a newer version of the game.");
  if (v < 0) {
    in.fail_damaged_("Negative profile version.");
    return;
  }
  io::read_string_set(in, flags_);
  // Version 0 ends after the flags, and version 1 after the played modes; reading further would
  // run past the record.
  if (v > 0) io::read_string_set(in, played_modes_);
  if (v > 1) read_medals(in, medals_);
  add_missing_medals(medals_);
}

}  // namespace green_vale
}  // namespace zorel
