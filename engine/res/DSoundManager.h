#pragma once
// Stand-in for the sound manager until the audio is built: it keeps the volumes the
// application shell sets and plays nothing (as the real one does without a window). The
// audio replaces this file.
#include <string>

namespace Nimb {

class DSoundInstance;

class DSoundManager {
 public:
  // window: the main window, or null for no sound.
  DSoundManager(void* window, bool useSecondMusicLibrary) : mWindow(window), mUseSecond(useSecondMusicLibrary) {}
  virtual ~DSoundManager() = default;

  virtual DSoundInstance* GetSoundInstance(unsigned int /*id*/) { return nullptr; }
  virtual void SetVolume(double volume) { mVolume = volume; }
  virtual double GetVolume() const { return mVolume; }
  virtual double GetMasterVolume() { return mMasterVolume; }
  virtual void SetMasterVolume(double volume) { mMasterVolume = volume; }
  virtual void Update() {}
  virtual void StopAllSounds() {}
  virtual void SetCooperativeWindow(void* window, bool /*isWindowed*/) { mWindow = window; }
  virtual int GetNumSounds() { return 0; }
  virtual void GetInstanceStats(int& total, int& free, int& playing) {
    total = 32, free = 32, playing = 0;
  }

 private:
  void* mWindow;
  bool mUseSecond;
  double mVolume = 1.0;
  double mMasterVolume = 1.0;
};

}  // namespace Nimb
