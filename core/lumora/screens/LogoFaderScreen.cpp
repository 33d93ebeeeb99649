#include "core/lumora/screens/LogoFaderScreen.h"

#include <list>

#include "core/LockStep.h"
#include "core/lumora/gui/Control.h"
#include "core/lumora/gui/Events.h"
#include "core/lumora/screens/LogoFaderObjects.h"
#include "engine/gfx/Graphics.h"
#include "engine/gfx/MemoryImage.h"

namespace zorel {
namespace lumora {
namespace {

// Catches a click or a key press anywhere on the screen.
class CancelControl : public Control {
 public:
  std::function<void()> on_cancel;

  EventAcceptResult accept_event(events::Event& event) override {
    return dynamic_cast<SelectPressEvent*>(&event) != nullptr || dynamic_cast<KeyPressEvent*>(&event) != nullptr;
  }
  EventProcessResult process_event(events::Event&) override {
    if (on_cancel) on_cancel();
    return false;
  }
};

std::unique_ptr<Nimb::MemoryImage> window_image(const Nimb::Color& colour) {
  auto image = std::make_unique<Nimb::MemoryImage>();
  const int w = logo_window_width(), h = logo_window_height();
  image->Create(w, h);
  image->Clear();
  image->FillRect(Nimb::Rect(0, 0, w, h), colour, 0);
  return image;
}

}  // namespace

struct LogoFaderScreen::Impl {
  LogoFaderScreen* screen;
  std::list<std::shared_ptr<LogoFaderObject>> sequence;
  std::unique_ptr<Nimb::MemoryImage> background = window_image(Nimb::Color(0, 0, 0, 255));
  float show_time = 2.0f;
  float fade_time = 2.0f;
  float timer = 0.0f;
  float pending = 0.0f;  // steps made since the logo last moved
  bool drawn = true;
  int state = 0;
  bool cancel_enabled = true;
  float time_step = 0.032f;
  std::function<void()> finished;
  CancelControl cancel_control;

  explicit Impl(LogoFaderScreen* owner) : screen(owner) {}

  void finish() {
    if (finished) finished();
  }

  void cancel() {
    if (!cancel_enabled) return;
    sequence.clear();
    finish();
  }

  // Moves on by one state when the current one's time is up; false when it stays. The time
  // a state overran is taken off the next one's, so the sequence lasts its given time even
  // when a frame covers several steps.
  bool advance_() {
    if (sequence.empty() || timer > 0.0f) return false;
    if (state == 1) {
      const float stay = sequence.front()->duration(screen);
      state = 2;
      timer += stay >= 0.0f ? stay : show_time;
    } else if (state == 2) {
      state = 3;
      timer += fade_time;
    } else if (state == 3) {
      sequence.pop_front();
      if (sequence.empty()) {
        state = 0;
        timer = 0.0f;
        finish();
      } else {
        state = 1;
        timer += fade_time;
      }
    } else {
      return false;
    }
    return true;
  }

  float opacity() const {
    // A fade time of 0 fades at once rather than dividing by it.
    const float done = fade_time > 0.0f ? (fade_time - timer) / fade_time : 1.0f;
    float alpha = 0.0f;
    if (state == 1) alpha = done;
    if (state == 2) alpha = 1.0f;
    if (state == 3) alpha = 1.0f - done;
    return alpha > 1.0f ? 1.0f : alpha;
  }
};

LogoFaderScreen::LogoFaderScreen(ScreenSystem* system) : BasicScreen(system, std::string()), impl_(new Impl(this)) {
  const math::Dimensions2I window(logo_window_width(), logo_window_height());
  control()->set_position(math::Point2I(0, 0));
  control()->set_dimensions(window);
  control()->add_child(&impl_->cancel_control);
  impl_->cancel_control.set_position(math::Point2I(0, 0));
  impl_->cancel_control.set_dimensions(window);
  impl_->cancel_control.on_cancel = [this] { impl_->cancel(); };
}

LogoFaderScreen::~LogoFaderScreen() { impl_->cancel_control.remove_from_parent(); }

void LogoFaderScreen::set_show_time(float seconds) { impl_->show_time = seconds; }
void LogoFaderScreen::set_fade_time(float seconds) { impl_->fade_time = seconds; }
void LogoFaderScreen::set_time_step(float seconds) { impl_->time_step = seconds; }
float LogoFaderScreen::fade_in_time() const { return impl_->fade_time; }
float LogoFaderScreen::fade_out_time() const { return impl_->fade_time; }
void LogoFaderScreen::set_background_color(const Nimb::Color& colour) { impl_->background = window_image(colour); }
void LogoFaderScreen::set_on_finished(std::function<void()> finished) { impl_->finished = std::move(finished); }
void LogoFaderScreen::set_cancel_enabled(bool enabled) { impl_->cancel_enabled = enabled; }
int LogoFaderScreen::state() const { return impl_->state; }
int LogoFaderScreen::logos_left() const { return static_cast<int>(impl_->sequence.size()); }

void LogoFaderScreen::add_image(std::shared_ptr<Nimb::Image> image) {
  impl_->sequence.push_back(std::make_shared<ImageLogoFaderObject>(std::move(image)));
}

void LogoFaderScreen::add_animation(std::shared_ptr<a3d::Animation> animation) {
  impl_->sequence.push_back(std::make_shared<A3DLogoFaderObject>(std::move(animation)));
}

void LogoFaderScreen::on_calculate() {
  Impl& m = *impl_;
  if (m.sequence.empty()) {
    m.finish();
    return;
  }
  // The logo's time follows the update clock, drawn or not: a step made while no frame was
  // drawn waits for the next drawn one and moves the logo then, so a slow display shows the
  // fades as long as they are given, not a step per drawn frame. A run in lock-step (a demo,
  // a scripted player), which does not hold when frames were drawn, moves the logo with every
  // update.
  m.pending += m.time_step;
  if (!m.drawn && !lock_step()) return;
  m.drawn = false;
  const float elapsed = m.pending;
  m.pending = 0.0f;
  if (m.state == 0) {
    m.state = 1;
    m.timer = m.fade_time;
  }
  m.sequence.front()->update(elapsed);
  m.timer -= elapsed;
  control()->mark_dirty();  // the logo's fade moves on only once this step has been drawn
}

void LogoFaderScreen::draw(Nimb::Graphics* g) {
  Impl& m = *impl_;
  m.drawn = true;
  g->DrawImage(m.background.get(), 0, 0);
  if (m.state == 0 || m.sequence.empty()) return;
  const float alpha = m.opacity();
  if (alpha > 0.0f) m.sequence.front()->draw(g, alpha);
  while (m.advance_()) {
  }
}

}  // namespace lumora
}  // namespace zorel
