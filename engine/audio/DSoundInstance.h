#pragma once
// One playing copy of a loaded sound: a duplicate of the slot's buffer sharing its samples,
// with its own volume, pan, pitch, position and fade. Without a buffer (silent mode) every
// call that would touch it does nothing.
#include <cstdint>
#include <memory>

#include "engine/audio/SoundInstance.h"
#include "platform/SoundBuffer.h"

namespace Nimb {

class DSoundManager;

class DSoundInstance : public SoundInstance {
 public:
  // An instance on a copy of source, or without a buffer when source is null. Null when the
  // copy cannot be made.
  static std::unique_ptr<DSoundInstance> Create(DSoundManager* manager, platform::SoundBuffer* source);
  ~DSoundInstance() override;

  void Release() override;
  void SetBaseVolume(double volume) override;
  void SetBasePan(int pan) override;
  void FadeOut(bool stopAtEnd, double speed, bool autoRelease) override;
  void FadeIn(double speed) override;
  void SetAutoRelease(bool autoRelease) override;
  void SetPosition(float seconds) override;
  float GetDuration() override;
  void AdjustPitch(double semitones) override;
  void SetVolume(double volume) override;
  void SetPan(int pan) override;
  bool Play(bool looping, bool autoRelease) override;
  void Stop() override;
  bool IsPlaying() override;
  bool IsReleased() override;
  double GetVolume() override;
  void UpdateFade() override;

  void SetDataSize(uint32_t size) { dataSize_ = size; }
  // Sets the buffer's volume from the base volume, the volume and the manager's factor.
  void ApplyVolume();
  void ApplyPan();
  platform::SoundBuffer* Buffer() const { return buffer_.get(); }
  platform::SoundBuffer* GetSourceBuffer() const { return sourceBuffer_; }
  double GetBaseVolume() const { return baseVolume_; }
  double GetFadeStep() const { return fadeStep_; }
  bool GetAutoRelease() const { return autoRelease_; }

 private:
  DSoundInstance(DSoundManager* manager, platform::SoundBuffer* source);

  DSoundManager* manager_;
  platform::SoundBuffer* sourceBuffer_;
  std::unique_ptr<platform::SoundBuffer> buffer_;
  bool autoRelease_ = false;
  bool hasPlayed_ = false;
  bool released_ = false;
  bool stopAtFadeEnd_ = false;
  double fadeStep_ = 0.0;
  int basePan_ = 0;
  double baseVolume_ = 1.0;
  int pan_ = 0;
  double volume_ = 1.0;
  int32_t defaultFrequency_ = 44100;
  platform::WaveFormat format_;
  uint32_t dataSize_ = 0;
};

// Buffer attenuation in hundredths of a decibel for a volume factor: 1 is 0 (full) and
// everything at or below about 0.0432 is silence (-10000).
int32_t VolumeToAttenuation(double volume);

}  // namespace Nimb
