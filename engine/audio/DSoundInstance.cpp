/*
 * Controls one playing copy of a sound by combining its own volume and pan with base values and
 * the manager's factor, then passing the result to the duplicated buffer. Create makes the copy;
 * setters store a value and apply it at once. Fades move only when UpdateFade is called. An
 * instance set to auto-release is marked released when IsReleased is asked after playback has
 * ended.
 */
#include "engine/audio/DSoundInstance.h"

#include <algorithm>
#include <climits>
#include <cmath>

#include "engine/audio/DSoundManager.h"

namespace Nimb {

// A volume of 0.5 gives log10(5.5) - 1 = -0.2596, times 2333 is -605. A volume of 0 gives -2333,
// below the threshold, and so becomes silence.
int32_t VolumeToAttenuation(double volume) {
  double a = std::trunc((std::log10(9.0 * volume + 1.0) - 1.0) * 2333.0);
  // Negative or not-a-number volumes fall below the silence threshold too.
  if (!(a >= -2000.0)) return platform::kVolumeSilent;
  // The cap keeps the conversion defined, since casting a double beyond the int32_t range is not.
  return static_cast<int32_t>(a > 1e9 ? 1e9 : a);
}

DSoundInstance::DSoundInstance(DSoundManager* manager, platform::SoundBuffer* source)
    : manager_(manager), sourceBuffer_(source) {}

std::unique_ptr<DSoundInstance> DSoundInstance::Create(DSoundManager* manager, platform::SoundBuffer* source) {
  std::unique_ptr<DSoundInstance> instance(new DSoundInstance(manager, source));
  if (source) {
    instance->buffer_ = source->Duplicate();
    if (!instance->buffer_) return nullptr;
    instance->format_ = instance->buffer_->Format();
    instance->defaultFrequency_ = static_cast<int32_t>(instance->buffer_->Frequency());
    instance->ApplyVolume();
  }
  return instance;
}

DSoundInstance::~DSoundInstance() = default;

void DSoundInstance::ApplyVolume() {
  if (!buffer_) return;
  // The manager is used without a null check, so it must outlive every instance that has a buffer.
  buffer_->SetVolume(VolumeToAttenuation(baseVolume_ * volume_ * manager_->MasterVolumeFactor()));
}

void DSoundInstance::ApplyPan() {
  if (!buffer_) return;
  // The buffer limits the pan to its range; the sum is only kept from overflowing.
  int64_t pan = static_cast<int64_t>(basePan_) + pan_;
  buffer_->SetPan(static_cast<int32_t>(std::clamp<int64_t>(pan, INT_MIN, INT_MAX)));
}

void DSoundInstance::Release() {
  Stop();
  // Only marks the instance; the buffer lives until the destructor runs.
  released_ = true;
}

void DSoundInstance::SetBaseVolume(double volume) {
  baseVolume_ = volume;
  ApplyVolume();
}

void DSoundInstance::SetBasePan(int pan) {
  basePan_ = pan;
  ApplyPan();
}

void DSoundInstance::FadeOut(bool stopAtEnd, double speed, bool autoRelease) {
  fadeStep_ = -speed;
  stopAtFadeEnd_ = stopAtEnd;
  autoRelease_ = autoRelease;
}

void DSoundInstance::FadeIn(double speed) {
  volume_ = 0.0;
  fadeStep_ = speed;
}

void DSoundInstance::SetAutoRelease(bool autoRelease) { autoRelease_ = autoRelease; }

void DSoundInstance::SetPosition(float seconds) {
  if (!buffer_) return;
  // At 176400 bytes per second, 0.5 seconds is byte 88200.
  double bytes = static_cast<double>(format_.avgBytesPerSec) * seconds;
  // Truncated to a byte offset; values outside the buffer's range are held at its ends.
  if (!(bytes > 0.0)) bytes = 0.0;
  buffer_->SetPosition(bytes >= 4294967295.0 ? 0xFFFFFFFFu : static_cast<uint32_t>(bytes));
}

float DSoundInstance::GetDuration() {
  if (!buffer_ || format_.avgBytesPerSec == 0) return 0.0f;
  // The size comes only from SetDataSize; until that is called the duration is 0.
  return static_cast<float>(dataSize_) / static_cast<float>(format_.avgBytesPerSec);
}

void DSoundInstance::AdjustPitch(double semitones) {
  if (!buffer_) return;
  // The constant is the twelfth root of 2, so 12 semitones turn 44100 into 88200, while 24 would
  // give 176400 and are held at 100000.
  double frequency = defaultFrequency_ * std::pow(1.0594630943592953, semitones);
  if (frequency < 100.0) frequency = 100.0;
  if (frequency > 100000.0) frequency = 100000.0;
  // A NaN passes both limits above, because its comparisons are false.
  if (std::isnan(frequency)) frequency = defaultFrequency_;
  buffer_->SetFrequency(static_cast<uint32_t>(frequency));
}

void DSoundInstance::SetVolume(double volume) {
  volume_ = volume;
  ApplyVolume();
}

void DSoundInstance::SetPan(int pan) {
  pan_ = pan;
  ApplyPan();
}

bool DSoundInstance::Play(bool looping, bool autoRelease) {
  Stop();
  hasPlayed_ = true;
  // Must follow Stop, which clears the flag.
  autoRelease_ = autoRelease;
  // hasPlayed_ is already set here, so a silent auto-release instance counts as finished at once
  // instead of lingering.
  if (!buffer_) return false;
  return buffer_->Play(looping);
}

void DSoundInstance::Stop() {
  if (buffer_) {
    buffer_->Stop();
    buffer_->SetPosition(0);
  }
  autoRelease_ = false;
}

bool DSoundInstance::IsPlaying() {
  if (!hasPlayed_ || !buffer_) return false;
  return buffer_->IsPlaying();
}

bool DSoundInstance::IsReleased() {
  // The query itself does the release; an instance that was never played is not affected.
  if (!released_ && autoRelease_ && hasPlayed_ && !IsPlaying()) Release();
  return released_;
}

double DSoundInstance::GetVolume() { return volume_; }

void DSoundInstance::UpdateFade() {
  if (fadeStep_ == 0.0) return;
  volume_ += fadeStep_;
  // A fade-in ends at the base volume: with a base of 1 and a step of 0.3, the fourth call reaches
  // 1.2 and is held at 1.
  if (baseVolume_ < volume_) {
    volume_ = baseVolume_;
    fadeStep_ = 0.0;
  } else if (volume_ < 0.0) {
    volume_ = 0.0;
    fadeStep_ = 0.0;
    if (stopAtFadeEnd_) {
      // A fade-out asked to release the instance at its end: stopping must not forget that.
      bool autoRelease = autoRelease_;
      Stop();
      autoRelease_ = autoRelease;
    }
  }
  ApplyVolume();
}

}  // namespace Nimb
