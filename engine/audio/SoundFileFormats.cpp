/*
 * Turns WAV, Ogg Vorbis and AU bytes into PCM in memory, and writes the WAV cache files that
 * ReadWavSound reads back. Each reader fills a local PcmSound and moves it to out only on success,
 * so a refused file leaves the caller's sound as it was. A cache file also carries its source's
 * path and time, which show whether it is stale, and the byte its samples are scrambled with.
 */
#include "engine/audio/SoundFileFormats.h"

#include <tremor/ivorbisfile.h>

#include <algorithm>
#include <cstring>

#include "engine/base/LittleEndian.h"

namespace Nimb {

namespace {

bool SameId(const char (&id)[4], const char* name) { return std::memcmp(id, name, 4) == 0; }

}  // namespace

// Walks the chunks in file order and returns at the first "data" chunk, so "fmt ", "dep " and "xor
// " chunks count only when they come before it. Unknown chunks are skipped, and a file without
// samples gives false.
bool ReadWavSound(SoundByteReader& in, const SourceTimeFunction& sourceTime, PcmSound& out) {
  char id[4];
  uint32_t riffSize = 0;
  if (in.Read(id, 4) != 4 || !SameId(id, "RIFF")) return false;
  // Read only to step over it; the walk relies on the chunk sizes and the end of the bytes
  // instead.
  in.ReadU32(riffSize);
  if (in.Read(id, 4) != 4 || !SameId(id, "WAVE")) return false;

  PcmSound sound;  // a "data" chunk before any "fmt " chunk is read with these defaults
  uint8_t scramble = 0;
  while (!in.AtEnd()) {
    uint32_t size = 0;
    if (in.Read(id, 4) != 4 || !in.ReadU32(size)) break;
    const int64_t chunkStart = in.Tell();
    if (SameId(id, "fmt ")) {
      uint16_t formatTag = 0, blockAlign = 0;
      uint32_t avgBytesPerSec = 0;
      in.ReadU16(formatTag);
      in.ReadU16(sound.channels);
      in.ReadU32(sound.samplesPerSec);
      in.ReadU32(avgBytesPerSec);
      in.ReadU16(blockAlign);
      in.ReadU16(sound.bitsPerSample);
      if (formatTag != 1) return false;
    } else if (SameId(id, "dep ")) {
      uint16_t length = 0;
      in.ReadU16(length);
      length = std::min<uint16_t>(length, 255);
      std::string path(length, '\0');
      path.resize(in.Read(&path[0], length));
      uint32_t low = 0, high = 0;
      in.ReadU32(low);
      in.ReadU32(high);
      uint64_t recorded = (static_cast<uint64_t>(high) << 32) | low;
      // A recorded time that differs from sourceTime's answer for the path marks a stale cache and
      // refuses it. Without a sourceTime function only a recorded 0 passes. A WAV with no "dep "
      // chunk never meets this test.
      if (recorded != (sourceTime ? sourceTime(path) : 0)) return false;
    } else if (SameId(id, "xor ")) {
      in.ReadU8(scramble);
    } else if (SameId(id, "data")) {
      // The size comes from the file: never allocate more than the file still holds.
      if (static_cast<int64_t>(size) > in.BytesLeft()) return false;
      sound.data.resize(size);
      if (in.Read(sound.data.data(), size) != size) return false;
      if (scramble != 0)
        for (uint8_t& b : sound.data) b ^= scramble;
      out = std::move(sound);
      return true;
    }
    // Seeking from chunkStart skips whatever part of the chunk was not read. The next chunk is
    // expected right after size bytes, with no padding after an odd size, which is how
    // WriteCacheFile lays out its one-byte "xor " chunk.
    if (!in.Seek(chunkStart + size, SEEK_SET)) break;
  }
  return false;
}

namespace {

// Counts whole items as fread does, not bytes: 10 bytes read with a size of 4 give 2.
size_t OggRead(void* ptr, size_t size, size_t count, void* source) {
  if (size == 0 || !source) return 0;
  return static_cast<SoundByteReader*>(source)->Read(ptr, size * count) / size;
}

int OggSeek(void* source, ogg_int64_t offset, int whence) {
  if (!source) return -1;
  return static_cast<SoundByteReader*>(source)->Seek(offset, whence) ? 0 : -1;
}

long OggTell(void* source) { return source ? static_cast<long>(static_cast<SoundByteReader*>(source)->Tell()) : -1; }

}  // namespace

// Works out the decoded size from the stream's total sample count, then demands exactly that many
// bytes. One second of stereo at 44100 Hz is 44100 * 2 * 2 = 176400 bytes.
bool ReadOggSound(SoundByteReader& in, PcmSound& out) {
  OggVorbis_File vf;
  std::memset(&vf, 0, sizeof vf);
  ov_callbacks callbacks{};
  callbacks.read_func = &OggRead;
  callbacks.seek_func = &OggSeek;
  callbacks.close_func = nullptr;  // the reader closes its own file
  callbacks.tell_func = &OggTell;
  if (ov_open_callbacks(&in, &vf, nullptr, 0, callbacks) < 0) return false;

  PcmSound sound;
  bool ok = false;
  vorbis_info* info = ov_info(&vf, -1);
  ogg_int64_t total = ov_pcm_total(&vf, -1);
  if (info && info->channels > 0 && info->rate > 0 && total >= 0 && info->channels <= 0xFFFF &&
      static_cast<uint64_t>(info->rate) <= 0xFFFFFFFFu) {
    sound.channels = static_cast<uint16_t>(info->channels);
    sound.samplesPerSec = static_cast<uint32_t>(info->rate);
    sound.bitsPerSample = 16;
    // Counted in 64 bits: a sound whose samples would not fit a 32-bit size is refused.
    uint64_t bytes = static_cast<uint64_t>(total) * sound.channels * 2;
    if (bytes <= 0xFFFFFFFFu) {
      // Grown as the decoder delivers, so a lying header costs no memory.
      uint64_t missing = bytes;
      char block[65536];
      while (missing > 0) {
        int section = 0;
        long n = ov_read(&vf, block, static_cast<int>(std::min<uint64_t>(missing, sizeof block)), &section);
        // Zero is the end of the stream and a negative value a decoding error. Either leaves
        // missing above 0, so the sound is refused rather than returned short.
        if (n <= 0) break;
        size_t take = static_cast<size_t>(std::min<uint64_t>(static_cast<uint64_t>(n), missing));
        sound.data.insert(sound.data.end(), block, block + take);
        missing -= take;
      }
      ok = missing == 0;
    }
  }
  // Once the open has succeeded each path must come through here, or the decoder's memory leaks;
  // an early return above would skip it.
  ov_clear(&vf);
  if (ok) out = std::move(sound);
  return ok;
}

// Expands a mu-law byte to 16 bits. A set top bit means positive, and the other bits choose one of
// eight segments whose steps double from 2 to 256, each starting one step beyond the end of the
// segment below. For 0xA5, m = 10 * 64 + 0x3E0 = 1632 and the result is 6528; 0x00 gives the
// lowest value, -31616.
int16_t MuLawToLinear(uint8_t value) {
  const int sign = value >= 0x80 ? 1 : -1;
  const int u = value | 0x80;
  int m;
  if (u >= 0xF0) m = (0xFF - u) * 2;
  else if (u >= 0xE0) m = (0xEF - u) * 4 + 0x20;
  else if (u >= 0xD0) m = (0xDF - u) * 8 + 0x60;
  else if (u >= 0xC0) m = (0xCF - u) * 16 + 0xE0;
  else if (u >= 0xB0) m = (0xBF - u) * 32 + 0x1E0;
  else if (u >= 0xA0) m = (0xAF - u) * 64 + 0x3E0;
  else if (u >= 0x90) m = (0x9F - u) * 128 + 0x7E0;
  else m = (0x8F - u) * 256 + 0xFE0;
  return static_cast<int16_t>(sign * m * 4);
}

bool ReadAuSound(SoundByteReader& in, PcmSound& out) {
  char magic[4];
  if (in.Read(magic, 4) != 4 || std::memcmp(magic, ".snd", 4) != 0) return false;
  uint32_t offset = 0, dataSize = 0, encoding = 0, rate = 0, channels = 0;
  if (!in.ReadU32BigEndian(offset) || !in.ReadU32BigEndian(dataSize) || !in.ReadU32BigEndian(encoding) ||
      !in.ReadU32BigEndian(rate) || !in.ReadU32BigEndian(channels))
    return false;
  // The samples start where the header says, which may lie beyond the 24 bytes read so far.
  if (!in.Seek(offset, SEEK_SET)) return false;
  if (encoding != 1 && encoding != 2) return false;
  if (channels == 0 || channels > 0xFFFF) return false;
  // The size comes from the file: never allocate more than the file still holds.
  if (static_cast<int64_t>(dataSize) > in.BytesLeft()) return false;
  const uint16_t bits = encoding == 1 ? 16 : 8;
  // Mu-law doubles in size when expanded, so the result is measured here, in 64 bits, before
  // anything is allocated.
  if (static_cast<uint64_t>(dataSize) * bits / 8 > 0xFFFFFFFFu) return false;

  std::vector<uint8_t> raw(dataSize);
  if (in.Read(raw.data(), dataSize) != dataSize) return false;
  PcmSound sound;
  sound.channels = static_cast<uint16_t>(channels);
  sound.samplesPerSec = rate;
  sound.bitsPerSample = bits;
  if (encoding == 1) {
    sound.data.resize(static_cast<size_t>(dataSize) * 2);
    for (size_t i = 0; i < raw.size(); ++i) {
      // The unsigned cast keeps the bit pattern for splitting into low byte first: -31616 is
      // 0x8480 and is stored as 80 84.
      auto s = static_cast<uint16_t>(MuLawToLinear(raw[i]));
      sound.data[i * 2] = static_cast<uint8_t>(s & 0xFF);
      sound.data[i * 2 + 1] = static_cast<uint8_t>(s >> 8);
    }
  } else {
    // AU keeps 8-bit samples signed; the buffers play 8-bit samples unsigned.
    for (uint8_t& b : raw) b ^= 0x80;
    sound.data = std::move(raw);
  }
  out = std::move(sound);
  return true;
}

// Adds 24 bytes, an 8-byte chunk header and 16 of format, which the RIFF size in WriteCacheFile
// counts on. For 16-bit stereo blockAlign is 16 * 2 / 8 = 4.
void AppendWavFormat(std::vector<uint8_t>& out, uint16_t channels, uint32_t samplesPerSec, uint16_t bitsPerSample) {
  const uint16_t blockAlign = static_cast<uint16_t>(bitsPerSample * channels / 8);
  ByteWriter<std::vector<uint8_t>>(out)
      .Tag("fmt ")
      .U32(16)
      .U16(1)  // PCM
      .U16(channels)
      .U32(samplesPerSec)
      .U32(blockAlign * samplesPerSec)
      .U16(blockAlign)
      .U16(bitsPerSample);
}

// Writes at the file's current position and leaves closing it to the caller. False after the size
// check can leave a partly written file behind.
bool WriteCacheFile(std::FILE* file, uint16_t channels, uint32_t samplesPerSec, uint16_t bitsPerSample,
                    const uint8_t* samples, uint32_t size, const std::string& sourcePath, uint64_t sourceTime) {
  if (!file) return false;
  const uint16_t pathLength = static_cast<uint16_t>(std::min<size_t>(sourcePath.size(), 0xFFFF));
  // Counts everything after the RIFF size field, so a change to any chunk below must change this
  // sum. A 20-byte path and 1000 sample bytes give 4 + 24 + 38 + 9 + 8 + 1000 = 1083.
  const uint64_t riffSize = 4 + (8 + 16) + (8 + 10 + uint64_t(pathLength)) + (8 + 1) + 8 + uint64_t(size);
  if (riffSize > 0xFFFFFFFFu) return false;

  std::vector<uint8_t> head;
  ByteWriter<std::vector<uint8_t>> put(head);
  put.Tag("RIFF").U32(static_cast<uint32_t>(riffSize)).Tag("WAVE");
  AppendWavFormat(head, channels, samplesPerSec, bitsPerSample);
  put.Tag("dep ").U32(pathLength + 10u).U16(pathLength).Append(sourcePath.data(), pathLength).U64(sourceTime);
  // Must stay ahead of "data", since ReadWavSound takes the scramble byte from this chunk before
  // it reaches the samples.
  put.Tag("xor ").U32(1).U8(kCacheScrambleByte);
  put.Tag("data").U32(size);
  if (std::fwrite(head.data(), 1, head.size(), file) != head.size()) return false;

  uint8_t block[65536];
  for (uint32_t done = 0; done < size;) {
    uint32_t n = std::min<uint32_t>(size - done, sizeof block);
    // Scrambles a copy in block, leaving the caller's samples unchanged; the same XOR on reading
    // restores them.
    for (uint32_t i = 0; i < n; ++i) block[i] = samples[done + i] ^ kCacheScrambleByte;
    if (std::fwrite(block, 1, n, file) != n) return false;
    done += n;
  }
  return true;
}

}  // namespace Nimb
