/*
 * Decodes whole WAV and Ogg Vorbis files into a PcmClip and reads single samples back from it.
 * Both decoders fill a local clip and move it out only on success, so a failed decode leaves the
 * caller's clip as it was. Both also trim the data to whole frames.
 */
#include "PcmClip.h"

#include <cstring>

#include "MemoryOgg.h"

namespace gvaudio {

namespace {

// Built byte by byte, so alignment and the machine's byte order do not matter. The top byte is
// widened first to keep the shift out of the sign bit.
uint32_t U32(const uint8_t* p) { return p[0] | (p[1] << 8) | (p[2] << 16) | (static_cast<uint32_t>(p[3]) << 24); }
uint16_t U16(const uint8_t* p) { return static_cast<uint16_t>(p[0] | (p[1] << 8)); }

}  // namespace

float PcmClip::Sample(uint64_t frame, int channel) const {
  // The frame is not checked here; the caller must keep it below Frames().
  const uint8_t* p = data.data() + frame * static_cast<uint64_t>(FrameBytes());
  int c = channels == 2 ? channel : 0;
  // Unsigned samples centre on 128: 0 becomes -32768, 128 becomes 0 and 255 becomes 32512.
  if (bits == 8) return static_cast<float>((static_cast<int>(p[c]) - 128) * 256);
  return static_cast<float>(static_cast<int16_t>(U16(p + c * 2)));
}

bool DecodeWav(const uint8_t* bytes, size_t size, PcmClip& out) {
  if (size < 12 || std::memcmp(bytes, "RIFF", 4) != 0 || std::memcmp(bytes + 8, "WAVE", 4) != 0) return false;
  size_t pos = 12;
  bool haveFormat = false;
  PcmClip clip;
  // The checks at the end of the loop keep pos within size, so this unsigned subtraction cannot
  // wrap.
  while (size - pos >= 8) {
    const uint8_t* chunk = bytes + pos;
    uint32_t length = U32(chunk + 4);
    size_t body = pos + 8;
    size_t left = size - body;
    if (std::memcmp(chunk, "fmt ", 4) == 0) {
      if (length < 16 || left < 16) return false;
      // Format tag 1 is integer PCM.
      if (U16(bytes + body) != 1) return false;
      clip.channels = U16(bytes + body + 2);
      clip.rate = U32(bytes + body + 4);
      clip.bits = U16(bytes + body + 14);
      if ((clip.channels != 1 && clip.channels != 2) || (clip.bits != 8 && clip.bits != 16) || clip.rate == 0)
        return false;
      haveFormat = true;
    } else if (std::memcmp(chunk, "data", 4) == 0) {
      // Without the format the frame size is unknown and the data cannot be trimmed.
      if (!haveFormat) return false;
      size_t n = length < left ? length : left;  // a cut-off file keeps what it has
      // With 4-byte frames, 1003 bytes become 1000.
      n -= n % static_cast<size_t>(clip.FrameBytes());
      clip.data.assign(bytes + body, bytes + body + n);
      out = std::move(clip);
      return true;
    }
    if (length > left) return false;
    pos = body + length + (length & 1);  // RIFF chunks are padded to even sizes
    if (pos > size) return false;
  }
  return false;
}

bool DecodeOgg(const uint8_t* bytes, size_t size, PcmClip& out) {
  MemoryOgg ogg(bytes, size);
  if (!ogg.IsOpen() || (ogg.Channels() != 1 && ogg.Channels() != 2) || ogg.Rate() <= 0) return false;
  PcmClip clip;
  clip.channels = ogg.Channels();
  clip.bits = 16;
  clip.rate = static_cast<uint32_t>(ogg.Rate());
  uint8_t block[8192];
  for (;;) {
    long n = ogg.Read(block, sizeof block);
    if (n < 0) continue;  // a damaged packet: the decoder skips it
    if (n == 0) break;
    clip.data.insert(clip.data.end(), block, block + n);
  }
  clip.data.resize(clip.data.size() - clip.data.size() % static_cast<size_t>(clip.FrameBytes()));
  out = std::move(clip);
  return true;
}

bool DecodeSoundFile(const uint8_t* bytes, size_t size, PcmClip& out) {
  if (size >= 4 && std::memcmp(bytes, "RIFF", 4) == 0) return DecodeWav(bytes, size, out);
  if (size >= 4 && std::memcmp(bytes, "OggS", 4) == 0) return DecodeOgg(bytes, size, out);
  return false;
}

}  // namespace gvaudio
