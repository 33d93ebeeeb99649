#pragma once
// The sound manager over the platform's sound buffers: 512 sound slots, each holding one
// decoded sound, and 32 channels, each holding at most one playing instance. Without an
// audio device (or without a window) it runs silent: loads succeed without loading and
// instances play nothing.
#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <string>

#include "engine/audio/AudioHost.h"
#include "engine/audio/SoundFileFormats.h"
#include "engine/audio/SoundManager.h"

namespace platform {
class AudioOutput;
class SoundBuffer;
}  // namespace platform

namespace Nimb {

class DSoundInstance;
struct FMOD_INSTANCE;

class DSoundManager : public SoundManager {
 public:
  static constexpr int kMaxSounds = 512;
  static constexpr int kMaxChannels = 32;

  // window: none when sound is switched off. fmod: also start the sample music library,
  // which lets MP3 sounds be tried (it reports them unsupported here).
  DSoundManager(AudioWindow window, bool fmod, AudioHost& host);
  ~DSoundManager() override;
  DSoundManager(const DSoundManager&) = delete;
  DSoundManager& operator=(const DSoundManager&) = delete;

  bool Initialized() override;
  int LoadSound(const std::string& path) override;
  bool LoadSound(unsigned int id, const std::string& path) override;
  int LoadSilentSound(const std::string& path) override;
  void ReleaseSound(unsigned int id) override;
  float GetSoundDuration(int id) override;
  void SetVolume(double volume) override;
  bool SetBaseVolume(unsigned int id, double volume) override;
  bool SetBasePan(unsigned int id, int pan) override;
  SoundInstance* GetSoundInstance(unsigned int id) override;
  void ReleaseSounds() override;
  void ReleaseChannels() override;
  double GetMasterVolume() override;
  void SetMasterVolume(double volume) override;
  void Update() override;
  void SetCooperativeWindow(AudioWindow window, bool isWindowed) override;
  void StopAllSounds() override;
  int GetFreeSoundId() override;
  int GetNumSounds() override;
  void GetInstanceStats(int& total, int& free, int& playing) override;
  std::string GetSoundName(unsigned int id) override;
  bool SetSoundFadeOut(unsigned int id, bool flag, double speed) override;

  void SetCacheFolder(const std::string& folder) { cacheFolder_ = folder; }
  const std::string& GetCacheFolder() const { return cacheFolder_; }
  bool UsesFMod() const { return fmod_; }

  // The loaders of one format each; true when the slot holds the whole sound.
  bool LoadWAVSound(unsigned int id, const std::string& path);
  bool LoadFModSound(unsigned int id, const std::string& path);
  // An Ogg stream whose pages are damaged or cut plays what decodes of it: it is named once
  // as damaged, and whole (when given) is false, so that no cache keeps the part for good.
  bool LoadOGGSound(unsigned int id, const std::string& path, bool* whole = nullptr);
  bool LoadAUSound(unsigned int id, const std::string& path);
  // Writes the slot's samples as a cache file recording sourcePath and its time.
  bool WriteCachedSound(unsigned int id, const std::string& cachePath, const std::string& sourcePath);
  // The time a cache file records for its source: the archive entry's time when the file
  // layer reads the source from an archive, else the disk file's last-write time; 0 and
  // false when neither exists.
  static bool GetSourceFileTime(const std::string& path, uint64_t& fileTime);
  // The cache file for a sound path, or "" when the path gets none (absolute, too short,
  // or climbing out of the cache folder).
  std::string GetCachePath(const std::string& path) const;

  // For the instances.
  platform::SoundBuffer* SourceBuffer(unsigned int id) const;
  uint32_t SourceDataSize(unsigned int id) const { return id < kMaxSounds ? sourceDataSizes_[id] : 0; }
  double MasterVolumeFactor() const { return masterVolume_; }
  // The output the manager plays into, or null in silent mode (tests pull the mix from it).
  const std::shared_ptr<platform::AudioOutput>& Output() const { return output_; }

 private:
  int FindFreeChannel();
  void ReleaseFinishedInstances();
  bool RunLoadSequence(unsigned int id, const std::string& path);
  bool StoreSound(unsigned int id, PcmSound&& sound);
  void ReleaseSlot(unsigned int id);

  AudioHost& host_;
  std::shared_ptr<platform::AudioOutput> output_;
  std::unique_ptr<platform::SoundBuffer> sourceBuffers_[kMaxSounds];
  std::string sourceFileNames_[kMaxSounds];
  uint32_t sourceDataSizes_[kMaxSounds] = {};
  double baseVolumes_[kMaxSounds];
  int basePans_[kMaxSounds] = {};
  std::unique_ptr<DSoundInstance> playingInstances_[kMaxChannels];
  double masterVolume_ = 1.0;
  uint32_t lastReleaseTime_ = 0;
  struct FadeOutSetting {
    double speed;
    uint8_t flag;
  };
  std::map<unsigned int, FadeOutSetting> fadeOutSettings_;
  std::shared_ptr<FMOD_INSTANCE> fmodLibrary_;
  bool fmod_ = false;
  std::string cacheFolder_;
  // Guards the slot tables. Loading by path holds it for its whole search and load and
  // enters it again through ReleaseSound on the same thread; loading by id takes it only
  // to release the slot and to store the decoded sound.
  std::recursive_mutex lock_;
};

}  // namespace Nimb
