#include "core/lumora/app/MusicPlayer.h"

#include "core/Profiler.h"
#include "core/lumora/sound/SoundCache.h"
#include "engine/base/DataFileReport.h"
#include "engine/app/NimbAppBase.h"
#include "engine/base/Random15.h"
#include "engine/base/PakInterfaceBase.h"
#include "engine/audio/SoundManager.h"

namespace zorel {
namespace lumora {

MusicPlayer::~MusicPlayer() {
  if (current_id_ != -1) {
    stop_music(current_id_);
    fading_.push_back(current_id_);
    current_id_ = -1;
  }
  for (int id : fading_)
    if (!is_music_playing(id)) unload_music(id);
}

bool MusicPlayer::load_play_list(const std::string& path) {
  Nimb::PFILE* file = Nimb::p_fopen(path.c_str(), "r");
  if (file == nullptr) {
    Nimb::ReportMissingDataFile(path, "the music player");
    return false;
  }
  play_list_path_ = path;
  play_list_.clear();
  std::string line;
  char buffer[1024];
  auto finish_line = [this, &line] {
    // A path never ends in a line-end character: a list written with CR LF reads as with LF.
    while (!line.empty() && (line.back() == '\n' || line.back() == '\r')) line.pop_back();
    if (!line.empty()) play_list_.push_back(line);
    line.clear();
  };
  while (Nimb::p_fgets(buffer, sizeof buffer, file) != nullptr) {
    line += buffer;
    // A line longer than the buffer arrives in pieces: it is one entry all the same.
    if (!line.empty() && line.back() == '\n') finish_line();
  }
  finish_line();
  Nimb::p_fclose(file);
  return true;
}

void MusicPlayer::play() {
  playing_ = true;
  next_track();
}

void MusicPlayer::stop() {
  ProfileScope scope("MusicPlayer::stop()");
  playing_ = false;
  fade_out_current_();
  current_index_ = -1;
}

void MusicPlayer::pause() {
  paused_ = true;
  pause_all_music();
}

void MusicPlayer::resume() {
  paused_ = false;
  resume_all_music();
}

void MusicPlayer::fade_out_current_() {
  if (current_id_ == -1) return;
  fade_out_music(current_id_, true, fade_out_speed_);
  fading_.push_back(current_id_);
  current_id_ = -1;
}

void MusicPlayer::next_track() {
  Nimb::SoundManager* sounds = Nimb::gApplication ? Nimb::gApplication->mSoundManager : nullptr;
  if (sounds == nullptr || !sounds->Initialized()) return;
  fade_out_current_();
  const int size = static_cast<int>(play_list_.size());
  if (size == 0) return;
  int index;
  if (mode_ == kSequential)
    index = current_index_ < 0 || current_index_ + 1 >= size ? 0 : current_index_ + 1;
  else if (mode_ == kRandom)
    index = Nimb::Rand15() % size;
  else
    return;
  // An entry that does not load is passed over, so one bad file never ends the music; once
  // every entry has failed, playback rests until it is started again.
  for (int tried = 0; tried < size; ++tried, index = (index + 1) % size) {
    const int id = load_music(play_list_[static_cast<size_t>(index)]);
    if (id == -1) {
      Nimb::ReportMissingDataFile(play_list_[static_cast<size_t>(index)], "the play list " + play_list_path_);
      continue;
    }
    current_index_ = index;
    current_id_ = id;
    fade_in_music(id, 0, fade_in_speed_, true);
    return;
  }
}

void MusicPlayer::update() {
  ProfileScope scope("MusicPlayer::update()");
  if (!playing_ || paused_ || current_id_ == -1) return;
  for (auto it = fading_.begin(); it != fading_.end();) {
    if (!is_music_playing(*it)) {
      unload_music(*it);
      it = fading_.erase(it);
    } else {
      ++it;
    }
  }
  if (!is_music_playing(current_id_)) next_track();
}

}  // namespace lumora
}  // namespace zorel
