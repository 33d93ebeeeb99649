// Ogg Vorbis sounds decoded whole.
#include <cstddef>
#include <cstdint>

#include "engine/audio/SoundFileFormats.h"

// Each run decodes into a fresh local sound, so no samples carry over between inputs.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  Nimb::MemoryByteReader in(data, size);
  Nimb::PcmSound sound;
  Nimb::ReadOggSound(in, sound);
  return 0;
}
