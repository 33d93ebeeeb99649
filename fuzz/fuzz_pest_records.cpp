// Arbitrary bytes read as a saved pest (with its movement record) and as a farm's arrival
// schedule: nothing may crash, hang, leak or reserve more than the input could hold, and
// whatever loads must stand up to use (frames, hits, the next waves) and write again.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <sstream>
#include <string>

#include "core/io/IStream.h"
#include "core/io/OStream.h"
#include "fuzz/FuzzRecordInput.h"
#include "fuzz/FuzzConfiguration.h"
#include "fuzz/FuzzQuiet.h"
#include "game/pests/Bug.h"
#include "game/pests/BugArriver.h"

using namespace zorel;
using namespace zorel::green_vale;

namespace {

template <typename T>
std::string written(const T& object) {
  std::stringbuf buffer;
  io::OStream out(&buffer);
  object.write(out);
  return buffer.str();
}

void use_bug(Bug& bug) {
  for (int i = 0; i < 3; ++i) bug.update(0.032f);
  bug.move_target();
  bug.hit(1.0f, 1.5f);
  bug.draw_order();
  bug.update(0.032f);
  bug.is_dead();
  const std::string bytes = written(bug);
  Bug again(nullptr);
  std::stringbuf buffer(bytes);
  io::IStream in(&buffer);
  again.read(in);
}

void use_arriver(BugArriver& arriver) {
  arriver.bug_kinds_of_key();
  for (int i = 0; i < 3; ++i) {
    arriver.on_update(0.5f);
    arriver.next_wave();
  }
  arriver.previous_wave();
  arriver.zero_front_delay();
  arriver.on_update(0.032f);
  written(arriver);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzzing::QuietMakerOnce();
  fuzzing::EmptyConfigurationOnce();
  if (size < 1) return 0;
  const uint8_t mode = data[0];
  Bug bug(nullptr);
  BugArriver arriver;
  fuzzing::ReadRecord(data, size, mode & 1, false, [&](io::IStream& in) {
    if (mode & 2) {
      arriver.read(in);
      bug.read(in);
    } else {
      bug.read(in);
      arriver.read(in);
    }
  });
  use_bug(bug);
  use_arriver(arriver);
  for (const std::string& entry : {std::string("snail@2*1.5$3!"), std::string("hardcore-ant#2")}) {
    parse_bug_entry(entry, true);
    bug_kind_of_entry(entry);
  }
  return 0;
}
