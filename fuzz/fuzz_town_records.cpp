// Arbitrary bytes as the saved records of the towns and quests: a town (its traders, quest
// book state and quest manager with its stored game state), the quest journal, a trader, a
// stored game state. Nothing may crash, hang or leak; what loads must save again.
#include <cstddef>
#include <cstdint>
#include <sstream>
#include <string>

#include "core/io/IStream.h"
#include "core/io/OStream.h"
#include "fuzz/FuzzQuiet.h"
#include "game/session/QuestInfoStore.h"
#include "game/quests/StoredState.h"
#include "game/towns/Town.h"
#include "game/towns/Trader.h"

using namespace zorel;
using namespace zorel::green_vale;

namespace {

template <typename Record>
void read_and_write(Record& record, const std::string& bytes) {
  std::stringbuf in_buffer(bytes);
  io::IStream in(&in_buffer);
  record.load(in);
  if (!in.good()) return;
  std::stringbuf out_buffer;
  io::OStream out(&out_buffer);
  record.save(out);
}

struct TraderRecord {
  Trader trader;
  void load(io::IStream& in) { trader.read(in); }
  void save(io::OStream& out) const { trader.write(out); }
};

struct StateRecord {
  StoredState state;
  void load(io::IStream& in) { state.read(in); }
  void save(io::OStream& out) const { state.write(out); }
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzzing::QuietMakerOnce();
  if (size < 1) return 0;
  const std::string bytes(reinterpret_cast<const char*>(data) + 1, size - 1);
  switch (data[0] % 4) {
    case 0: {
      SimpleTown town(nullptr);  // a town of no game: the reader needs none
      read_and_write(town, bytes);
      break;
    }
    case 1: {
      QuestInfoStore store;
      read_and_write(store, bytes);
      break;
    }
    case 2: {
      TraderRecord trader;
      read_and_write(trader, bytes);
      break;
    }
    default: {
      StateRecord state;
      read_and_write(state, bytes);
      break;
    }
  }
  return 0;
}
