#include "tools/play/ScriptedPlayer.h"

#include <algorithm>
#include <cstdlib>
#include <map>
#include <ostream>
#include <set>
#include <sstream>

#include "core/LockStep.h"
#include "game/app/App.h"
#include "game/app/AppOptionsTarget.h"
#include "game/app/Options.h"
#include "game/session/GameSession.h"
#include "game/state/Game.h"
#include "platform/MemoryStatus.h"
#include "tools/play/DayEndWatch.h"
#include "tools/play/FastForwardClock.h"
#include "tools/play/PlayerHand.h"

namespace play {

namespace gv = zorel::green_vale;

namespace {

// The game time of the player's turn: at each wait the clock moves on by enough for this many
// milliseconds of updates (twenty of 10 ms).
constexpr uint32_t kTurnMs = 200;
// A person's pause between two acts: screens fade and buttons light up meanwhile.
constexpr long long kActGapMs = 300;
constexpr long long kLookGapMs = 100;
constexpr long long kTownGlanceMs = 2000;
// How long a pop-up of the shop may take to come up after the click that opens it: its
// come-up steps only after drawn frames, and the fast clock runs ahead of the drawing.
constexpr long long kPanelWaitMs = 3000;
constexpr int kPanelWaitFrames = 30;
// The most water a day the player plans for a bed (it starts at three waterings).
constexpr int kMostWaterPerBed = 8;
// Barrels empty with more of the day left than this: the day's water was too little.
constexpr int kDryLeftSeconds = 10;
// The statistics panel's strip along the top of the farm day.
constexpr int kPanelBottom = 64;

// The comic the ending shows once the last talk is answered.
bool is_ending(const std::string& screen) { return screen.rfind("root/win_var_", 0) == 0; }

}  // namespace

// The game runs in lock-step with its updates from its start: the same options and seed make
// the same game, however busy the machine.
ScriptedPlayer::ScriptedPlayer(PlayOptions options) : options_(std::move(options)) {
  zorel::set_lock_step(true, options_.seed);
}
ScriptedPlayer::~ScriptedPlayer() { zorel::set_lock_step(false); }

gv::ShellHooks ScriptedPlayer::hooks() {
  gv::ShellHooks hooks;
  hooks.before_loop = [this](gv::GameSession& session, gv::App& app) { begin_(session, app); };
  hooks.before_end = [this](gv::GameSession& session, gv::App&) {
    if (eyes_) result_.last = eyes_->figures();
    if (options_.at_end && session.get_game()) options_.at_end(*session.get_game());
  };
  return hooks;
}

void ScriptedPlayer::begin_(gv::GameSession& session, gv::App& app) {
  app_ = &app;
  session_ = &session;
  eyes_ = std::make_unique<PlayerEyes>(session, app);
  hand_ = std::make_unique<PlayerHand>(app.GetMainWindow());
  if (options_.day_end_lines)
    day_end_watch_ = std::make_unique<DayEndWatch>([this](int day) { log_("day " + std::to_string(day) + " ended"); });
  // The loop draws after at most ten times its multiplier updates (a tenth of a second of
  // game time each); its period is the frame time over the multiplier, and each wait moves the
  // clock by a stretch worth one turn of updates: a turn every 200 ms and a drawn frame every
  // draw gap, at 2 (the default) 20 updates and a draw a turn.
  const int draw_gap = std::max(static_cast<int>(kTurnMs), options_.draw_gap_ms / 100 * 100);
  const double multiplier = draw_gap / 100.0;
  const auto stretch = static_cast<uint32_t>(kTurnMs / multiplier);
  clock_ = std::make_unique<FastForwardClock>(stretch, [this] { turn_(); });
  app.SetClock(clock_.get());
  // Time owed by the system clock until now is not the game's: the updates start in step
  // with the player's turns.
  app.ClearUpdateBacklog();
  // The loop waits (and so hands the player its turn) instead of spinning, and runs a few
  // updates per drawn frame.
  app.mAllowSleep = true;
  app.mUpdateMultiplier = multiplier;
  if (options_.software && gv::acceleration_option()) {
    // As the options screen does when the box is unticked; kept for the runs that continue.
    gv::set_acceleration_option(false);
    gv::AppOptionsTarget target(app);
    gv::apply_options(target);
  }
}

void ScriptedPlayer::log_(const std::string& line) {
  if (options_.log) *options_.log << line << std::endl;
}

void ScriptedPlayer::stop_(const std::string& why) {
  if (stopping_) return;
  stopping_ = true;
  if (!why.empty()) log_(why);
  app_->Shutdown();
}

bool ScriptedPlayer::click_(const std::string& control) {
  SeenControl seen;
  if (!eyes_->find(control, seen)) return false;
  aim_ = control;
  click_at_(seen.centre_x(), seen.centre_y());
  return true;
}

void ScriptedPlayer::click_at_(int x, int y) { click_window_(eyes_->window_point(x, y)); }

std::string ScriptedPlayer::control_at_(const WindowPoint& at) const {
  // Controls stand where the game's picture puts them.
  const WindowPoint on = eyes_->picture_point(at);
  std::string under;
  for (const SeenControl& c : eyes_->controls())
    if (c.enabled && on.x >= c.x && on.y >= c.y && on.x < c.x + c.width && on.y < c.y + c.height) under = c.path;
  return under;
}

void ScriptedPlayer::click_window_(const WindowPoint& at) {
  const std::string under = control_at_(at);
  const std::string what = "click " + std::to_string(at.x) + "," + std::to_string(at.y) +
                           (under.empty() ? "" : " on " + under) + (aim_.empty() ? "" : " for " + aim_);
  aim_.clear();
  if (options_.verbose) log_("[" + std::to_string(eyes_->now_ms() / 1000.0) + " s] " + what);
  note_try_(what);
  hand_->click(at.x, at.y);
}

void ScriptedPlayer::aim_at_(const PlayerEyes::Holder& holder) {
  std::ostringstream aim;
  aim << "giver " << holder.name << (holder.has_new ? " (new quest)" : "") << (holder.can_deliver ? " (delivery)" : "")
      << (holder.has_story ? " (story)" : "") << ", its figure at " << holder.figure.x - holder.where.x << ","
      << holder.figure.y - holder.where.y << " of its " << holder.where.width << "x" << holder.where.height
      << " picture";
  aim_ = aim.str();
}

void ScriptedPlayer::note_try_(const std::string& what) {
  last_try_times_ = what == last_try_ ? last_try_times_ + 1 : 1;
  last_try_ = what;
  last_try_ms_ = eyes_->now_ms();
}

std::string ScriptedPlayer::last_try_text_() const {
  if (last_try_.empty()) return "the player tried nothing yet";
  std::ostringstream text;
  text << "last tried: " << last_try_;
  if (last_try_times_ > 1) text << " (" << last_try_times_ << " times in a row)";
  text << ", " << (eyes_->now_ms() - last_try_ms_) / 1000 << " s before";
  return text.str();
}

void ScriptedPlayer::stop_stuck_(const std::string& screen, const std::string& why) {
  const SeenFigures f = eyes_->figures();
  result_.stuck = true;
  result_.stuck_day = f.day;
  result_.stuck_screen = screen;
  if (options_.verbose) show_screen_(screen);
  std::string line = "stuck: day " + std::to_string(f.day) + ", screen \"" + screen + "\", " + why;
  line += "; " + last_try_text_();
  if (!options_.stuck_shot.empty())
    line += app_->SaveScreenshot(options_.stuck_shot) ? "; window saved to " + options_.stuck_shot
                                                       : "; the window could not be saved to " + options_.stuck_shot;
  stop_(line);
}

void ScriptedPlayer::note_progress_(const std::string& screen) {
  const SeenFigures f = eyes_->figures();
  const FieldView field = eyes_->field();
  std::ostringstream signature;
  signature << screen << ' ' << f.day << ' ' << f.money << ' ' << f.experience << ' ' << f.medals << ' '
            << field.seconds_left << ' ' << eyes_->controls().size();
  // Both counts run on the game's own time, loading apart (StuckWatch): load cannot fill them.
  const long long now = eyes_->now_ms();
  const bool loading = app_->IsLoading();
  const long long allowance = options_.stuck_seconds * 1000LL;
  // Screens that change yet lead nowhere: no new day for five times the allowance.
  round_.look(now, loading, f.day != round_day_);
  round_day_ = f.day;
  if (round_.past(5 * allowance)) {
    stop_stuck_(screen, "going round without a new day for " + std::to_string(5 * options_.stuck_seconds) + " s");
    return;
  }
  // The screen's name is part of the signature: a new screen is a change.
  unchanged_.look(now, loading, signature.str() != last_signature_);
  last_signature_ = signature.str();
  if (unchanged_.past(allowance))
    stop_stuck_(screen, "nothing changed for " + std::to_string(options_.stuck_seconds) + " s");
}

void ScriptedPlayer::note_day_end_() {
  const FieldView field = eyes_->field();
  const SeenFigures f = eyes_->figures();
  if (!field.on_field || f.day <= last_day_logged_) return;
  // The dial still stands at the last day's end until the new day's clock starts.
  if (field.seconds_left > 0) day_running_ = f.day;
  if (field.seconds_left > 0 || day_running_ != f.day) return;
  last_day_logged_ = f.day;
  if (eyes_->products() >= eyes_->crate_capacity()) full_crates_day_ = f.day;
  // Plants left thirsty with the barrels empty die: the next days take more water a bed.
  if (dry_day_ == f.day) water_per_bed_ = std::min(water_per_bed_ + 1, kMostWaterPerBed);
  DayLine line;
  line.figures = f;
  line.quests = eyes_->open_quests();
  line.location = eyes_->location();
  line.resident_bytes = eyes_->resident_bytes();
  line.heap_bytes = eyes_->live_heap_bytes();
  result_.days.push_back(line);
  std::ostringstream text;
  text << "day " << f.day << ": money " << f.money << ", experience " << f.experience << ", level " << f.level
       << ", medals " << f.medals << ", open quests " << line.quests << ", at " << line.location << "; sold "
       << result_.products_sold << ", bouquets " << result_.bouquets_made << ", deliveries " << result_.deliveries
       << ", beds bought " << result_.beds_bought << ", barrels " << result_.barrels_bought << ", crates "
       << result_.crates_bought << ", plants sold " << result_.plants_sold << ", wells " << result_.wells_bought
       << ", power-ups " << result_.power_ups_bought << "; crates hold " << eyes_->products() << " of "
       << eyes_->crate_capacity() << "; resident " << line.resident_bytes / 1024 << " KiB, heap "
       << line.heap_bytes / 1024 << " KiB";
  log_(text.str());
  // Under the address sanitizer only: the sites that hold the heap, to tell what grows.
  if (options_.heap_by_site) platform::PrintHeapBySite();
  if (f.day >= options_.last_day) {
    result_.finished = true;
    stop_("");
    return;
  }
  watch_progress_(f.day);
  if (options_.save_slot_after_day == f.day && !stopping_) slot_save_pending_ = true;
  if (options_.quit_every_day && !stopping_) quit_pending_ = true;
  if (options_.exit_after_days.count(f.day) && !stopping_) exit_after_("day " + std::to_string(f.day));
}

void ScriptedPlayer::exit_after_(const std::string& why) {
  quit_pending_ = exit_pending_ = true;
  exit_why_ = why;
}

void ScriptedPlayer::watch_progress_(int day) {
  std::ostringstream signature;
  signature << eyes_->quest_steps() << " deliveries " << result_.deliveries << " towns " << eyes_->open_towns().size();
  if (gv::Game* game = session_->get_game()) signature << " farms " << game->enabled_farms().size();
  if (signature.str() != progress_signature_) {
    progress_signature_ = signature.str();
    progress_day_ = day;
    return;
  }
  if (options_.progress_days <= 0 || day - progress_day_ < options_.progress_days) return;
  result_.no_progress = true;
  const int days = day - progress_day_;
  std::string why = "no progress for " + std::to_string(days) + (days == 1 ? " day" : " days") +
                    " (no quest step, delivery, town or farm opened since day " + std::to_string(progress_day_) +
                    "); waiting on:";
  const std::vector<std::string> waits = eyes_->waited_on();
  for (const std::string& wait : waits) why += " [" + wait + "]";
  if (waits.empty()) why += " nothing a giver offers";
  stop_stuck_(eyes_->screen(), why);
}

void ScriptedPlayer::show_screen_(const std::string& screen) {
  std::ostringstream shown;
  shown << "[" << eyes_->now_ms() / 1000.0 << " s] screen " << screen;
  for (const SeenControl& c : eyes_->controls())
    shown << "\n    " << c.path << " (" << c.x << "," << c.y << " " << c.width << "x" << c.height << ")"
          << (c.enabled ? "" : " off");
  shown << "\n    wanted:";
  for (const auto& wanted : eyes_->wanted_items()) shown << " " << wanted.first << " x" << wanted.second;
  shown << (eyes_->delivery_ready() ? "; a delivery is ready" : "") << "; products " << eyes_->products()
        << ", water " << eyes_->water();
  const SeenFigures f = eyes_->figures();
  shown << "\n    money " << f.money << ", beds " << eyes_->planted_beds() << " planted and " << eyes_->empty_beds()
        << " empty, cheapest seed " << eyes_->cheapest_seed_price() << ", next bed " << eyes_->next_bed_price()
        << "; growing:";
  for (const PlayerEyes::Bed& bed : eyes_->built_beds()) shown << " " << (bed.plant.empty() ? "-" : bed.plant);
  const std::vector<PlayerEyes::Seed> seeds = eyes_->offered_seeds();
  if (!seeds.empty()) {
    shown << "\n    seeds offered:";
    for (const PlayerEyes::Seed& seed : seeds)
      shown << " " << seed.plant << " " << seed.price << (seed.affordable ? "" : " (too dear)");
  }
  const FieldView field = eyes_->field();
  if (field.on_field) {
    shown << "\n    field: " << field.seconds_left << " s left, " << eyes_->planted_beds() << " planted;";
    for (const FieldTarget& t : field.targets) shown << " " << t.kind << "@" << t.x << "," << t.y;
  }
  log_(shown.str());
}

void ScriptedPlayer::turn_() {
  if (stopping_ || app_ == nullptr) return;
  // A look every tenth of a simulated second, as often as a person could.
  const long long look = eyes_->now_ms();
  if (look < next_look_ms_) return;
  next_look_ms_ = look + kLookGapMs;
  if (day_end_watch_ && session_->get_game()) day_end_watch_->watch(*session_->get_game());
  const std::string screen = eyes_->screen();
  if (options_.set_up && !set_up_done_ && session_->get_game() &&
      (options_.set_up_screen.empty() || screen == options_.set_up_screen)) {
    set_up_done_ = true;
    options_.set_up(*session_->get_game());
  }
  if (screen != last_screen_) {
    last_screen_ = screen;
    screen_since_ms_ = eyes_->now_ms();
    acts_on_screen_ = 0;
    if (screen == "root/quest_dialog") ++result_.talks;
    if (options_.verbose) show_screen_(screen);
    // Past the ending's comic and the medals it brings.
    if (ending_closed_ && !is_ending(screen) && screen != "root/screens/gain_medal_screen") {
      result_.won = result_.finished = true;
      const SeenFigures f = eyes_->figures();
      stop_("won on day " + std::to_string(f.day) + ": money " + std::to_string(f.money) + ", experience " +
            std::to_string(f.experience) + ", level " + std::to_string(f.level) + ", medals " +
            std::to_string(f.medals));
      return;
    }
    if (!options_.stop_at_screen.empty() && screen == options_.stop_at_screen) {
      result_.finished = true;
      stop_("reached " + screen + " on day " + std::to_string(eyes_->figures().day));
      return;
    }
  }
  note_progress_(screen);
  if (stopping_) return;
  note_day_end_();
  if (stopping_) return;
  const long long now = eyes_->now_ms();
  if (now < next_action_ms_) return;
  if (act_(screen)) next_action_ms_ = now + kActGapMs;
}

// The buttons a player takes on each screen of the road, the first one shown winning.
const std::map<std::string, std::vector<std::string>>& road_buttons() {
  static const std::map<std::string, std::vector<std::string>> buttons = {
      {"root/main_menu", {"/adventure"}},
      {"root/first_comics", {"/ok"}},
      // The comic that opens each farm's story: its OK goes on to the town.
      {"root/location_1_comix", {"/ok"}},
      {"root/location_2_comix", {"/ok"}},
      {"root/location_3_comix", {"/ok"}},
      {"root/location_4_comix", {"/ok"}},
      {"root/location_5_comix", {"/ok"}},
      // The ending's comic, one for each choice in the last talk.
      {"root/win_var_1_comics", {"/ok"}},
      {"root/win_var_2_comics", {"/ok"}},
      {"root/continue_day_screen", {"/cancel"}},
      {"root/screens/gain_medal_screen", {"/back"}},
      {"root/message_screen", {"/yes", "/ok"}},
      // The last gardener comes preselected when the program starts again.
      {"root/select_user", {"/ok"}},
  };
  return buttons;
}

bool ScriptedPlayer::act_on_quitting_(const std::string& screen) {
  if (exit_pending_ && !quit_pending_ && screen == "root/main_menu") {
    result_.finished = result_.exited_to_continue = true;
    stop_("quit after " + exit_why_ + " to continue in a new run");
    return true;
  }
  // The first time at the shop of a farm this run did not start on: before its first day.
  if (options_.exit_at_new_farm && screen == "root/shop_screen_farm" && !exit_pending_) {
    const std::string farm = eyes_->location();
    if (first_farm_.empty()) first_farm_ = farm;
    if (farm != first_farm_) exit_after_("coming to " + farm);
  }
  if (screen == "root/new_or_continue_game") {
    if (options_.start == "slot" && result_.continues == 0) return click_("/load");
    if (!click_("/continue_game")) return false;
    ++result_.continues;
    log_("continued the autosave");
    return true;
  }
  if (screen == "root/screens/load_game") {
    // The autosave's row is "slot_autosave"; the saved slots are numbered from 0.
    if (!click_("/slots/slot_0")) return false;
    ++result_.continues;
    log_("loaded the first saved slot");
    return true;
  }
  if (screen == "root/screens/save_game") {
    // A fresh slot is written at once, without a question.
    if (!click_("/slots/slot_0")) return false;
    slot_save_pending_ = false;
    ++result_.slots_saved;
    log_("saved into the first slot");
    return true;
  }
  if (screen.find("GameMenuScreen") != std::string::npos) {
    if (slot_save_pending_) return click_("root/game_menu/save");
    if (!quit_pending_) return click_("root/game_menu/back");
    if (!click_("root/game_menu/exit")) return false;
    quit_pending_ = false;
    log_("quit to the main menu");
    return true;
  }
  if ((quit_pending_ || slot_save_pending_) && (screen == "root/shop_screen_farm" || screen == "root/town_screen"))
    return click_("item_stat/menu");
  return false;
}

bool ScriptedPlayer::act_(const std::string& screen) {
  if (act_on_quitting_(screen)) return true;
  if (screen == "root/quest_dialog") return act_in_dialog_();
  if (eyes_->on_bouquets()) return act_on_bouquets_();
  const auto rule = road_buttons().find(screen);
  if (rule != road_buttons().end()) {
    for (const std::string& button : rule->second)
      if (click_(button)) {
        ending_closed_ = ending_closed_ || is_ending(screen);
        return true;
      }
    return false;
  }
  if (screen.find("GlobalMapScreen") != std::string::npos) {
    // The newest town open on the map: the road goes on there.
    const std::vector<SeenControl> towns = eyes_->map_towns();
    if (towns.empty()) return false;
    click_at_(towns.back().centre_x(), towns.back().centre_y());
    return true;
  }
  if (screen.find("LevelUpScreen") != std::string::npos) {
    // A skill, then the button that takes it; a skill at its top takes no point, so the next
    // one in turn is tried.
    static const char* const skills[] = {"gardening", "watering", "trading", "vitality", "fighting"};
    // Opened only to look (a click on the level in the panel): its OK closes it.
    if (click_("root/level_up/ok")) return true;
    const int turn = acts_on_screen_++;
    if (turn % 2 == 0) return click_(std::string("/progresses/") + skills[(turn / 2) % 5]) || click_("/level_up_button");
    return click_("/level_up_button");
  }
  if (screen == "root/game_screen") return play_field_();
  if (screen.find("TutorialScreen") != std::string::npos) return click_("/close_button") || act_on_field_tip_();
  if (screen == "root/shop_screen_farm") return act_in_shop_();
  if (screen == "root/town_screen") return act_in_town_();
  if (screen == "root/screens/select_difficult_screen") {
    // The tips box comes ticked for a first game: a player who knows the game unticks it.
    if (!options_.tips && !tips_box_clicked_ && click_("root/checkbox")) {
      tips_box_clicked_ = true;
      return true;
    }
    return click_("/" + options_.pace);
  }
  if (screen == "root/new_user") {
    SeenControl ok;
    if (eyes_->find("/ok", ok)) return click_("/ok");
    hand_->type(options_.name);
    return true;
  }
  return false;
}

bool ScriptedPlayer::act_in_dialog_() {
  if (click_("/next")) return true;
  // A question: the top answer, which is the "yes" when it may be taken.
  const std::vector<SeenControl> answers = eyes_->dialog_answers();
  if (!answers.empty()) {
    // Two answers: the "yes" of a delivery stands above its "not yet". One alone: the giver
    // does not take what the player thought was enough, so no more calls on givers today.
    // Keeping to the farm, the player hands nothing over: the last answer is the "not yet".
    if (staying_()) {
      click_at_(answers.back().centre_x(), answers.back().centre_y());
      return true;
    }
    if (answers.size() > 1 && acts_on_screen_++ == 0) ++result_.deliveries;
    if (answers.size() == 1) refused_day_ = eyes_->figures().day;
    click_at_(answers.front().centre_x(), answers.front().centre_y());
    return true;
  }
  return click_("/ok");
}

bool ScriptedPlayer::worth_a_talk_(const PlayerEyes::Holder& holder) const {
  return holder.has_new || holder.has_story || (holder.can_deliver && refused_day_ != eyes_->figures().day);
}

bool ScriptedPlayer::staying_() const {
  return options_.stay_after_day > 0 && last_day_logged_ >= options_.stay_after_day;
}

bool ScriptedPlayer::act_in_town_() {
  // The town keeps the player after a day when a delivery has become possible: one who keeps
  // to the farm goes straight back to it.
  if (staying_()) return click_("/shop_screen_farm");
  // The town shows the large picture of a giver again after every talk, also when all it
  // has to say is "not yet": a player calls only on a giver with news or with the goods.
  PlayerEyes::Holder large;
  if (eyes_->large_holder(large) && worth_a_talk_(large)) {
    aim_at_(large);
    click_at_(large.figure.x, large.figure.y);
    return true;
  }
  const std::vector<PlayerEyes::Holder> holders = eyes_->town_holders();
  for (const PlayerEyes::Holder& holder : holders)
    if (worth_a_talk_(holder)) {
      aim_at_(holder);
      click_at_(holder.figure.x, holder.figure.y);
      return true;
    }
  // A glance over the givers before leaving: their large pictures come up meanwhile.
  const long long here = eyes_->now_ms() - screen_since_ms_;
  if (here < kTownGlanceMs) return false;
  // A newer town open on the map: the road goes on there.
  const std::vector<std::string> towns = eyes_->open_towns();
  if (!towns.empty() && towns.back() != eyes_->location() && click_("/to_global_map")) return true;
  if (click_("/shop_screen_farm")) return true;
  if (!holders.empty() && here > 3000) {
    click_at_(holders.front().figure.x, holders.front().figure.y);
    return true;
  }
  return here > 8000 && click_("/to_global_map");
}

void ScriptedPlayer::expect_panel_() {
  panel_due_ms_ = eyes_->now_ms() + kPanelWaitMs;
  panel_due_frame_ = eyes_->frames_drawn() + kPanelWaitFrames;
}

bool ScriptedPlayer::act_in_shop_() {
  const SeenFigures f = eyes_->figures();
  if (result_.starting_money < 0) result_.starting_money = f.money;
  // A pop-up comes up over a few drawn frames: after a click meant to open one, the player
  // waits for it a while before doing anything else.
  if (eyes_->shop_panel_open()) {
    panel_due_ms_ = 0;
  } else if (eyes_->now_ms() < panel_due_ms_ || eyes_->frames_drawn() < panel_due_frame_) {
    return false;
  }
  // Products first: the crate opens the bouquets screen, where they are sold.
  if (bouquets_day_ != f.day && eyes_->products() > 0) {
    const WindowPoint crate = eyes_->crate_point();
    if (!crate_hovered_) {
      note_try_("pointer to the crate");
      hand_->move(crate.x, crate.y);
      crate_hovered_ = true;
      return true;
    }
    crate_hovered_ = false;
    bouquets_day_ = f.day;
    click_window_(crate);
    return true;
  }
  // A delivery the crates now hold, or news from a giver: to the town, once a day.
  if (!staying_() && town_trip_day_ != f.day &&
      ((refused_day_ != f.day && eyes_->delivery_ready()) || eyes_->town_has_news()) &&
      click_("/to_town")) {
    town_trip_day_ = f.day;
    return true;
  }
  // The sale panel of a planted bed: sold when the player meant to make room.
  SeenControl sell, keep;
  if (eyes_->sale_panel(sell, keep)) {
    const SeenControl& take = selling_ ? sell : keep;
    if (selling_) ++result_.plants_sold;
    selling_ = false;
    click_at_(take.centre_x(), take.centre_y());
    return true;
  }
  // A purchase panel (a bed, a barrel, a crate): bought when the money covers it.
  SeenControl buy, cancel;
  if (eyes_->purchase_panel(buy, cancel)) {
    const SeenControl& take = buy.enabled ? buy : cancel;
    if (buy.enabled) ++*(buying_ ? buying_ : &result_.beds_bought);
    buying_ = nullptr;
    click_at_(take.centre_x(), take.centre_y());
    return true;
  }
  const std::vector<PlayerEyes::Seed> seeds = eyes_->affordable_seeds();
  if (!seeds.empty()) {
    const PlayerEyes::Seed& seed = seed_to_plant_(seeds);
    click_at_(seed.at.x, seed.at.y);
    return true;
  }
  // The day's water before new beds and seeds: a plant left dry dies, and what it cost with it.
  if (act_on_water_(f)) return true;
  // A well pays for itself in a few days of water not bought.
  if (act_on_gold_sinks_(f, true)) return true;
  const int bed = eyes_->next_bed_price();
  // After a day that filled the crates, the gold for another one comes before a new bed.
  const int crate = full_crates_day_ == f.day ? eyes_->next_crate_price() : 0;
  const bool bed_affordable = build_bed_now(f.money, bed, eyes_->cheapest_seed_price(), crate);
  // The faint bed under the pointer shows its own "buy" button, which opens the panel.
  SeenControl bed_button;
  if (bed_affordable && bed_tries_day_ == f.day && bed_button_day_ != f.day &&
      eyes_->find("/ridges/buy_ridge", bed_button)) {
    bed_button_day_ = f.day;
    click_at_(bed_button.centre_x(), bed_button.centre_y());
    expect_panel_();
    return true;
  }
  if (bed_affordable && bed_tries_day_ != f.day) {
    const std::vector<WindowPoint> beds = eyes_->beds_for_sale();
    if (!beds.empty()) {
      bed_tries_day_ = f.day;
      const WindowPoint at = eyes_->window_point(beds.front().x, beds.front().y);
      click_window_(at);
      expect_panel_();
      return true;
    }
  }
  // An empty bed, clicked itself: "Plant" stays bound to the bed planted last while "Sell
  // plant" shows, and follows the pointer only over another bed.
  // Each empty bed in turn, so that a bed whose click opens no chooser (under another
  // control) does not hold the hand.
  const std::vector<PlayerEyes::Bed> beds = eyes_->built_beds();
  std::vector<WindowPoint> empty;
  for (const PlayerEyes::Bed& bed : beds)
    if (bed.plant.empty()) empty.push_back(bed.at);
  if (!empty.empty() && f.money >= eyes_->cheapest_seed_price()) {
    click_window_(empty[static_cast<size_t>(bed_clicks_++) % empty.size()]);
    expect_panel_();
    return true;
  }
  if (act_on_replanting_(f, beds)) return true;
  if (act_on_storages_(f)) return true;
  if (act_on_gold_sinks_(f, false)) return true;
  if (eyes_->planted_beds() > 0) return click_("/start_day");
  return false;
}

namespace {

// The plant kind whose products a product name is ("p_romashka_2": "romashka" at tier 2), and
// the kind's name at a tier ("romashka", "romashka_2").
bool product_kind(const std::string& product, std::string& kind, int& tier) {
  const size_t last = product.rfind('_');
  if (product.rfind("p_", 0) != 0 || last == std::string::npos || last < 3) return false;
  kind = product.substr(2, last - 2);
  tier = std::atoi(product.c_str() + last + 1);
  return tier >= 1;
}

std::string kind_at(const std::string& kind, int tier) { return tier == 1 ? kind : kind + "_" + std::to_string(tier); }

// A plant of this kind at this tier or below, which watering raises a tier at a time.
bool grows_into(const std::string& plant, const std::string& kind, int tier) {
  for (int t = 1; t <= tier; ++t)
    if (plant == kind_at(kind, t)) return true;
  return false;
}

}  // namespace

std::vector<std::pair<std::string, int>> ScriptedPlayer::asked_() const {
  std::vector<std::pair<std::string, int>> asked;
  for (const auto& wanted : eyes_->wanted_items()) {
    std::string kind;
    int tier = 0;
    if (product_kind(wanted.first, kind, tier) && eyes_->held(wanted.first) < wanted.second)
      asked.push_back({kind, tier});
  }
  return asked;
}

// The kind a delivery asks for (at any tier, still short of the count) that the farm grows
// least of; with none asked for, the last (newest) one within the money.
const PlayerEyes::Seed& ScriptedPlayer::seed_to_plant_(const std::vector<PlayerEyes::Seed>& seeds) const {
  std::set<std::string> asked;
  for (const auto& a : asked_()) asked.insert(a.first);
  const PlayerEyes::Seed* best = &seeds.back();
  int fewest = -1;
  for (const PlayerEyes::Seed& seed : seeds) {
    if (asked.count(seed.plant) == 0) continue;
    const int growing = eyes_->plants_of(seed.plant);
    if (fewest < 0 || growing < fewest) {
      fewest = growing;
      best = &seed;
    }
  }
  return *best;
}


// Every bed planted, and a delivery is still short of a product whose seed this shop sells:
// a plant that serves no delivery (one that grew past the tier asked for, or of a kind no
// one asks for) is sold, once a day, and its bed takes the first tier of the kind asked for.
bool ScriptedPlayer::act_on_replanting_(const SeenFigures& f, const std::vector<PlayerEyes::Bed>& beds) {
  if (replant_day_ == f.day || f.money < 2 * eyes_->cheapest_seed_price()) return false;
  const std::vector<std::pair<std::string, int>> asked = asked_();
  auto serves = [&asked](const std::string& plant) {
    for (const auto& a : asked)
      if (grows_into(plant, a.first, a.second)) return true;
    return false;
  };
  const Counts seeds = eyes_->seed_prices();
  bool sown_here = false;
  for (const auto& a : asked) sown_here = sown_here || seeds.count(a.first) > 0;
  if (!sown_here) return false;
  for (const PlayerEyes::Bed& bed : beds)
    if (!bed.plant.empty() && !serves(bed.plant)) {
      replant_day_ = f.day;
      selling_ = true;
      click_window_(bed.at);
      expect_panel_();
      return true;
    }
  return false;
}

// Once the beds are planted: another barrel when the barrels cannot hold a day's water, another
// crate when the last day ended with the crates full.
bool ScriptedPlayer::act_on_storages_(const SeenFigures& f) {
  if (storage_day_ == f.day) return false;
  storage_day_ = f.day;
  SeenControl button;
  if (eyes_->water() + eyes_->water_room() < day_water_() &&
      eyes_->find("water_storage/buy_barrel/button", button)) {
    buying_ = &result_.barrels_bought;
    click_at_(button.centre_x(), button.centre_y());
    expect_panel_();
    return true;
  }
  if (full_crates_day_ == f.day && eyes_->find("product_storage/buy_box/button", button)) {
    buying_ = &result_.crates_bought;
    click_at_(button.centre_x(), button.centre_y());
    expect_panel_();
    return true;
  }
  return false;
}

int ScriptedPlayer::money_needed_() const {
  const Counts prices = eyes_->seed_prices();
  const std::vector<std::pair<std::string, int>> asked = asked_();
  int seed = 0;
  bool missing = false;
  for (const auto& a : asked) {
    const auto price = prices.find(a.first);
    if (price == prices.end()) continue;
    if (seed == 0 || price->second < seed) seed = price->second;
    bool grown = false;
    for (const PlayerEyes::Bed& bed : eyes_->built_beds()) grown = grown || grows_into(bed.plant, a.first, a.second);
    missing = missing || !grown;
  }
  if (seed == 0) seed = eyes_->cheapest_seed_price();
  const int empty = eyes_->empty_beds();
  const int lacking = std::min(day_water_(), eyes_->water() + eyes_->water_room()) - eyes_->water();
  // Crates that were full at the day's end hold up the picking: another one is wanted.
  const int crate = full_crates_day_ == eyes_->figures().day ? eyes_->next_crate_price() : 0;
  return seed * (empty + (missing && empty == 0 ? 1 : 0)) + std::max(0, lacking) * eyes_->water_price() + crate;
}

int ScriptedPlayer::money_to_go_on_() const {
  const int day = water_per_bed_ * eyes_->planted_beds() + 3;
  const int lacking = std::min(day, eyes_->water() + eyes_->water_room()) - eyes_->water();
  const int seed = eyes_->planted_beds() == 0 ? eyes_->cheapest_seed_price() : 0;
  return std::max(0, lacking) * eyes_->water_price() + seed;
}

bool ScriptedPlayer::act_on_gold_sinks_(const SeenFigures& f, bool well) {
  if (sink_day_ != f.day) sink_tried_.clear();
  sink_day_ = f.day;
  SpendSituation situation;
  situation.money = f.money;
  situation.need = money_needed_();
  situation.seed = eyes_->cheapest_seed_price();
  situation.day_water = day_water_() * eyes_->water_price();
  situation.next_bed = eyes_->next_bed_price();
  situation.passed = sink_tried_;
  std::vector<PlayerEyes::Offer> offers;
  for (const PlayerEyes::Offer& offer : eyes_->shop_offers()) {
    if ((offer.kind == "well") != well) continue;
    // A button under another control (the screen's own buttons) takes no click: not seen.
    if (control_at_(eyes_->window_point(offer.button.centre_x(), offer.button.centre_y())) != offer.button.path)
      situation.passed.insert(offer.kind);
    offers.push_back(offer);
    situation.offers.push_back({offer.kind, offer.price});
  }
  const int chosen = choose_purchase(situation);
  if (chosen < 0) return false;
  // Each kind once a day: a button whose panel does not open is no offer today.
  const PlayerEyes::Offer& best = offers[static_cast<size_t>(chosen)];
  sink_tried_.insert(best.kind);
  buying_ = well ? &result_.wells_bought : &result_.power_ups_bought;
  click_at_(best.button.centre_x(), best.button.centre_y());
  expect_panel_();
  return true;
}

int ScriptedPlayer::day_water_() const {
  return water_per_bed_ * (eyes_->planted_beds() + eyes_->empty_beds()) + 3;
}

bool ScriptedPlayer::act_on_water_(const SeenFigures& f) {
  SeenControl button;
  // What the barrels can take of a day's water.
  const int wanted = std::min(day_water_(), eyes_->water() + eyes_->water_room());
  // The barrels' panel: a unit at a time up to the day's need, once a day; then, or when the
  // money runs out, it is closed.
  if (eyes_->find("/buy_water/buy", button) || eyes_->find("/buy_water/exit", button)) {
    if (water_day_ != f.day && eyes_->water() < wanted && click_("/buy_water/buy")) return true;
    water_day_ = f.day;
    return click_("/buy_water/exit");
  }
  if (water_day_ == f.day || eyes_->water() >= wanted) return false;
  // A few tries a day: a button whose panel does not open is no offer.
  if (water_tries_day_ != f.day) water_tries_ = 0;
  water_tries_day_ = f.day;
  if (water_tries_ < 3 && eyes_->find("water_storage/buy_water/button", button) && button.x + button.y > 0) {
    ++water_tries_;
    click_at_(button.centre_x(), button.centre_y());
    expect_panel_();
    return true;
  }
  if (barrel_hovered_day_ == f.day) {
    water_day_ = f.day;  // the shop offers no water now
    return false;
  }
  barrel_hovered_day_ = f.day;
  const WindowPoint barrel = eyes_->barrel_point();
  note_try_("pointer to the barrel");
  hand_->move(barrel.x, barrel.y);
  return true;
}

bool ScriptedPlayer::act_on_bouquets_() {
  const SeenFigures f = eyes_->figures();
  if (result_.money_before_sale < 0) result_.money_before_sale = f.money;
  // What to sell, and so what to keep back from the bouquets too.
  SaleSituation situation;
  situation.money = f.money;
  situation.need = money_needed_();
  situation.deliveries = eyes_->deliveries();
  // Half the crates, as a delivery is meant to fit in: the other half takes the day's picking.
  situation.room = eyes_->crate_capacity() / 2;
  situation.restart = money_to_go_on_();
  Counts stock;
  eyes_->crate_stock(stock, situation.price);
  const std::vector<ProductOffer> offers = eyes_->products_for_sale();
  for (const ProductOffer& offer : offers) situation.held[offer.product] = offer.held;
  for (const Counts& delivery : situation.deliveries)
    for (const auto& item : delivery)
      if (situation.held.count(item.first) == 0) situation.held[item.first] = eyes_->held(item.first);
  const Counts sales = choose_sales(situation);
  std::map<std::string, int> keep;
  for (const ProductOffer& offer : offers) {
    const auto sold = sales.find(offer.product);
    keep[offer.product] = offer.held - (sold == sales.end() ? 0 : sold->second);
  }
  WindowPoint from, to;
  bool completes = false;
  if (eyes_->next_bouquet_move(keep, from, to, completes)) {
    note_try_("drag " + std::to_string(from.x) + "," + std::to_string(from.y) + " to " + std::to_string(to.x) + "," +
              std::to_string(to.y));
    hand_->drag(from.x, from.y, to.x, to.y);
    if (completes) ++result_.bouquets_made;
    return true;
  }
  for (const ProductOffer& offer : offers) {
    const int held_back = keep[offer.product];
    if (offer.held <= held_back) continue;
    if (held_back == 0 && offer.sell_all.width > 0) {
      result_.products_sold += offer.held;
      click_at_(offer.sell_all.centre_x(), offer.sell_all.centre_y());
      return true;
    }
    if (offer.sell.width > 0) {
      ++result_.products_sold;
      click_at_(offer.sell.centre_x(), offer.sell.centre_y());
      return true;
    }
  }
  SeenControl back;
  if (eyes_->bouquets_back(back)) {
    if (result_.money_after_sale < 0) result_.money_after_sale = eyes_->figures().money;
    if (options_.stop_after_first_sale) {
      result_.finished = true;
      log_("left the bouquets screen: money " + std::to_string(result_.money_before_sale) + " -> " +
           std::to_string(result_.money_after_sale) + ", bouquets " + std::to_string(result_.bouquets_made) +
           ", products sold " + std::to_string(result_.products_sold));
      stop_("");
      return true;
    }
    click_at_(back.centre_x(), back.centre_y());
    return true;
  }
  return false;
}

// A tip without a close button over the field waits for the flower or the thirsty plant its
// balloon points at: of those, the one nearest the balloon.
bool ScriptedPlayer::act_on_field_tip_() {
  SeenControl balloon;
  if (!eyes_->find("root/tutorial/baloon", balloon)) return false;
  const FieldView field = eyes_->field();
  const FieldTarget* nearest = nullptr;
  long long best = 0;
  for (const FieldTarget& t : field.targets) {
    if (t.kind != FieldTarget::product && t.kind != FieldTarget::thirsty) continue;
    const long long dx = std::max({0, balloon.x - t.x, t.x - (balloon.x + balloon.width)});
    const long long dy = std::max({0, balloon.y - t.y, t.y - (balloon.y + balloon.height)});
    if (nearest == nullptr || dx * dx + dy * dy < best) {
      nearest = &t;
      best = dx * dx + dy * dy;
    }
  }
  if (nearest == nullptr) return false;
  ++result_.field_tips;
  click_at_(nearest->x, nearest->y);
  return true;
}

bool ScriptedPlayer::play_field_() {
  FieldView field = eyes_->field();
  // The barrels ran dry while the day still had a while to go: thirsty plants wait unwatered.
  if (field.on_field && eyes_->water() == 0 && field.seconds_left > kDryLeftSeconds && eyes_->planted_beds() > 0)
    dry_day_ = eyes_->figures().day;
  if (!field.on_field || field.targets.empty()) return false;
  // What lies under the statistics panel at the top cannot be clicked: the panel takes it.
  field.targets.erase(std::remove_if(field.targets.begin(), field.targets.end(),
                                     [](const FieldTarget& t) { return t.y < kPanelBottom; }),
                      field.targets.end());
  // What stands still on the field waits out the player's reaction; pests are chased at once.
  const long long now = eyes_->now_ms();
  std::map<std::tuple<int, int, int>, long long> seen;
  for (const FieldTarget& t : field.targets) {
    if (t.kind == FieldTarget::pest) continue;
    const auto key = std::make_tuple(static_cast<int>(t.kind), t.x, t.y);
    const auto before = first_seen_.find(key);
    seen[key] = before == first_seen_.end() ? now : before->second;
  }
  first_seen_.swap(seen);
  field.targets.erase(std::remove_if(field.targets.begin(), field.targets.end(),
                                     [this, now](const FieldTarget& t) {
                                       return t.kind != FieldTarget::pest &&
                                              now - first_seen_[std::make_tuple(static_cast<int>(t.kind), t.x, t.y)] <
                                                  options_.reaction_ms;
                                     }),
                      field.targets.end());
  if (field.targets.empty()) return false;
  // Pests first (they eat the plants), then whatever the cursor offers; taking turns over
  // the targets of one kind so that a target that does not answer does not hold the hand.
  const FieldTarget& target = field.targets[static_cast<size_t>(field_turn_++) % field.targets.size()];
  const FieldTarget& first = field.targets.front();
  const FieldTarget& chosen = first.kind == FieldTarget::pest ? first : target;
  click_at_(chosen.x, chosen.y);
  return true;
}

}  // namespace play
