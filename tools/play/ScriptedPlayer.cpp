#include "tools/play/ScriptedPlayer.h"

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
constexpr long long kFieldGapMs = 150;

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
  if (signature.str() != last_signature_) {
    last_signature_ = signature.str();
    last_change_ms_ = now;
  } else if (now - last_change_ms_ > options_.stuck_seconds * 1000LL) {
    result_.stuck = true;
    result_.stuck_day = f.day;
    result_.stuck_screen = screen;
    stop_("stuck: day " + std::to_string(f.day) + ", screen \"" + screen + "\", nothing changed for " +
          std::to_string(options_.stuck_seconds) + " s");
  }
}

void ScriptedPlayer::turn_() {
  if (stopping_ || app_ == nullptr) return;
  const std::string screen = eyes_->screen();
  if (screen != last_screen_) {
    last_screen_ = screen;
    if (options_.verbose) {
      std::ostringstream shown;
      shown << "[" << eyes_->now_ms() / 1000.0 << " s] screen " << screen;
      for (const SeenControl& c : eyes_->controls())
        shown << "\n    " << c.path << " (" << c.x << "," << c.y << " " << c.width << "x" << c.height << ")"
              << (c.enabled ? "" : " off");
      log_(shown.str());
    }
  }
  note_progress_(screen);
  if (stopping_) return;
  const long long now = eyes_->now_ms();
  if (now < next_action_ms_) return;
  if (act_(screen)) next_action_ms_ = now + kActGapMs;
}

bool ScriptedPlayer::act_(const std::string& screen) {
  if (screen == "root/new_user") {
    SeenControl ok;
    if (eyes_->find("/ok", ok)) return click_("/ok");
    hand_->type(options_.name);
    return true;
  }
  return false;
}

void ScriptedPlayer::play_field_() {}

}  // namespace play
