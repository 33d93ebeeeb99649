#pragma once
// Music through the sample music library: tracker modules, and sample songs decoded whole
// (from Ogg Vorbis, kept as WAV files in a cache folder) that play on the channel numbered
// like the song id. Volumes fade as in the module music interface.
#include <map>
#include <memory>
#include <string>

#include "engine/audio/AudioHost.h"
#include "engine/audio/FModInstance.h"
#include "engine/audio/MusicInterface.h"

namespace Nimb {

struct FModSongInfo {
  GvSample* sample = nullptr;
  GvModule* module = nullptr;
  double volume = 0.0;
  double volumeStep = 0.0;
  double maxVolume = 1.0;
  bool stopAtFadeEnd = false;
  bool loop = false;  // sample songs only
};

class FModMusicInterface : public MusicInterface {
 public:
  FModMusicInterface(std::shared_ptr<FMOD_INSTANCE> fmod, AudioWindow window, AudioHost& host);
  ~FModMusicInterface() override;

  bool LoadMusic(int songId, const std::string& path) override;
  void PlayMusic(int songId, int offset, bool noLoop) override;
  void StopMusic(int songId) override;
  void PauseMusic(int songId) override;
  void ResumeMusic(int songId) override;
  void StopAllMusic() override;
  void FadeIn(int songId, int offset, double speed, bool noLoop) override;
  void FadeOut(int songId, bool stopSong, double speed) override;
  void FadeOutAll(bool stopSong, double speed) override;
  void SetSongVolume(int songId, double volume) override;
  bool IsPlaying(int songId) override;
  void SetVolume(double volume) override;
  void Update() override;

  // Two sample files joined into one song whose loop replays the second part.
  bool LoadJoinedSampleSong(int songId, const std::string& firstPath, const std::string& secondPath, bool loop);
  // A sample song from path (without extension): its cached WAV, else path + ".ogg".
  bool LoadSampleSong(int songId, const std::string& path, bool loop);

  // The cache file for a sample path: named after the file and its full path, so files of
  // one name in different folders keep apart.
  std::string GetCachePath(const std::string& path) const;
  const FModSongInfo* GetSong(int songId) const;

 private:
  GvSample* LoadCachedSample(const std::string& path);
  FModSongInfo* Find(int songId);
  int AppliedVolume(const FModSongInfo& info) const;
  void ApplyVolume(int songId, const FModSongInfo& info);
  bool StoreSampleSong(int songId, GvSample* sample, bool loop);

  std::shared_ptr<FMOD_INSTANCE> fmod_;
  AudioHost& host_;
  std::map<int, FModSongInfo> songs_;
  double musicVolume_ = 1.0;
  int moduleVolumeScale_ = 100;
  int sampleVolumeScale_ = 100;
};

}  // namespace Nimb
