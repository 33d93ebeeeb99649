/*
 * Lets tests run sound and music code without an audio device. A test fills the files sets with
 * the paths that should load, runs the code under test, then reads the tables and call logs. App
 * owns both fakes and points the base application's pointers at them, so code that goes through
 * the application reaches them. No time passes here: a track goes on playing until it is stopped
 * or the test removes its id.
 */
#pragma once
// A sound manager and a music interface that keep their state in plain tables and record the
// calls, installed on an application object for the length of a test.
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "core/lumora/sound/SoundCache.h"
#include "engine/app/NimbAppBase.h"
#include "engine/audio/MusicInterface.h"
#include "engine/audio/SoundInstance.h"
#include "engine/audio/SoundManager.h"

namespace audiofake {

class Instance : public Nimb::SoundInstance {
 public:
  bool playing = false, released = false, looping = false;
  void Release() override { released = true; }
  void SetBaseVolume(double) override {}
  void SetBasePan(int) override {}
  void FadeOut(bool, double, bool) override {}
  void FadeIn(double) override {}
  void SetAutoRelease(bool) override {}
  void SetPosition(float) override {}
  float GetDuration() override { return 0; }
  void AdjustPitch(double) override {}
  void SetVolume(double) override {}
  void SetPan(int) override {}
  bool Play(bool loop, bool) override {
    playing = true;
    looping = loop;
    return true;
  }
  void Stop() override { playing = false; }
  bool IsPlaying() override { return playing; }
  bool IsReleased() override { return released; }
  double GetVolume() override { return 1; }
  void UpdateFade() override {}
};

class Sounds : public Nimb::SoundManager {
 public:
  std::set<std::string> files;        // engine paths that load
  std::map<int, std::string> loaded;  // id -> path
  // Holds repeated and failed requests too, so a test can tell a second request from a second
  // load.
  std::vector<std::string> asked;
  std::vector<int> released;
  // Owned through pointers so that an address handed out earlier stays valid when the vector
  // grows. Nothing is removed, so a test can still look at an instance after its release.
  std::vector<std::unique_ptr<Instance>> instances;
  bool initialized = true;

  bool Initialized() override { return initialized; }
  int LoadSound(const std::string& path) override {
    asked.push_back(path);
    // The search comes before the check of files, so a path already loaded gives its old id again,
    // even if it has since been taken out of files.
    for (auto& e : loaded)
      if (e.second == path) return e.first;
    if (!files.count(path)) return -1;
    return store(path);
  }
  int LoadSilentSound(const std::string& path) override {
    asked.push_back("silence " + path);
    return store(path);
  }
  bool LoadSound(unsigned int, const std::string&) override { return false; }
  void ReleaseSound(unsigned int id) override {
    released.push_back(static_cast<int>(id));
    loaded.erase(static_cast<int>(id));
  }
  float GetSoundDuration(int) override { return 0; }
  void SetVolume(double) override {}
  bool SetBaseVolume(unsigned int, double) override { return true; }
  bool SetBasePan(unsigned int, int) override { return true; }
  // Each call for a loaded id makes a new instance, so two calls with the same id give two
  // independent playing states.
  Nimb::SoundInstance* GetSoundInstance(unsigned int id) override {
    if (!loaded.count(static_cast<int>(id))) return nullptr;
    instances.push_back(std::make_unique<Instance>());
    return instances.back().get();
  }
  void ReleaseSounds() override {}
  void ReleaseChannels() override {}
  double GetMasterVolume() override { return 1; }
  void SetMasterVolume(double) override {}
  void Update() override {}
  void SetCooperativeWindow(Nimb::AudioWindow, bool) override {}
  void StopAllSounds() override {}
  int GetFreeSoundId() override { return 0; }
  int GetNumSounds() override { return static_cast<int>(loaded.size()); }
  void GetInstanceStats(int&, int&, int&) override {}
  std::string GetSoundName(unsigned int) override { return std::string(); }
  bool SetSoundFadeOut(unsigned int, bool, double) override { return true; }

 private:
  // Ids count down and are not reused after a release: the first stored path gets 511, the next
  // 510.
  int next_ = 511;
  int store(const std::string& path) {
    loaded[next_] = path;
    return next_--;
  }
};

class Music : public Nimb::MusicInterface {
 public:
  std::set<std::string> files;
  std::map<int, std::string> loaded;
  std::set<int> playing;
  std::vector<std::string> calls;

  bool LoadMusic(int id, const std::string& path) override {
    calls.push_back("load " + std::to_string(id) + " " + path);
    // A failed load is logged but leaves whatever the id held before.
    if (!files.count(path)) return false;
    loaded[id] = path;
    return true;
  }
  void UnloadMusic(int id) override {
    calls.push_back("unload " + std::to_string(id));
    loaded.erase(id);
  }
  void PauseAllMusic() override { calls.push_back("pause"); }
  void ResumeAllMusic() override { calls.push_back("resume"); }
  void StopMusic(int id) override {
    calls.push_back("stop " + std::to_string(id));
    playing.erase(id);
  }
  void FadeIn(int id, int offset, double speed, bool no_loop) override {
    // std::to_string writes six decimals and five characters are kept, so a speed of 0.002 goes
    // from "0.002000" to "0.002".
    calls.push_back("fade_in " + std::to_string(id) + " " + std::to_string(offset) + " " +
                    std::to_string(speed).substr(0, 5) + (no_loop ? " once" : " loop"));
    playing.insert(id);
  }
  // The id stays in playing even when stop is true; StopMusic or the test has to remove it.
  void FadeOut(int id, bool stop, double speed) override {
    calls.push_back("fade_out " + std::to_string(id) + (stop ? " stop " : " ") + std::to_string(speed).substr(0, 5));
  }
  bool IsPlaying(int id) override { return playing.count(id) != 0; }
  // The music the track of this path plays under, or -1.
  int id_of(const std::string& path) const {
    // The map is ordered by id, so the lowest id wins if two hold the same path.
    for (auto& e : loaded)
      if (e.second == path) return e.first;
    return -1;
  }
};

class App : public Nimb::NimbAppBase {
 public:
  Sounds sounds;
  Music music;
  App() {
    mSoundManager = &sounds;
    mMusicInterface = &music;
    zorel::lumora::reset_sound_cache();
  }
  ~App() override {
    // The members are destroyed before the base destructor runs, so the pointers are cleared here,
    // or the base would be left with the addresses of dead objects.
    zorel::lumora::reset_sound_cache();
    mSoundManager = nullptr;
    mMusicInterface = nullptr;
  }
};

}  // namespace audiofake
