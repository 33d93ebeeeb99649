#pragma once
// The fade-out bookkeeping both music interfaces keep per song: a negative volume step,
// and whether the song stops when the fade reaches silence.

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

}  // namespace Nimb
