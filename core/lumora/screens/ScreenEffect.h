#pragma once
// Show and hide effects of screens. A screen makes its effect, its effect control hosts it
// (calculates and draws it, on top of the screen's controls and taking all input), and the
// screen asks the effect every calculation whether it still runs.
#include <cstdint>
#include <vector>

#include "core/lumora/gui/Control.h"
#include "core/lumora/gui/Events.h"
#include "platform/WinMessages.h"

namespace zorel {
namespace lumora {

class BasicScreen;

class ScreenEffect {
 public:
  explicit ScreenEffect(BasicScreen* screen) : screen_(screen) {}
  virtual ~ScreenEffect() = default;
  ScreenEffect(const ScreenEffect&) = delete;
  ScreenEffect& operator=(const ScreenEffect&) = delete;

  virtual void stop() {}
  virtual void start() {}
  virtual bool is_running() { return false; }
  virtual void update(float) {}
  virtual void draw(Nimb::Graphics*) {}
  // The effect control takes all input while the effect runs; an effect may still show its
  // screen what came (a screen whose controls act on the field below, as a tip does).
  virtual void on_input(events::Event&) {}

  BasicScreen* screen() const { return screen_; }
  Control* control() const { return control_; }
  void set_control(Control* control) { control_ = control; }
  // True from the moment the screen starts the effect until it stops it.
  void set_active(bool active) { active_ = active; }
  bool is_active() const { return active_; }

 private:
  BasicScreen* screen_;
  Control* control_ = nullptr;
  bool active_ = false;
};

// The effect of a screen being pushed.
class PushScreenEffect : public ScreenEffect {
 public:
  using ScreenEffect::ScreenEffect;
};

class ScreenEffectControl : public Control {
 public:
  // A key that came while the effect ran, as the window message that brought it.
  struct KeptKey {
    uint32_t message;
    uint32_t wparam;
    int32_t lparam;
  };

  explicit ScreenEffectControl(ScreenEffect* effect = nullptr) : effect_(effect) {}
  void set_effect(ScreenEffect* effect) { effect_ = effect; }
  ScreenEffect* effect() const { return effect_; }

  EventAcceptResult accept_event(events::Event&) override { return true; }
  EventProcessResult process_event(events::Event& event) override {
    if (effect_ == nullptr) return true;
    effect_->on_input(event);
    keep_key_(event);
    return true;
  }
  // The keys taken while the effect ran, oldest first, for the screen to have once it shows:
  // an Escape pressed as a screen fades in is the player's word to that screen, not lost.
  std::vector<KeptKey> take_kept_keys() {
    std::vector<KeptKey> keys;
    keys.swap(kept_);
    return keys;
  }
  // A running effect draws a new picture every step.
  void on_calculate(float dt) override {
    if (effect_ == nullptr) return;
    effect_->update(dt);
    mark_dirty();
  }
  void on_draw(Nimb::Graphics* g) override {
    if (effect_ != nullptr) effect_->draw(g);
  }

 private:
  void keep_key_(events::Event& event) {
    const uint32_t repeat_bit = platform::kKeyPreviousStateBit;
    if (auto* press = dynamic_cast<KeyPressEvent*>(&event))
      kept_.push_back({platform::WM_KEYDOWN, static_cast<uint32_t>(press->key_code()),
                       static_cast<int32_t>(press->is_repeat() ? repeat_bit : 0)});
    else if (auto* release = dynamic_cast<KeyReleaseEvent*>(&event))
      kept_.push_back({platform::WM_KEYUP, static_cast<uint32_t>(release->key_code()), 0});
    else if (auto* character = dynamic_cast<CharEvent*>(&event))
      kept_.push_back({platform::WM_CHAR, character->character(),
                       static_cast<int32_t>(character->is_repeat() ? repeat_bit : 0)});
  }

  ScreenEffect* effect_;
  std::vector<KeptKey> kept_;
};

}  // namespace lumora
}  // namespace zorel
