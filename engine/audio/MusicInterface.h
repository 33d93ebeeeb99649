#pragma once
// Music songs named by ids the caller chooses. This base plays nothing: it stands in when
// sound is off or no music library could be loaded.
#include <string>

namespace Nimb {

class MusicInterface {
 public:
  virtual ~MusicInterface() = default;
  virtual bool LoadMusic(int /*songId*/, const std::string& /*path*/) { return false; }
  // offset: a pattern order for modules, a byte position for streams; -1 for none.
  virtual void PlayMusic(int /*songId*/, int /*offset*/, bool /*noLoop*/) {}
  virtual void StopMusic(int /*songId*/) {}
  virtual void PauseMusic(int /*songId*/) {}
  virtual void ResumeMusic(int /*songId*/) {}
  virtual void StopAllMusic() {}
  virtual void UnloadMusic(int /*songId*/) {}
  virtual void UnloadAllMusic() {}
  virtual void PauseAllMusic() {}
  virtual void ResumeAllMusic() {}
  virtual void FadeIn(int /*songId*/, int /*offset*/, double /*speed*/, bool /*noLoop*/) {}
  virtual void FadeOut(int /*songId*/, bool /*stopSong*/, double /*speed*/) {}
  virtual void FadeOutAll(bool /*stopSong*/, double /*speed*/) {}
  virtual void SetSongVolume(int /*songId*/, double /*volume*/) {}
  virtual void SetSongMaxVolume(int /*songId*/, double /*maxVolume*/) {}
  virtual bool IsPlaying(int /*songId*/) { return false; }
  // The music volume for all songs, 0 to 1.
  virtual void SetVolume(double /*volume*/) {}
  virtual void SetMusicAmplify(int /*songId*/, double /*amplification*/) {}
  // Once per engine update: advances the fades.
  virtual void Update() {}
};

}  // namespace Nimb
