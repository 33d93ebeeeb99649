#pragma once
// Whole sounds decoded into memory: WAV (8- or 16-bit integer PCM) and Ogg Vorbis.
#include <cstddef>
#include <cstdint>
#include <vector>

namespace gvaudio {

struct PcmClip {
  int channels = 0;   // 1 or 2
  int bits = 0;       // 8 (unsigned samples) or 16 (signed little-endian samples)
  uint32_t rate = 0;  // frames per second
  std::vector<uint8_t> data;

  int FrameBytes() const { return channels * bits / 8; }
  uint64_t Frames() const { return FrameBytes() > 0 ? data.size() / static_cast<size_t>(FrameBytes()) : 0; }
  // One sample on the 16-bit scale; a mono clip answers the same for both channels.
  float Sample(uint64_t frame, int channel) const;
};

// A RIFF WAVE file with an "fmt " chunk of integer PCM and a "data" chunk.
bool DecodeWav(const uint8_t* bytes, size_t size, PcmClip& out);
// A whole Ogg Vorbis stream of one or two channels, as 16-bit samples.
bool DecodeOgg(const uint8_t* bytes, size_t size, PcmClip& out);
// Either of the above, chosen by the file's signature.
bool DecodeSoundFile(const uint8_t* bytes, size_t size, PcmClip& out);

}  // namespace gvaudio
