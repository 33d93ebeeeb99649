#pragma once
// Reading sounds into PCM: RIFF WAVE files (plain ones and the decoded-sound cache files),
// Ogg Vorbis and Sun AU; and writing the cache files.
#include <cstdint>
#include <cstdio>
#include <functional>
#include <string>
#include <vector>

#include "engine/audio/SoundByteReader.h"

namespace Nimb {

struct PcmSound {
  uint16_t channels = 1;
  uint32_t samplesPerSec = 22050;
  uint16_t bitsPerSample = 16;
  std::vector<uint8_t> data;
};

// The last-write time recorded for a source file (a FILETIME value; 0 when unknown).
using SourceTimeFunction = std::function<uint64_t(const std::string& path)>;

// The value every cache file's sample bytes are combined with. The reader takes the value
// from the file, so changing it only makes older cache files decode with their own.
constexpr uint8_t kCacheScrambleByte = 0x5A;

// A RIFF WAVE file of integer PCM. A "dep " chunk names the file the sound was decoded
// from and its time then; when sourceTime answers another time now, the file is stale and
// the read fails. An "xor " chunk gives the byte the samples were combined with.
bool ReadWavSound(SoundByteReader& in, const SourceTimeFunction& sourceTime, PcmSound& out);

// An Ogg Vorbis stream, decoded whole into 16-bit samples.
bool ReadOggSound(SoundByteReader& in, PcmSound& out);

// A Sun AU file, mu-law (expanded to 16 bits) or 8-bit linear.
bool ReadAuSound(SoundByteReader& in, PcmSound& out);

// One mu-law byte as a 16-bit sample.
int16_t MuLawToLinear(uint8_t value);

// Appends a PCM "fmt " chunk (tag, size and the sixteen bytes of the format), as both the
// sound cache and the music cache write it.
void AppendWavFormat(std::vector<uint8_t>& out, uint16_t channels, uint32_t samplesPerSec, uint16_t bitsPerSample);

// Writes a cache file for samples decoded from sourcePath: RIFF, "fmt ", "dep " (the
// source path and its time), "xor " and the scrambled "data", with no pad bytes.
bool WriteCacheFile(std::FILE* file, uint16_t channels, uint32_t samplesPerSec, uint16_t bitsPerSample,
                    const uint8_t* samples, uint32_t size, const std::string& sourcePath, uint64_t sourceTime);

}  // namespace Nimb
