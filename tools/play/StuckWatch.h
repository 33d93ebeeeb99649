#pragma once
// How long the game has gone without a change, in the game's own time: the milliseconds of its
// updates, less those run while a loading worker holds the screen. The player's fast clock
// runs its updates back to back, so a worker that reads the disk in real time lets any number
// of them pass, more the busier the machine; outside loading nothing the player waits for
// depends on the machine's pace, so the count cannot reach the limit because of load.
namespace play {

class StuckWatch {
 public:
  // A look at the game: its time now (its update count in milliseconds), whether a loading
  // worker holds it, and whether what the watch follows changed since the last look. The
  // stretch since the last look counts only when the game is not loading.
  void look(long long game_ms, bool loading, bool changed) {
    if (last_look_ms_ >= 0 && !loading) unchanged_ms_ += game_ms - last_look_ms_;
    last_look_ms_ = game_ms;
    if (changed) unchanged_ms_ = 0;
  }
  long long unchanged_ms() const { return unchanged_ms_; }
  // Stuck once the time without a change is past the limit.
  bool past(long long limit_ms) const { return unchanged_ms_ > limit_ms; }

 private:
  long long last_look_ms_ = -1;
  long long unchanged_ms_ = 0;
};

}  // namespace play
