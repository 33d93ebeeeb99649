#pragma once
// Loaded sounds named by id (0 to 511) and the channels their instances play on.
#include <string>

#include "engine/audio/AudioHost.h"

namespace Nimb {

class SoundInstance;

class SoundManager {
 public:
  virtual ~SoundManager() = default;
  virtual bool Initialized() = 0;
  // The id of the sound loaded from path (loading it into a free id when needed), or -1.
  virtual int LoadSound(const std::string& path) = 0;
  virtual bool LoadSound(unsigned int id, const std::string& path) = 0;
  // A sound of two silent samples kept in memory under path (so that LoadSound(path) finds
  // it), for a file that is missing: the id, or -1 when no slot is free.
  virtual int LoadSilentSound(const std::string& /*path*/) { return -1; }
  virtual void ReleaseSound(unsigned int id) = 0;
  virtual float GetSoundDuration(int id) = 0;
  // The effects volume, a factor on every instance's volume.
  virtual void SetVolume(double volume) = 0;
  virtual bool SetBaseVolume(unsigned int id, double volume) = 0;
  virtual bool SetBasePan(unsigned int id, int pan) = 0;
  // A new instance on a free channel, or null.
  virtual SoundInstance* GetSoundInstance(unsigned int id) = 0;
  virtual void ReleaseSounds() = 0;
  virtual void ReleaseChannels() = 0;
  // The program's overall output level, 0 to 1.
  virtual double GetMasterVolume() = 0;
  virtual void SetMasterVolume(double volume) = 0;
  // Once per engine update: advances the fades.
  virtual void Update() = 0;
  virtual void Reserved() {}
  virtual void SetCooperativeWindow(AudioWindow window, bool isWindowed) = 0;
  virtual void StopAllSounds() = 0;
  virtual int GetFreeSoundId() = 0;
  virtual int GetNumSounds() = 0;
  virtual void GetInstanceStats(int& total, int& free, int& playing) = 0;
  virtual std::string GetSoundName(unsigned int id) = 0;
  virtual bool SetSoundFadeOut(unsigned int id, bool flag, double speed) = 0;
};

}  // namespace Nimb
