#pragma once
// The index of one game mode's save slots ("slots.dat"): per slot the saved game's
// difficulty, its day and the slot file's last-write time (a Windows file time, 100 ns units
// since 1601, in two words). A slot whose high time word is 0 is empty.
#include <cstdint>
#include <vector>

#include "core/io/IStream.h"
#include "core/io/OStream.h"

namespace zorel {
namespace green_vale {

struct SlotInfo {
  int32_t difficulty = 0;
  int32_t day = 0;
  uint32_t time_low = 0;
  uint32_t time_high = 0;

  bool is_empty() const { return time_high == 0; }
  void write(io::OStream& out) const;
  void read(io::IStream& in);
  bool operator==(const SlotInfo& o) const {
    return difficulty == o.difficulty && day == o.day && time_low == o.time_low && time_high == o.time_high;
  }
};

class SavedSlots {
 public:
  static constexpr int slot_count = 5;

  // Five empty records.
  SavedSlots() : records(slot_count) {}

  bool any_used() const;
  void write(io::OStream& out) const;
  // Empties the records first; the records read whole stay when the rest fails.
  void read(io::IStream& in);

  std::vector<SlotInfo> records;
};

// The last-write time of a file as the two words of a Windows file time; false (words
// untouched) when the file cannot be asked.
bool file_write_time(const std::string& path, uint32_t& low, uint32_t& high);

}  // namespace green_vale
}  // namespace zorel
