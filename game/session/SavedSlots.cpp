/*
 * Turns the slot index into a flat run of 32-bit numbers and back: a 0 and the record count, then
 * the records, each led by a 0 of its own. Reading must follow the order of writing exactly.
 */
#include "game/session/SavedSlots.h"

#include <algorithm>

#include "game/state/SavedContainers.h"
#include "platform/FileTime.h"

namespace zorel {
namespace green_vale {

namespace {
// Five numbers of 4 bytes, the leading 0 included: 5 * 4 = 20. It must change along with
// SlotInfo::write.
constexpr int64_t record_bytes = 20;
}

void SlotInfo::write(io::OStream& out) const {
  io::write_int32(out, 0);
  io::write_int32(out, difficulty);
  io::write_int32(out, day);
  io::write_int32(out, time_low);
  io::write_int32(out, time_high);
}

void SlotInfo::read(io::IStream& in) {
  int32_t version = 0;
  io::read_int32(in, version);
  io::read_int32(in, difficulty);
  io::read_int32(in, day);
  io::read_int32(in, time_low);
  io::read_int32(in, time_high);
}

bool SavedSlots::any_used() const {
  return std::any_of(records.begin(), records.end(), [](const SlotInfo& r) { return !r.is_empty(); });
}

void SavedSlots::write(io::OStream& out) const {
  io::write_int32(out, 0);
  io::write_int32(out, static_cast<int32_t>(records.size()));
  for (const SlotInfo& record : records) record.write(out);
}

void SavedSlots::read(io::IStream& in) {
  int32_t version = 0;
  io::read_int32(in, version);
  records.clear();
  const int32_t count = io::read_container_count(in, record_bytes);
  for (int32_t i = 0; i < count; ++i) {
    SlotInfo record;
    record.read(in);
    records.push_back(record);  // reached only when the whole record was read
  }
}

bool file_write_time(const std::string& path, uint32_t& low, uint32_t& high) {
  uint64_t time = 0;
  if (!platform::FileWriteTime(path, time)) return false;
  // The cast keeps the lower 32 bits: 0x0000000500000007 gives low 7 and high 5.
  low = static_cast<uint32_t>(time);
  high = static_cast<uint32_t>(time >> 32);
  return true;
}

}  // namespace green_vale
}  // namespace zorel
