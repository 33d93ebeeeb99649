#pragma once
// The input of a target that reads saved records: its first byte, the mode, chooses what is
// read and how; the rest is the record. Each target picks which bit of the mode lets the
// stream keep its faults in its state instead of throwing, as optional records are read.
#include <cstddef>
#include <cstdint>
#include <exception>
#include <functional>
#include <sstream>
#include <string>

#include "core/io/IStream.h"
#include "core/io/OStream.h"

namespace fuzzing {

// The bytes after the mode (the caller has checked there is a mode).
inline std::string RecordBytes(const uint8_t* data, size_t size) {
  return std::string(reinterpret_cast<const char*>(data + 1), size - 1);
}

inline void KeepFaultsInState(zorel::io::IStream& in, bool keep) {
  if (keep) in.set_state_and_mask(0, zorel::io::badbit | zorel::io::failbit | zorel::io::skippedbit);
}

// Reads the record after the mode with the target's reader: the stream keeps its faults in its
// state when keep_faults is set and is opened first when open is set; a read that throws ends
// there, as a failed load does, and the target goes on with what was read.
inline void ReadRecord(const uint8_t* data, size_t size, bool keep_faults, bool open,
                       const std::function<void(zorel::io::IStream&)>& read) {
  std::stringbuf buffer(RecordBytes(data, size));
  try {
    zorel::io::IStream in(&buffer);
    KeepFaultsInState(in, keep_faults);
    if (open) in.open_stream();
    read(in);
  } catch (const std::exception&) {
  }
}

// What was read, written again into a stream that is thrown away.
inline void WriteAgain(const std::function<void(zorel::io::OStream&)>& write) {
  std::stringbuf buffer;
  zorel::io::OStream out(&buffer);
  out.open_stream();
  write(out);
}

}  // namespace fuzzing
