#pragma once
// The fade bookkeeping both music interfaces keep per song: the volume step each update
// adds (negative while fading out), and whether the song stops when the fade reaches silence.

namespace Nimb {

template <typename SongInfo>
void StartFadeOut(SongInfo* info, bool stopSong, double speed) {
  if (!info) return;
  info->volumeStep = -speed;
  info->stopAtFadeEnd = stopSong;
}

template <typename SongMap>
void StartFadeOutAll(SongMap& songs, bool stopSong, double speed) {
  for (auto& song : songs) StartFadeOut(&song.second, stopSong, speed);
}

// One update's fade step: the volume moves by its step and the fade ends at the song's
// maximum or at silence. True when a fade-out reached silence on a song that is to stop.
template <typename SongInfo>
bool StepFade(SongInfo& info) {
  info.volume += info.volumeStep;
  if (info.maxVolume < info.volume) {
    info.volume = info.maxVolume;
    info.volumeStep = 0.0;
  } else if (info.volume < 0.0) {
    info.volume = 0.0;
    info.volumeStep = 0.0;
    return info.stopAtFadeEnd;
  }
  return false;
}

}  // namespace Nimb
