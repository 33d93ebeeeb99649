// Arbitrary bytes read as a user's medal list, a tutorial record and a skill-event record:
// nothing may crash, hang, leak or allocate more than the input could hold.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <sstream>
#include <string>

#include "core/io/IStream.h"
#include "fuzz/FuzzQuiet.h"
#include "game/progress/Medal.h"
#include "game/progress/SkillEvents.h"
#include "game/progress/TutorialManager.h"

using namespace zorel;
using namespace zorel::io;

namespace {

// A buffer that cannot seek, as a pipe: counts cannot be checked against the bytes left.
struct PipeBuf : std::stringbuf {
  using std::stringbuf::stringbuf;
  pos_type seekoff(off_type, std::ios_base::seekdir, std::ios_base::openmode) override { return pos_type(-1); }
  pos_type seekpos(pos_type, std::ios_base::openmode) override { return pos_type(-1); }
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzzing::QuietMakerOnce();
  if (size < 1) return 0;
  const uint8_t mode = data[0];
  std::string bytes(reinterpret_cast<const char*>(data + 1), size - 1);
  if ((mode & 1) && bytes.size() > 4096) return 0;
  std::unique_ptr<std::stringbuf> buffer(mode & 1 ? new PipeBuf(bytes) : new std::stringbuf(bytes));
  green_vale::MedalList medals;
  green_vale::TutorialManager tutorials;
  green_vale::SkillEvents events;
  try {
    IStream in(buffer.get());
    if (mode & 2) in.set_state_and_mask(0, badbit | failbit | skippedbit);
    in.open_stream();
    // Each record leads in turn, so that each is reached with whatever bytes come first.
    switch ((mode >> 2) % 3) {
      case 0:
        green_vale::read_medals(in, medals);
        tutorials.load(in);
        events.load(in);
        break;
      case 1:
        tutorials.load(in);
        events.load(in);
        green_vale::read_medals(in, medals);
        break;
      default:
        events.load(in);
        green_vale::read_medals(in, medals);
        tutorials.load(in);
        break;
    }
  } catch (const std::exception&) {
  }
  return 0;
}
