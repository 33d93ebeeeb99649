// RIFF WAVE sounds and decoded-sound cache files ("dep " and "xor " chunks).
#include <cstddef>
#include <cstdint>

#include "engine/audio/SoundFileFormats.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  Nimb::MemoryByteReader in(data, size);
  Nimb::PcmSound sound;
  // A source time that depends on the recorded path, so that both outcomes are reached.
  Nimb::ReadWavSound(in, [](const std::string& path) { return path.size() % 2 ? 0 : uint64_t(1); }, sound);
  return 0;
}
