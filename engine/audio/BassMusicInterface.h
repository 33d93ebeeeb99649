#pragma once
// Music through the module music library: tracker modules, and streams (WAV, Ogg Vorbis)
// played from memory. Each song's volume fades towards its maximum under the caller's
// control, on top of one music volume for all songs.
#include <cstdint>
#include <map>
#include <memory>
#include <vector>

#include "engine/audio/AudioHost.h"
#include "engine/audio/BassInstance.h"
#include "engine/audio/MusicInterface.h"

namespace Nimb {

struct BassMusicInfo {
  uint32_t musicHandle = 0;   // a module's handle, or 0
  uint32_t streamHandle = 0;  // a stream's handle, or 0
  std::vector<uint8_t> streamData;  // the file a stream plays from, kept while it exists
  double volume = 0.0;
  double volumeStep = 0.0;
  double maxVolume = 1.0;
  bool stopAtFadeEnd = false;

  uint32_t GetHandle() const { return musicHandle ? musicHandle : streamHandle; }
};

class BassMusicInterface : public MusicInterface {
 public:
  BassMusicInterface(std::shared_ptr<BASS_INSTANCE> bass, AudioWindow window);
  ~BassMusicInterface() override;

  bool LoadMusic(int songId, const std::string& path) override;
  void PlayMusic(int songId, int offset, bool noLoop) override;
  void StopMusic(int songId) override;
  void PauseMusic(int songId) override;
  void ResumeMusic(int songId) override;
  void StopAllMusic() override;
  void UnloadMusic(int songId) override;
  void UnloadAllMusic() override;
  void PauseAllMusic() override;
  void ResumeAllMusic() override;
  void FadeIn(int songId, int offset, double speed, bool noLoop) override;
  void FadeOut(int songId, bool stopSong, double speed) override;
  void FadeOutAll(bool stopSong, double speed) override;
  void SetSongVolume(int songId, double volume) override;
  void SetSongMaxVolume(int songId, double maxVolume) override;
  bool IsPlaying(int songId) override;
  void SetVolume(double volume) override;
  void SetMusicAmplify(int songId, double amplification) override;
  void Update() override;

  // The record of a song, or null (tests).
  const BassMusicInfo* GetSong(int songId) const;

 private:
  BassMusicInfo* Find(int songId);
  void ApplyVolume(const BassMusicInfo& info);
  void StartModuleAt(const BassMusicInfo& info, int offset, uint32_t flags);
  void StartStream(const BassMusicInfo& info, int offset, bool noLoop);
  void FreeSong(BassMusicInfo& info);

  std::shared_ptr<BASS_INSTANCE> bass_;
  std::map<int, BassMusicInfo> songs_;
  int globalVolumeScale_ = 40;
  uint32_t moduleLoadFlags_ = 4;
};

}  // namespace Nimb
