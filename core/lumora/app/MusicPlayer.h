#pragma once
// Plays the music tracks named in a play-list file (one path per line) one after another or
// in random order, fading each new track in and the previous one out. Its owner calls update
// once per application step so that a finished track leads to the next.
#include <list>
#include <string>
#include <vector>

namespace zorel {
namespace lumora {

class MusicPlayer {
 public:
  static constexpr int kSequential = 0;
  static constexpr int kRandom = 1;

  MusicPlayer() = default;
  // Stops the current track at once and unloads every faded track that has ended.
  ~MusicPlayer();
  MusicPlayer(const MusicPlayer&) = delete;
  MusicPlayer& operator=(const MusicPlayer&) = delete;

  // False when the file cannot be opened (nothing changes). Line ends (LF or CR LF) are cut
  // and blank lines skipped. The current track is not touched.
  bool load_play_list(const std::string& path);
  void play();
  // Fades the current track out; the next play starts a sequential list from its start.
  void stop();
  void pause();
  void resume();
  // Fades the current track out and starts the next entry that loads.
  void next_track();
  void update();

  bool is_playing() const { return playing_; }
  bool is_paused() const { return paused_; }
  int mode() const { return mode_; }
  void set_mode(int mode) { mode_ = mode; }
  void set_fade_in_speed(double speed) { fade_in_speed_ = speed; }
  void set_fade_out_speed(double speed) { fade_out_speed_ = speed; }
  const std::string& play_list_path() const { return play_list_path_; }
  const std::vector<std::string>& play_list() const { return play_list_; }
  int current_id() const { return current_id_; }
  int current_index() const { return current_index_; }

 private:
  void fade_out_current_();

  bool playing_ = false;
  bool paused_ = false;
  int mode_ = kSequential;
  std::vector<std::string> play_list_;
  int current_id_ = -1;
  int current_index_ = -1;
  std::list<int> fading_;
  double fade_in_speed_ = 0.002;
  double fade_out_speed_ = 0.002;
  std::string play_list_path_;
};

}  // namespace lumora
}  // namespace zorel
