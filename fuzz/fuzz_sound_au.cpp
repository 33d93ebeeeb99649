// Sun AU sounds.
#include <cstddef>
#include <cstdint>

#include "engine/audio/SoundFileFormats.h"

// Parses the bytes straight from memory and leaves the outcome unchecked; only crashes or hangs
// count.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  Nimb::MemoryByteReader in(data, size);
  Nimb::PcmSound sound;
  Nimb::ReadAuSound(in, sound);
  return 0;
}
