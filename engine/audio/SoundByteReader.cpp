/*
 * Gives the sound readers one way to read, seek and tell over engine files and memory. The integer
 * helpers are built on the virtual Read, so they work with either source. A short read is reported
 * by its count, and the helpers turn it into false.
 */
#include "engine/audio/SoundByteReader.h"

#include <climits>
#include <cstdio>
#include <cstring>
#include <string>

#include "engine/base/DebugOutput.h"
#include "engine/base/LittleEndian.h"

namespace Nimb {

// v is cleared first, so a caller that ignores the result, as ReadWavSound does for its format
// fields, sees 0 after a short read.
bool SoundByteReader::ReadU16(uint16_t& v) {
  uint8_t b[2];
  v = 0;
  return Read(b, 2) == 2 && ByteReader(b, 2).U16(v);
}

bool SoundByteReader::ReadU32(uint32_t& v) {
  uint8_t b[4];
  v = 0;
  return Read(b, 4) == 4 && ByteReader(b, 4).U32(v);
}

// Unlike the little-endian helpers, this leaves v untouched on a short read. Bytes 00 00 AC 44
// give 44100.
bool SoundByteReader::ReadU32BigEndian(uint32_t& v) {
  uint8_t b[4];
  if (Read(b, 4) != 4) return false;
  v = (static_cast<uint32_t>(b[0]) << 24) | (b[1] << 16) | (b[2] << 8) | b[3];
  return true;
}

PakFileReader::PakFileReader(const std::string& path) {
  file_ = p_fopen(path.c_str(), "rb");
  if (!file_) return;
  if (p_fseek(file_, 0, SEEK_END) == 0) size_ = p_ftell(file_);
  // With a failed tell the size counts as 0, so BytesLeft answers 0 and a reader refuses any data
  // chunk that is not empty.
  if (size_ < 0) size_ = 0;
  p_fseek(file_, 0, SEEK_SET);
  if (size_ > kMaxSoundFileBytes) {
    OutputErrorText("[sound] error: " + path + ": " + std::to_string(size_) + " bytes, larger than a sound file can be (" +
                    std::to_string(kMaxSoundFileBytes) + ")\n");
    p_fclose(file_);
    file_ = nullptr;
    size_ = 0;
  }
}

PakFileReader::~PakFileReader() {
  if (file_) p_fclose(file_);
}

size_t PakFileReader::Read(void* buffer, size_t bytes) {
  if (!file_ || bytes == 0) return 0;
  // The file layer counts in int; read large blocks in pieces.
  size_t done = 0;
  auto* out = static_cast<uint8_t*>(buffer);
  while (done < bytes) {
    int want = static_cast<int>(bytes - done > (1u << 30) ? (1u << 30) : bytes - done);
    size_t got = p_fread(out + done, 1, want, file_);
    done += got;
    if (got < static_cast<size_t>(want)) break;
  }
  return done;
}

bool PakFileReader::Seek(int64_t offset, int origin) {
  if (!file_ || offset > LONG_MAX || offset < LONG_MIN) return false;
  return p_fseek(file_, static_cast<long>(offset), origin) == 0;
}

int64_t PakFileReader::Tell() { return file_ ? p_ftell(file_) : -1; }

bool PakFileReader::AtEnd() { return !file_ || p_feof(file_) != 0; }

size_t MemoryByteReader::Read(void* buffer, size_t bytes) {
  size_t n = bytes < size_ - pos_ ? bytes : size_ - pos_;
  if (n) std::memcpy(buffer, bytes_ + pos_, n);
  pos_ += n;
  // Only asking for more than is left sets the flag: reading 10 of 10 bytes leaves it false, and
  // the next read sets it.
  if (n < bytes) atEnd_ = true;
  return n;
}

bool MemoryByteReader::Seek(int64_t offset, int origin) {
  int64_t base = origin == SEEK_SET ? 0 : origin == SEEK_CUR ? static_cast<int64_t>(pos_) : static_cast<int64_t>(size_);
  // Tested before adding, because a signed sum past INT64_MAX would be undefined.
  if (offset > INT64_MAX - base) return false;
  int64_t target = base + offset;
  if (target < 0) return false;
  // Like a disk file, a position past the end is allowed; reads there deliver nothing.
  pos_ = static_cast<size_t>(target) > size_ ? size_ : static_cast<size_t>(target);
  atEnd_ = false;
  return true;
}

}  // namespace Nimb
