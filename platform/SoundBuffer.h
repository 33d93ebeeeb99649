#pragma once
// A sound buffer: PCM samples with their own volume, pan, frequency, play position and loop
// flag, mixed into the program's audio output while playing. Duplicates share the samples,
// so many copies of one sound can play at once at little cost.
#include <cstdint>
#include <memory>
#include <vector>

namespace platform {

class AudioOutput;

// The layout of PCM samples: format tag 1 (integer PCM), 8-bit unsigned or 16-bit signed
// little-endian samples, one or two interleaved channels.
struct WaveFormat {
  uint16_t formatTag = 1;
  uint16_t channels = 1;
  uint32_t samplesPerSec = 22050;
  uint32_t avgBytesPerSec = 44100;
  uint16_t blockAlign = 2;
  uint16_t bitsPerSample = 16;
  uint16_t extraSize = 0;
};

// Volumes and pans are attenuations in hundredths of a decibel.
constexpr int32_t kVolumeFull = 0;
constexpr int32_t kVolumeSilent = -10000;
constexpr int32_t kPanLeft = -10000;
constexpr int32_t kPanRight = 10000;
constexpr uint32_t kMinFrequency = 100;
constexpr uint32_t kMaxFrequency = 200000;

class SoundBuffer {
 public:
  ~SoundBuffer();
  SoundBuffer(const SoundBuffer&) = delete;
  SoundBuffer& operator=(const SoundBuffer&) = delete;

  // A second buffer over the same samples, stopped at position 0, with this buffer's
  // volume, pan and frequency. Null when it cannot be made.
  std::unique_ptr<SoundBuffer> Duplicate() const;

  const WaveFormat& Format() const { return format_; }
  // The samples, shared by every duplicate; they never change after creation.
  const std::vector<uint8_t>& Samples() const { return *samples_; }
  uint32_t Size() const { return static_cast<uint32_t>(samples_->size()); }

  // Out-of-range values are clamped to the ranges above.
  void SetVolume(int32_t hundredthsOfDecibel);
  int32_t Volume() const;
  // Negative values lower the right channel, positive ones the left.
  void SetPan(int32_t hundredthsOfDecibel);
  int32_t Pan() const;
  // Samples per second the buffer is played at; starts at the format's rate.
  void SetFrequency(uint32_t samplesPerSecond);
  uint32_t Frequency() const;
  // The play position as a byte offset into the samples (rounded down to a whole frame).
  void SetPosition(uint32_t byteOffset);
  uint32_t Position() const;

  // Starts playing from the current position. A buffer that is not looping stops at its
  // end and goes back to position 0.
  bool Play(bool looping);
  void Stop();
  bool IsPlaying() const;

 private:
  friend class AudioOutput;
  SoundBuffer(std::shared_ptr<AudioOutput> output, const WaveFormat& format,
              std::shared_ptr<const std::vector<uint8_t>> samples);
  // Adds this buffer's next frames to a stereo accumulator; false once it has stopped.
  // Runs with the output's lock held.
  bool MixInto(int32_t* accumulator, int frames, uint32_t outputRate);
  void UpdateGains();
  int32_t FrameSample(uint64_t frame, int channel) const;

  std::shared_ptr<AudioOutput> output_;
  WaveFormat format_;
  std::shared_ptr<const std::vector<uint8_t>> samples_;
  uint64_t frames_ = 0;
  // Everything below is guarded by the output's lock.
  int32_t volume_ = kVolumeFull;
  int32_t pan_ = 0;
  uint32_t frequency_ = 0;
  uint64_t position_ = 0;  // frames, 32.32 fixed point
  bool playing_ = false;
  bool looping_ = false;
  // Gains in 16.16 fixed point: the mix runs in integers only, so that the lock is held for
  // little more than a plain fixed-point loop.
  int64_t gainLeft_ = 65536;
  int64_t gainRight_ = 65536;
};

}  // namespace platform
