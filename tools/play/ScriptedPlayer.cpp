#include "tools/play/ScriptedPlayer.h"

#include <map>
#include <ostream>
#include <sstream>

#include "game/app/App.h"
#include "tools/play/FastForwardClock.h"
#include "tools/play/PlayerHand.h"

namespace play {

namespace gv = zorel::green_vale;

namespace {

// How far the clock moves at each wait: twenty updates of 10 ms at the loop's doubled pace.
constexpr uint32_t kStretchMs = 100;
// A person's pause between two acts: screens fade and buttons light up meanwhile.
constexpr long long kActGapMs = 300;
constexpr long long kLookGapMs = 100;

// A loading screen waits on the disk, which the fast clock outruns: it gets four times the
// time of any other screen before it counts as stuck.
long long stuck_allowance_ms(const std::string& screen, int stuck_seconds) {
  const bool loading = screen.find("Loading") != std::string::npos;
  return stuck_seconds * 1000LL * (loading ? 4 : 1);
}

}  // namespace

ScriptedPlayer::ScriptedPlayer(PlayOptions options) : options_(std::move(options)) {}
ScriptedPlayer::~ScriptedPlayer() = default;

gv::ShellHooks ScriptedPlayer::hooks() {
  gv::ShellHooks hooks;
  hooks.before_loop = [this](gv::GameSession& session, gv::App& app) { begin_(session, app); };
  hooks.before_end = [this](gv::GameSession&, gv::App&) {
    if (eyes_) result_.last = eyes_->figures();
  };
  return hooks;
}

void ScriptedPlayer::begin_(gv::GameSession& session, gv::App& app) {
  app_ = &app;
  eyes_ = std::make_unique<PlayerEyes>(session, app);
  hand_ = std::make_unique<PlayerHand>(app.GetMainWindow());
  clock_ = std::make_unique<FastForwardClock>(kStretchMs, [this] { turn_(); });
  app.SetClock(clock_.get());
  // The application's own steps follow the updates, as in a replay, not the clock.
  app.set_update_clock([&app] { return static_cast<int64_t>(app.mUpdateCount) * app.mFrameTime; });
  // The loop waits (and so hands the player its turn) instead of spinning, and runs a few
  // updates per drawn frame.
  app.mAllowSleep = true;
  app.mUpdateMultiplier = 2.0;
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
  click_at_(seen.centre_x(), seen.centre_y());
  return true;
}

void ScriptedPlayer::click_at_(int x, int y) {
  const WindowPoint at = eyes_->window_point(x, y);
  hand_->click(at.x, at.y);
}

void ScriptedPlayer::note_progress_(const std::string& screen) {
  const SeenFigures f = eyes_->figures();
  const FieldView field = eyes_->field();
  std::ostringstream signature;
  signature << screen << ' ' << f.day << ' ' << f.money << ' ' << f.experience << ' ' << f.medals << ' '
            << field.seconds_left << ' ' << eyes_->controls().size();
  const long long now = eyes_->now_ms();
  // Screens that change yet lead nowhere: no new day for five times the allowance.
  if (f.day != round_day_) {
    round_day_ = f.day;
    round_since_ms_ = now;
  } else if (now - round_since_ms_ > 5 * stuck_allowance_ms(screen, options_.stuck_seconds)) {
    result_.stuck = true;
    result_.stuck_day = f.day;
    result_.stuck_screen = screen;
    stop_("stuck: day " + std::to_string(f.day) + ", screen \"" + screen + "\", going round without a new day for " +
          std::to_string(5 * options_.stuck_seconds) + " s");
    return;
  }
  if (signature.str() != last_signature_) {
    last_signature_ = signature.str();
    last_change_ms_ = now;
  } else if (now - last_change_ms_ > stuck_allowance_ms(screen, options_.stuck_seconds)) {
    result_.stuck = true;
    result_.stuck_day = f.day;
    result_.stuck_screen = screen;
    if (options_.verbose) show_screen_(screen);
    stop_("stuck: day " + std::to_string(f.day) + ", screen \"" + screen + "\", nothing changed for " +
          std::to_string(options_.stuck_seconds) + " s");
  }
}

void ScriptedPlayer::note_day_end_() {
  const FieldView field = eyes_->field();
  const SeenFigures f = eyes_->figures();
  if (!field.on_field || f.day <= last_day_logged_) return;
  // The dial still stands at the last day's end until the new day's clock starts.
  if (field.seconds_left > 0) day_running_ = f.day;
  if (field.seconds_left > 0 || day_running_ != f.day) return;
  last_day_logged_ = f.day;
  DayLine line;
  line.figures = f;
  line.quests = eyes_->open_quests();
  result_.days.push_back(line);
  std::ostringstream text;
  text << "day " << f.day << ": money " << f.money << ", experience " << f.experience << ", level " << f.level
       << ", medals " << f.medals << ", open quests " << line.quests;
  log_(text.str());
  if (f.day >= options_.last_day) {
    result_.finished = true;
    stop_("");
  }
}

void ScriptedPlayer::show_screen_(const std::string& screen) {
  std::ostringstream shown;
  shown << "[" << eyes_->now_ms() / 1000.0 << " s] screen " << screen;
  for (const SeenControl& c : eyes_->controls())
    shown << "\n    " << c.path << " (" << c.x << "," << c.y << " " << c.width << "x" << c.height << ")"
          << (c.enabled ? "" : " off");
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
  const std::string screen = eyes_->screen();
  if (screen != last_screen_) {
    last_screen_ = screen;
    screen_since_ms_ = eyes_->now_ms();
    acts_on_screen_ = 0;
    if (options_.verbose) show_screen_(screen);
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
      {"root/quest_dialog", {"/ok", "/next"}},
      {"root/continue_day_screen", {"/cancel"}},
      {"root/screens/gain_medal_screen", {"/back"}},
      {"root/message_screen", {"/yes", "/ok"}},
      {"N5zorel10green_vale14TutorialScreenE", {"/close_button"}},
  };
  return buttons;
}

bool ScriptedPlayer::act_(const std::string& screen) {
  const auto rule = road_buttons().find(screen);
  if (rule != road_buttons().end()) {
    for (const std::string& button : rule->second)
      if (click_(button)) return true;
    return false;
  }
  if (screen.find("GlobalMapScreen") != std::string::npos) {
    // The newest town open on the map: the road goes on there.
    const std::vector<SeenControl> towns = eyes_->map_towns();
    if (towns.empty()) return false;
    click_at_(towns.back().centre_x(), towns.back().centre_y());
    return true;
  }
  if (screen.find("LevelUpScreen") != std::string::npos)
    return (acts_on_screen_++ == 0 && click_("/progresses/gardening")) || click_("/level_up_button");
  if (screen == "root/game_screen") return play_field_();
  if (screen.find("TutorialScreen") != std::string::npos) return click_("/close_button") || play_field_();
  if (screen == "root/shop_screen_farm") {
    if (result_.starting_money < 0) result_.starting_money = eyes_->figures().money;
    const std::vector<WindowPoint> seeds = eyes_->affordable_seeds();
    if (!seeds.empty()) {
      click_at_(seeds.front().x, seeds.front().y);
      return true;
    }
    if (eyes_->planted_beds() == 0 && eyes_->empty_beds() == 0) {
      const std::vector<WindowPoint> beds = eyes_->beds_for_sale();
      if (!beds.empty()) {
        click_at_(beds.front().x, beds.front().y);
        return true;
      }
    }
    if (eyes_->empty_beds() > 0 && click_("/buy_veg")) return true;
    if (eyes_->planted_beds() > 0) return click_("/start_day");
    return false;
  }
  if (screen == "root/town_screen") {
    SeenControl large;
    if (eyes_->large_holder(large)) {
      click_at_(large.centre_x(), large.centre_y());
      return true;
    }
    for (const PlayerEyes::Holder& holder : eyes_->town_holders())
      if (holder.has_new) {
        click_at_(holder.where.centre_x(), holder.where.centre_y());
        return true;
      }
    if (click_("/shop_screen_farm")) return true;
    const long long here = eyes_->now_ms() - screen_since_ms_;
    const std::vector<PlayerEyes::Holder> holders = eyes_->town_holders();
    if (!holders.empty() && here > 3000) {
      click_at_(holders.front().where.centre_x(), holders.front().where.centre_y());
      return true;
    }
    return here > 8000 && click_("/to_global_map");
  }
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

bool ScriptedPlayer::play_field_() {
  const FieldView field = eyes_->field();
  if (!field.on_field || field.targets.empty()) return false;
  // Pests first (they eat the plants), then whatever the cursor offers; taking turns over
  // the targets of one kind so that a target that does not answer does not hold the hand.
  const FieldTarget& target = field.targets[static_cast<size_t>(field_turn_++) % field.targets.size()];
  const FieldTarget& first = field.targets.front();
  const FieldTarget& chosen = first.kind == FieldTarget::pest ? first : target;
  click_at_(chosen.x, chosen.y);
  return true;
}

}  // namespace play
