/*
 * Plays one set of PCM samples as a voice of a shared stereo output. Play registers the buffer
 * with the AudioOutput and Stop removes it; in between, MixInto resamples the frames at the
 * buffer's own rate and adds them to the accumulator. Settings and play position are guarded by
 * the output's mutex, which MixInto expects to be held already, so a change falls between two
 * mixes.
 */
#include "platform/SoundBuffer.h"

#include <algorithm>
#include <cmath>
#include <new>

#include "platform/AudioOutput.h"

namespace platform {

namespace {

// -2000 gives 10^-1 = 0.1. The lowest volume gives exact silence instead of the 0.00001 the
// formula would leave.
float AttenuationToGain(int32_t hundredthsOfDecibel) {
  if (hundredthsOfDecibel <= kVolumeSilent) return 0.0f;
  return static_cast<float>(std::pow(10.0, hundredthsOfDecibel / 2000.0));
}

}  // namespace

SoundBuffer::SoundBuffer(std::shared_ptr<AudioOutput> output, const WaveFormat& format,
                         std::shared_ptr<const std::vector<uint8_t>> samples)
    : output_(std::move(output)), format_(format), samples_(std::move(samples)) {
  // An incomplete frame at the end is not counted. A block size of 0 gives no frames, which Play
  // and MixInto treat as nothing to play.
  frames_ = format_.blockAlign ? samples_->size() / format_.blockAlign : 0;
  frequency_ = format_.samplesPerSec;
}

SoundBuffer::~SoundBuffer() {
  std::lock_guard<std::mutex> lock(output_->mutex_);
  output_->StopVoice(this);
}

std::unique_ptr<SoundBuffer> SoundBuffer::Duplicate() const {
  std::unique_ptr<SoundBuffer> copy(new (std::nothrow) SoundBuffer(output_, format_, samples_));
  if (!copy) return nullptr;
  std::lock_guard<std::mutex> lock(output_->mutex_);
  copy->volume_ = volume_;
  copy->pan_ = pan_;
  copy->frequency_ = frequency_;
  // UpdateGains takes no lock, unlike SetVolume and SetPan, which would lock the same mutex a
  // second time here.
  copy->UpdateGains();
  return copy;
}

// Pan only lowers the opposite side: at full volume, pan 2000 gives left 0.1 * 65536, rounded to
// 6554, and leaves right at 65536.
void SoundBuffer::UpdateGains() {
  const float gain = AttenuationToGain(volume_);
  gainLeft_ = std::lround(gain * (pan_ > 0 ? AttenuationToGain(-pan_) : 1.0f) * 65536.0);
  gainRight_ = std::lround(gain * (pan_ < 0 ? AttenuationToGain(pan_) : 1.0f) * 65536.0);
}

void SoundBuffer::SetVolume(int32_t hundredthsOfDecibel) {
  std::lock_guard<std::mutex> lock(output_->mutex_);
  volume_ = std::clamp(hundredthsOfDecibel, kVolumeSilent, kVolumeFull);
  UpdateGains();
}

int32_t SoundBuffer::Volume() const {
  std::lock_guard<std::mutex> lock(output_->mutex_);
  return volume_;
}

void SoundBuffer::SetPan(int32_t hundredthsOfDecibel) {
  std::lock_guard<std::mutex> lock(output_->mutex_);
  pan_ = std::clamp(hundredthsOfDecibel, kPanLeft, kPanRight);
  UpdateGains();
}

int32_t SoundBuffer::Pan() const {
  std::lock_guard<std::mutex> lock(output_->mutex_);
  return pan_;
}

void SoundBuffer::SetFrequency(uint32_t samplesPerSecond) {
  std::lock_guard<std::mutex> lock(output_->mutex_);
  // Zero restores the format's own rate, which is not clamped.
  frequency_ = samplesPerSecond == 0 ? format_.samplesPerSec
                                     : std::clamp(samplesPerSecond, kMinFrequency, kMaxFrequency);
}

uint32_t SoundBuffer::Frequency() const {
  std::lock_guard<std::mutex> lock(output_->mutex_);
  return frequency_;
}

void SoundBuffer::SetPosition(uint32_t byteOffset) {
  std::lock_guard<std::mutex> lock(output_->mutex_);
  uint64_t frame = format_.blockAlign ? byteOffset / format_.blockAlign : 0;
  // An offset past the end stops at the end, from where Play starts over at 0. With 4-byte frames,
  // offset 10 becomes frame 2 and Position returns 8.
  position_ = std::min(frame, frames_) << 32;
}

uint32_t SoundBuffer::Position() const {
  std::lock_guard<std::mutex> lock(output_->mutex_);
  return static_cast<uint32_t>((position_ >> 32) * format_.blockAlign);
}

bool SoundBuffer::Play(bool looping) {
  std::lock_guard<std::mutex> lock(output_->mutex_);
  looping_ = looping;
  if (frames_ == 0) return true;  // nothing to hear; it ends at once
  if ((position_ >> 32) >= frames_) position_ = 0;
  playing_ = true;
  output_->StartVoice(this);
  return true;
}

void SoundBuffer::Stop() {
  std::lock_guard<std::mutex> lock(output_->mutex_);
  playing_ = false;
  output_->StopVoice(this);
}

bool SoundBuffer::IsPlaying() const {
  std::lock_guard<std::mutex> lock(output_->mutex_);
  return playing_;
}

// Widens 8-bit samples, whose silence is 128, to the 16-bit range: 0 becomes -32768 and 255
// becomes 32512. Mono gives both channels the same sample.
int32_t SoundBuffer::FrameSample(uint64_t frame, int channel) const {
  const uint8_t* p = samples_->data() + frame * format_.blockAlign;
  int c = format_.channels == 2 ? channel : 0;
  if (format_.bitsPerSample == 8) return (static_cast<int32_t>(p[c]) - 128) * 256;
  const uint8_t* s = p + c * 2;
  return static_cast<int16_t>(static_cast<uint16_t>(s[0] | (s[1] << 8)));
}

bool SoundBuffer::MixInto(int32_t* accumulator, int frames, uint32_t outputRate) {
  if (!playing_ || frames_ == 0) return false;
  // Source frames per output frame in 32.32: 22050 played into 44100 advances by half a frame,
  // 0x80000000. outputRate must not be 0.
  const uint64_t step = (static_cast<uint64_t>(frequency_) << 32) / outputRate;
  const uint64_t end = frames_ << 32;
  for (int i = 0; i < frames; ++i) {
    uint64_t frame = position_ >> 32;
    // The sample between two frames in 16.16, times the 16.16 gain, rounded to a whole sample.
    const int64_t frac = static_cast<int64_t>((position_ >> 16) & 0xFFFF);
    uint64_t next = frame + 1;
    // The last frame blends into the first when looping, so the seam is smooth; otherwise it
    // blends with itself, as there is no frame after it.
    if (next >= frames_) next = looping_ ? 0 : frame;
    for (int c = 0; c < 2; ++c) {
      const int32_t s0 = FrameSample(frame, c);
      const int64_t s = static_cast<int64_t>(s0) * 65536 + (FrameSample(next, c) - s0) * frac;
      const int64_t g = c == 0 ? gainLeft_ : gainRight_;
      accumulator[i * 2 + c] += static_cast<int32_t>((s * g + (int64_t(1) << 31)) >> 32);
    }
    position_ += step;
    if (position_ >= end) {
      if (looping_) {
        // The remainder keeps the fraction of a frame, so loops do not drift, and it copes with a
        // step longer than the whole sound.
        position_ %= end;
      } else {
        position_ = 0;
        playing_ = false;
        return false;
      }
    }
  }
  return true;
}

}  // namespace platform
