// Arbitrary bytes read as a game save's map of shared references, a name-to-number map and a
// character skill record: nothing may crash, hang, leak or allocate more than the input could
// hold.
#include <cstddef>
#include <cstdint>
#include <map>
#include <memory>
#include <sstream>
#include <string>

#include "core/io/IStream.h"
#include "core/lumora/xml/Document.h"
#include "fuzz/FuzzPipe.h"
#include "fuzz/FuzzQuiet.h"
#include "game/progress/CharacterSkills.h"
#include "game/state/GameHolder.h"
#include "game/state/SavedContainers.h"

using namespace zorel;
using namespace zorel::io;

namespace {

using fuzzing::PipeBuf;

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzzing::QuietMakerOnce();
  if (size < 1) return 0;
  uint8_t mode = data[0];
  std::string bytes(reinterpret_cast<const char*>(data + 1), size - 1);
  // A pipe cannot bound a count by the bytes left, so keep its inputs small.
  if ((mode & 1) && bytes.size() > 4096) return 0;
  std::unique_ptr<std::stringbuf> buffer(mode & 1 ? new PipeBuf(bytes) : new std::stringbuf(bytes));
  static const lumora::xml::Document no_skills;
  green_vale::CharacterSkills skills(no_skills);
  std::map<int32_t, std::shared_ptr<green_vale::GameHolder>> holders;
  std::map<std::string, int32_t> numbers;
  try {
    IStream in(buffer.get());
    if (mode & 2) in.set_state_and_mask(0, badbit | failbit | skippedbit);
    in.open_stream();
    // Either record may come first, so that each is reached with whatever bytes lead.
    if (mode & 4) skills.load(in);
    read_ref_map(in, holders);
    read_string_int_map(in, numbers);
    if (!(mode & 4)) skills.load(in);
  } catch (const std::exception&) {
  }
  return 0;
}
