// Arbitrary bytes as the journal of a group of saved files, after a whole object stream header
// so that every input reaches the journal's own reader: it must fail cleanly, and a journal it
// reads whole gives every record a check or none (one version for the whole journal).
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "fuzz/FuzzQuiet.h"
#include "game/state/SaveFileGroup.h"
#include "game/state/SaveFiles.h"

namespace gv = zorel::green_vale;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzzing::QuietMakerOnce();
  static const std::string header = gv::object_file_bytes([](zorel::io::OStream&) {});
  const std::string bytes = header + std::string(reinterpret_cast<const char*>(data), size);
  std::vector<gv::JournalRecord> records;
  const gv::ReadOutcome outcome =
      gv::read_object_bytes(bytes, [&records](zorel::io::IStream& in) { gv::read_journal(in, records); });
  if (outcome == gv::ReadOutcome::read)
    for (const gv::JournalRecord& record : records)
      if (record.checked != records.front().checked) __builtin_trap();
  gv::take_save_notices();
  return 0;
}
