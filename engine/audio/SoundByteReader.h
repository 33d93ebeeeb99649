#pragma once
// Where the sound readers take their bytes from: a file opened through the engine's file
// layer (archives or the disk), or bytes in memory (tests and fuzzing).
#include <cstddef>
#include <cstdint>
#include <string>

#include "engine/base/PakInterfaceBase.h"
#include "platform/AudioHostAbi.h"

namespace Nimb {

class SoundByteReader {
 public:
  virtual ~SoundByteReader() = default;
  // Bytes actually read.
  virtual size_t Read(void* buffer, size_t bytes) = 0;
  // origin is SEEK_SET, SEEK_CUR or SEEK_END; false when the position cannot be reached.
  virtual bool Seek(int64_t offset, int origin) = 0;
  virtual int64_t Tell() = 0;
  // True once a read has run into the end.
  virtual bool AtEnd() = 0;
  // The total size, known when the reader was opened.
  virtual int64_t Size() const = 0;

  int64_t BytesLeft() {
    int64_t left = Size() - Tell();
    return left > 0 ? left : 0;
  }
  bool ReadU8(uint8_t& v) { return Read(&v, 1) == 1; }
  bool ReadU16(uint16_t& v);
  bool ReadU32(uint32_t& v);
  bool ReadU32BigEndian(uint32_t& v);
};

// The largest sound or music file read; the music libraries keep the same limit.
constexpr int64_t kMaxSoundFileBytes = GV_MAX_SOUND_FILE_BYTES;

// A file opened for reading through p_fopen; closed with the reader. A file larger than
// kMaxSoundFileBytes is refused (the reader stays closed and the refusal names the file on
// the debug output).
class PakFileReader : public SoundByteReader {
 public:
  explicit PakFileReader(const std::string& path);
  ~PakFileReader() override;
  PakFileReader(const PakFileReader&) = delete;
  PakFileReader& operator=(const PakFileReader&) = delete;

  bool IsOpen() const { return file_ != nullptr; }
  size_t Read(void* buffer, size_t bytes) override;
  bool Seek(int64_t offset, int origin) override;
  int64_t Tell() override;
  bool AtEnd() override;
  int64_t Size() const override { return size_; }

 private:
  PFILE* file_ = nullptr;
  int64_t size_ = 0;
};

// Bytes in memory; they must outlive the reader.
class MemoryByteReader : public SoundByteReader {
 public:
  MemoryByteReader(const uint8_t* bytes, size_t size) : bytes_(bytes), size_(size) {}
  size_t Read(void* buffer, size_t bytes) override;
  bool Seek(int64_t offset, int origin) override;
  int64_t Tell() override { return static_cast<int64_t>(pos_); }
  bool AtEnd() override { return atEnd_; }
  int64_t Size() const override { return static_cast<int64_t>(size_); }

 private:
  const uint8_t* bytes_;
  size_t size_;
  size_t pos_ = 0;
  bool atEnd_ = false;
};

}  // namespace Nimb
