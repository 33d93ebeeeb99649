#pragma once
// An Ogg Vorbis decoder reading from bytes in memory (the integer decoder, 16-bit output).
#include <cstddef>
#include <cstdint>
#include <memory>

struct OggVorbis_File;

namespace gvaudio {

class MemoryOgg {
 public:
  // The bytes must outlive the decoder.
  MemoryOgg(const uint8_t* bytes, size_t size);
  ~MemoryOgg();
  MemoryOgg(const MemoryOgg&) = delete;
  MemoryOgg& operator=(const MemoryOgg&) = delete;

  bool IsOpen() const { return open_; }
  int Channels() const { return channels_; }
  long Rate() const { return rate_; }
  // Interleaved 16-bit little-endian samples; 0 at the end, negative for a damaged spot.
  long Read(uint8_t* buffer, int bytes);
  // Moves to a frame of the stream.
  bool SeekFrame(int64_t frame);

 private:
  struct Source {
    const uint8_t* bytes;
    size_t size;
    size_t pos;
  };
  static size_t ReadCallback(void* ptr, size_t size, size_t count, void* source);
  static int SeekCallback(void* source, int64_t offset, int whence);
  static long TellCallback(void* source);

  Source source_;
  std::unique_ptr<::OggVorbis_File> file_;
  bool open_ = false;
  int channels_ = 0;
  long rate_ = 0;
  long failures_ = 0;
};

}  // namespace gvaudio
