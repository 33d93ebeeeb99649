#pragma once
// A scripted player of the real program. It starts the game from its own entry and plays it
// as a person would, through window messages alone: a new gardener, a new game at a chosen
// pace, the intro comics, the map, a town and its quest givers, the farm shop, farm days
// (planting, watering, striking pests, gathering, selling) and their ends, on towards the win.
// Time runs on the engine's fixed step with no waiting. It keeps one line per farm day, and
// gives up, naming the day and the screen, when nothing moves for a while.
#include <cstdint>
#include <functional>
#include <iosfwd>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <tuple>
#include <vector>

#include "game/shell/GameShell.h"
#include "tools/play/PlayerEyes.h"
#include "tools/play/SpendChoice.h"
#include "tools/play/StuckWatch.h"

namespace zorel {
namespace green_vale {
class Game;
}  // namespace green_vale
}  // namespace zorel

namespace play {

class DayEndWatch;
class FastForwardClock;
class PlayerHand;

struct PlayOptions {
  std::string pace = "casual";  // the difficulty button to take: "casual" or "hardcore"
  // How the game starts: "new" (a new game, or the one saved when the main menu offers to
  // continue), "continue" (the autosave, through the main menu's play and "continue") or
  // "slot" (the first saved slot, through the load screen).
  std::string start = "new";
  // After each farm day, quit to the main menu through the game menu and continue the
  // autosave there: every day is played by a game read back from its save.
  bool quit_every_day = false;
  // After these farm days, and on coming to the shop of a farm this run did not start on,
  // quit to the main menu and end the program: the next run continues the autosave
  // ("-start=continue"). Each run of a game that is continued so goes on to the next stop.
  std::set<int> exit_after_days;
  bool exit_at_new_farm = false;
  // Game milliseconds between two drawn frames (a multiple of the player's 200 ms turn). The
  // game runs the same updates however often it is drawn; drawing is most of the player's
  // time, so a long game draws seldom. Pop-ups that come up over drawn frames take longer.
  int draw_gap_ms = 200;
  // Switch the 3-D acceleration off through the options, as a player may: the software
  // drawing costs a fraction of Mesa's 3-D on a machine without a graphics card.
  bool software = false;
  // Once this farm day has ended, save the game into the first slot through the game menu's
  // save, then play on (0: never).
  int save_slot_after_day = 0;
  // Give up when this many farm days pass without progress: no quest step, delivery, town or
  // farm opened (0: never).
  int progress_days = 8;
  std::string name = "Wren";     // the new gardener's name
  // The seed of the game's random numbers: the game runs in lock-step with its updates, so
  // the same options and seed play the same game on any machine at any load.
  uint32_t seed = 1;
  int last_day = 3;              // stop once this farm day has ended
  // Once this farm day has ended, keep to the farm it was played on: no more talks in the
  // town, no road on to another one (0: never). Days on one farm show whether memory levels
  // off once everything of the farm has been met.
  int stay_after_day = 0;
  int stuck_seconds = 120;       // simulated seconds without any change that count as stuck
  std::ostream* log = nullptr;   // one line per farm day, and why it stopped
  bool tips = false;             // keep the tutorial's tips on
  bool stop_after_first_sale = false;  // stop once the bouquets screen was left after a sale
  std::string stop_at_screen;          // stop once this screen is on top (empty: never)
  bool verbose = false;          // also each new screen and what it shows
  // Also "day N ended" at the very step the game ends each farm day, before its save (the
  // day's line comes at the player's look, up to a second of the day earlier).
  bool day_end_lines = false;
  bool heap_by_site = false;     // after each day's line, the live heap by allocating stack
  std::string stuck_shot;        // where the window's picture is saved when stuck (empty: not)
  // How long a flower, a thirsty plant or a prize stands on the field before the player
  // clicks it (a person's reaction; 0: at once). The game pays quick picks and waterings
  // double to fourfold within a second, so experience depends on it.
  int reaction_ms = 0;
  // A test's own set-up of the new game, called once when the game first stands (or, with
  // `set_up_screen`, when that screen first comes on top), and its look at the game before
  // the program ends; the player itself never calls the game.
  std::function<void(zorel::green_vale::Game&)> set_up;
  std::string set_up_screen;
  std::function<void(zorel::green_vale::Game&)> at_end;
};

struct DayLine {
  SeenFigures figures;  // as the day's end left them
  int quests = 0;       // quests open in the towns
  std::string location;  // the farm the day was played on
  unsigned long long resident_bytes = 0;  // the process's memory at the day's end
  unsigned long long heap_bytes = 0;      // the allocator's live bytes then (0: not told)
};

struct PlayResult {
  bool finished = false;  // reached the end of the last day asked for, or won
  bool won = false;       // the ending's comic was shown and closed
  bool stuck = false;
  int stuck_day = 0;
  std::string stuck_screen;
  std::string failure;  // what went wrong, for the report
  std::vector<DayLine> days;
  SeenFigures last;
  int starting_money = -1;  // as the first farm shop showed it
  int products_sold = 0;    // units sold one by one on the bouquets screen
  int bouquets_made = 0;    // orders filled on the bouquets screen
  int deliveries = 0;       // quest deliveries handed over
  int continues = 0;        // saved games continued (the autosave or a slot)
  bool exited_to_continue = false;  // ended at one of the stops of `exit_after_days` or a new farm
  int slots_saved = 0;      // games saved into a slot through the game menu
  bool no_progress = false;  // stopped because days passed without progress
  int talks = 0;            // quest dialogs opened
  int beds_bought = 0;
  int barrels_bought = 0;
  int crates_bought = 0;
  int plants_sold = 0;        // plants sold back to make room for a kind a delivery asks for
  int wells_bought = 0;
  int power_ups_bought = 0;    // levels of the owl, the altar, the statue, the horn, the clock
  int field_tips = 0;          // clicks on the field through a tip without a close button
  int money_before_sale = -1;  // on the first bouquets screen, as it opened
  int money_after_sale = -1;   // as the player left it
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
  void click_at_(int x, int y);  // a point of the game's picture
  void click_window_(const WindowPoint& at);
  // The stuck report names the player's last act: what, how often in a row and how long ago.
  void note_try_(const std::string& what);
  std::string last_try_text_() const;
  bool play_field_();
  bool act_on_field_tip_();
  bool act_in_shop_();
  void expect_panel_();  // a click that opens a pop-up of the shop was made
  bool act_on_bouquets_();
  bool act_in_town_();
  bool worth_a_talk_(const PlayerEyes::Holder& holder) const;
  bool staying_() const;  // past the day after which the player keeps to its farm
  bool act_in_dialog_();
  bool act_on_water_(const SeenFigures& figures);
  // A day's water for every bed: the waterings planned a plant (water_per_bed_), and a few
  // to spare.
  int day_water_() const;
  bool act_on_storages_(const SeenFigures& figures);
  // The well, or the power-ups, with what money is left over (SpendChoice): `well` says which.
  bool act_on_gold_sinks_(const SeenFigures& figures, bool well);
  // The products a delivery asks for and is still short of: kind and tier of each.
  std::vector<std::pair<std::string, int>> asked_() const;
  // The gold the player means to spend before the next day: a seed for each empty bed (of a
  // kind a delivery asks for where one is sold), one more when a kind asked for grows in no
  // bed, the water the barrels lack for a day and a crate after a day that filled them.
  int money_needed_() const;
  // The part of it without which the farm cannot go on: the day's water for what grows, a
  // seed when nothing does.
  int money_to_go_on_() const;
  bool act_on_replanting_(const SeenFigures& figures, const std::vector<PlayerEyes::Bed>& beds);
  const PlayerEyes::Seed& seed_to_plant_(const std::vector<PlayerEyes::Seed>& seeds) const;
  void note_day_end_();
  // Quit to the main menu and end the program there, at the stop `why` names.
  void exit_after_(const std::string& why);
  // The progress watchdog, at each day's end: stuck after `progress_days` days without a
  // quest step, a delivery or a town or farm opened, naming what the quests wait for.
  void watch_progress_(int day);
  // The quit to the main menu after a day, and the continue of the saved game; the save into
  // a slot after a day.
  bool act_on_quitting_(const std::string& screen);
  void show_screen_(const std::string& screen);
  void note_progress_(const std::string& screen);
  void stop_(const std::string& why);
  // Stuck: the reason, the last click and what it was for, and the window's picture.
  void stop_stuck_(const std::string& screen, const std::string& why);
  std::string control_at_(const WindowPoint& at) const;  // the enabled control under a window point
  void aim_at_(const PlayerEyes::Holder& holder);  // the giver the next click is meant for
  void log_(const std::string& line);

