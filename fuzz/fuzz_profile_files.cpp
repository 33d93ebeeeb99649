// Arbitrary bytes as each of the profile files: the user list, a user's profile, the slot
// index and a score table. The first byte picks the file; every reader must fail cleanly.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "fuzz/FuzzQuiet.h"
#include "game/session/HighScores.h"
#include "game/state/SaveFiles.h"
#include "game/state/SavedClasses.h"
#include "game/session/SavedSlots.h"
#include "game/session/User.h"
#include "game/session/UserList.h"

namespace gv = zorel::green_vale;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzzing::QuietMakerOnce();
  static const bool registered = (gv::register_saved_classes(), true);
  (void)registered;
  if (size == 0) return 0;
  const std::string bytes(reinterpret_cast<const char*>(data) + 1, size - 1);
  switch (data[0] % 4) {
    case 0: {
      int32_t next = 0;
      std::vector<gv::UserListEntry> entries;
      gv::read_object_bytes(bytes, [&](zorel::io::IStream& in) { gv::UserList::read_list(in, next, entries); });
      break;
    }
    case 1: {
      gv::User user("fuzz", "0");
      if (gv::read_object_bytes(bytes, [&](zorel::io::IStream& in) { user.load(in); }) == gv::ReadOutcome::read) {
        // A profile read whole holds a medal of every kind.
        if (user.get_medals().empty()) __builtin_trap();
      }
      break;
    }
    case 2: {
      gv::SavedSlots slots;
      gv::read_object_bytes(bytes, [&](zorel::io::IStream& in) { slots.read(in); });
      break;
    }
    default: {
      gv::ScoreTable table;
      gv::read_object_bytes(bytes, [&](zorel::io::IStream& in) { table.read(in); });
      for (int i = 0; i < table.size(); ++i) (void)table.entry(i);
      break;
    }
  }
  gv::take_save_notices();
  return 0;
}
