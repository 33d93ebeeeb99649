#pragma once
// One playing copy of a loaded sound, with its own volume, pan, pitch, position and fade.
// Instances belong to the sound manager: callers only borrow them.

namespace Nimb {

class SoundInstance {
 public:
  virtual ~SoundInstance() = default;
  virtual void Release() = 0;
  virtual void SetBaseVolume(double volume) = 0;
  virtual void SetBasePan(int pan) = 0;
  virtual void FadeOut(bool stopAtEnd, double speed, bool autoRelease) = 0;
  virtual void FadeIn(double speed) = 0;
  virtual void SetAutoRelease(bool autoRelease) = 0;
  virtual void SetPosition(float seconds) = 0;
  virtual float GetDuration() = 0;
  virtual void AdjustPitch(double semitones) = 0;
  virtual void SetVolume(double volume) = 0;
  virtual void SetPan(int pan) = 0;
  virtual bool Play(bool looping, bool autoRelease) = 0;
  virtual void Stop() = 0;
  virtual bool IsPlaying() = 0;
  virtual bool IsReleased() = 0;
  virtual double GetVolume() = 0;
  virtual void UpdateFade() = 0;
};

}  // namespace Nimb