  PlayOptions options_;
  PlayResult result_;
  zorel::green_vale::App* app_ = nullptr;
  zorel::green_vale::GameSession* session_ = nullptr;
  bool set_up_done_ = false;
  std::unique_ptr<PlayerEyes> eyes_;
  std::unique_ptr<PlayerHand> hand_;
  std::unique_ptr<FastForwardClock> clock_;
  std::unique_ptr<DayEndWatch> day_end_watch_;  // with day_end_lines
  bool stopping_ = false;
  bool ending_closed_ = false;  // the OK of the ending's comic was clicked
  long long next_action_ms_ = 0;
  long long next_look_ms_ = 0;
  long long screen_since_ms_ = 0;
  StuckWatch unchanged_;  // since the figures, the field's clock or the controls last changed
  StuckWatch round_;      // since the last new day
  int round_day_ = 0;
  std::string last_signature_;
  std::string aim_;         // what the next click is meant for
  std::string last_screen_;
  int last_day_logged_ = 0;
  int day_running_ = 0;
  int field_turn_ = 0;
  bool tips_box_clicked_ = false;
  bool quit_pending_ = false;        // a day ended: quit to the main menu and continue
  bool exit_pending_ = false;        // and end the program there instead of continuing
  std::string exit_why_;             // the stop it ends at
  std::string first_farm_;           // the farm of the first farm shop this run came to
  bool slot_save_pending_ = false;   // a day ended: save into the first slot
  std::string progress_signature_;  // the quests, deliveries, towns and farms as last seen
  int progress_day_ = 0;             // the day they last changed
  int acts_on_screen_ = 0;
  int quests_taken_ = 0;
  std::vector<std::string> screens_seen_;
  int bouquets_day_ = -1;     // the day whose products were taken to the bouquets screen
  int bed_tries_day_ = -1;
  int bed_button_day_ = -1;   // the day the faint bed's own button was taken
  int town_trip_day_ = -1;
  int refused_day_ = -1;      // the day a giver showed no "yes" to a delivery thought ready
  int water_day_ = -1;           // the day water was bought (or found not for sale)
  int barrel_hovered_day_ = -1;    // the day the player last went from the shop to the town    // the day a bed was last tried for
  bool crate_hovered_ = false;
  std::map<std::tuple<int, int, int>, long long> first_seen_;  // field targets by kind and place
  int full_crates_day_ = -1;  // the last day that ended with the crates full
  // Waterings a day planned for each bed: one more after each day whose barrels ran dry well
  // before its end (a longer day, a thirstier plant, the hard pace's dearer upgrades).
  int water_per_bed_ = 3;
  int dry_day_ = -1;  // the last day the barrels ran dry
  int storage_day_ = -1;      // the day a barrel or a crate was last looked at in the shop
  int* buying_ = nullptr;     // the count a purchase panel open now adds to
  int bed_clicks_ = 0;        // clicks on empty beds, which take turns
  int water_tries_day_ = -1;  // the day, and the clicks on "Buy water" made that day
  int water_tries_ = 0;
  int replant_day_ = -1;      // the day a plant was last sold to make room for another kind
  int sink_day_ = -1;                // the day, and the kinds of well or power-up whose button
  std::set<std::string> sink_tried_;  // was clicked that day
  bool selling_ = false;      // the sale panel open now was asked for
  long long panel_due_ms_ = 0;  // until then, and that many frames drawn, a pop-up of the
  int panel_due_frame_ = 0;     // shop is awaited
  int last_money_seen_ = 0;
  int last_products_seen_ = 0;
  std::string last_try_;      // the player's last act, its count in a row and its time
  int last_try_times_ = 0;
  long long last_try_ms_ = 0;
};

}  // namespace play
