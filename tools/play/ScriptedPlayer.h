#pragma once
// A scripted player of the real program. It starts the game from its own entry and plays it
// as a person would, through window messages alone: a new gardener, a new game at a chosen
// pace, the intro comics, the map, a town and its quest givers, the farm shop, farm days
// (planting, watering, striking pests, gathering, selling) and their ends, on towards the win.
// Time runs on the engine's fixed step with no waiting. It keeps one line per farm day, and
// gives up, naming the day and the screen, when nothing moves for a while.
#include <iosfwd>
#include <memory>
#include <string>
#include <vector>

#include "game/shell/GameShell.h"
#include "tools/play/PlayerEyes.h"

namespace play {

class FastForwardClock;
class PlayerHand;

struct PlayOptions {
  std::string pace = "casual";  // the difficulty button to take: "casual" or "hardcore"
  std::string name = "Wren";     // the new gardener's name
  int last_day = 3;              // stop once this farm day has ended
  int stuck_seconds = 120;       // simulated seconds without any change that count as stuck
  std::ostream* log = nullptr;   // one line per farm day, and why it stopped
  bool tips = false;             // keep the tutorial's tips on
  bool verbose = false;          // also each new screen and what it shows
};

struct DayLine {
  SeenFigures figures;  // as the day's end left them
  int quests = 0;       // quests taken so far
};

struct PlayResult {
  bool finished = false;  // reached the end of the last day asked for
  bool stuck = false;
  int stuck_day = 0;
  std::string stuck_screen;
  std::string failure;  // what went wrong, for the report
  std::vector<DayLine> days;
  SeenFigures last;
  int starting_money = -1;  // as the first farm shop showed it
};

class ScriptedPlayer {
 public:
  explicit ScriptedPlayer(PlayOptions options);
  ~ScriptedPlayer();

  zorel::green_vale::ShellHooks hooks();
  const PlayResult& result() const { return result_; }

 private:
  void begin_(zorel::green_vale::GameSession& session, zorel::green_vale::App& app);
  void turn_();
  bool act_(const std::string& screen);
  bool click_(const std::string& control);
  void click_at_(int x, int y);
  bool play_field_();
  void note_day_end_();
  void show_screen_(const std::string& screen);
  void note_progress_(const std::string& screen);
  void stop_(const std::string& why);
  void log_(const std::string& line);

  PlayOptions options_;
  PlayResult result_;
  zorel::green_vale::App* app_ = nullptr;
  std::unique_ptr<PlayerEyes> eyes_;
  std::unique_ptr<PlayerHand> hand_;
  std::unique_ptr<FastForwardClock> clock_;
  bool stopping_ = false;
  long long next_action_ms_ = 0;
  long long next_look_ms_ = 0;
  long long last_change_ms_ = 0;
  long long screen_since_ms_ = 0;
  int round_day_ = 0;
  long long round_since_ms_ = 0;
  std::string last_signature_;
  std::string last_screen_;
  int last_day_logged_ = 0;
  int day_running_ = 0;
  int field_turn_ = 0;
  bool tips_box_clicked_ = false;
  int acts_on_screen_ = 0;
  int quests_taken_ = 0;
  std::vector<std::string> screens_seen_;
};

}  // namespace play
