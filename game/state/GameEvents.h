#pragma once
// The game's single event hub: every farm happening that other objects react to is announced
// here and reaches every registered listener in registration order, after the happening's
// sound (when it has one) has been started.
//
// The hub is written over the listener interface it calls, so that it depends on nothing but
// the handler names; the game uses it as GameEventsOf<GameEventsListener>.
//
// Listeners may be added and removed while an event is being delivered: one appended during a
// delivery receives that same event, one removed before its turn does not, and a listener may
// remove itself from inside its own handler.
#include <functional>
#include <string>
#include <vector>

#include "core/lumora/sound/SoundCache.h"
#include "game/state/GameEventsListener.h"

namespace zorel {
namespace green_vale {

// Plays a sound once, not looping; a sound that cannot be loaded is skipped (the sound cache
// logs it).
inline void play_event_sound(const char* name) { lumora::play_sound(name, false, false); }

template <typename Listener>
class GameEventsOf {
 public:
  using SoundPlayer = std::function<void(const char* name)>;

  explicit GameEventsOf(SoundPlayer play_sound = play_event_sound) : play_sound_(std::move(play_sound)) {}
  GameEventsOf(const GameEventsOf&) = delete;
  GameEventsOf& operator=(const GameEventsOf&) = delete;

  // Moves the listener to the end of the order (it stands in the list once at most).
  void add_listener(Listener* listener) {
    remove_listener(listener);
    listeners_.push_back(listener);
  }
  // An unknown listener is ignored.
  void remove_listener(Listener* listener) {
    for (Listener*& entry : listeners_)
      if (entry == listener) entry = nullptr;
    compact_();
  }
  // The registered listeners in order.
  std::vector<Listener*> listeners() const {
    std::vector<Listener*> out;
    for (Listener* entry : listeners_)
      if (entry) out.push_back(entry);
    return out;
  }

  template <typename... A> void fire_update(A&&... a) { fan_out_(nullptr, &Listener::on_update, a...); }
  template <typename... A> void fire_bug_hit(A&&... a) { fan_out_("data/sounds/bug_hit", &Listener::on_bug_hit, a...); }
  template <typename... A> void fire_bug_die(A&&... a) { fan_out_("data/sounds/bug_die", &Listener::on_bug_die, a...); }
  template <typename... A> void fire_product_appear(A&&... a) {
    fan_out_("data/sounds/product_appear", &Listener::on_product_appear, a...);
  }
  template <typename... A> void fire_product_harvest(A&&... a) {
    fan_out_("data/sounds/product_harvest", &Listener::on_product_harvest, a...);
  }
  template <typename... A> void fire_quest_item_gather(A&&... a) {
    fan_out_(nullptr, &Listener::on_quest_item_gather, a...);
  }
  template <typename... A> void fire_dropped_item_gather(A&&... a) {
    fan_out_(nullptr, &Listener::on_dropped_item_gather, a...);
  }
  template <typename... A> void fire_vegetation_hit(A&&... a) { fan_out_(nullptr, &Listener::on_vegetation_hit, a...); }
  template <typename... A> void fire_vegetation_kill(A&&... a) {
    fan_out_("data/sounds/vegetation_die", &Listener::on_vegetation_kill, a...);
  }
  template <typename... A> void fire_vegetation_die(A&&... a) {
    fan_out_("data/sounds/vegetation_die", &Listener::on_vegetation_die, a...);
  }
  template <typename... A> void fire_vegetation_hunger(A&&... a) {
    fan_out_("data/sounds/vegetation_hunger", &Listener::on_vegetation_hunger, a...);
  }
  template <typename... A> void fire_helper_hunger(A&&... a) {
    fan_out_("data/sounds/vegetation_hunger", &Listener::on_helper_hunger, a...);
  }
  template <typename... A> void fire_vegetation_pour(A&&... a) { fan_out_(nullptr, &Listener::on_vegetation_pour, a...); }
  template <typename... A> void fire_helper_starve(A&&... a) { fan_out_(nullptr, &Listener::on_helper_starve, a...); }
  void fire_fast_pour() { fan_out_(nullptr, &Listener::on_fast_pour); }
  void fire_fast_gather() { fan_out_(nullptr, &Listener::on_fast_gather); }
  void fire_day_start() { fan_out_(nullptr, &Listener::on_day_start); }
  void fire_day_end() { fan_out_("data/sounds/day_end", &Listener::on_day_end); }
  template <typename... A> void fire_combo_hits(A&&... a) { fan_out_(nullptr, &Listener::on_combo_hits, a...); }
  template <typename... A> void fire_no_room(A&&... a) { fan_out_("data/sounds/no_room", &Listener::on_no_room, a...); }
  template <typename... A> void fire_no_water(A&&... a) { fan_out_("data/sounds/no_water", &Listener::on_no_water, a...); }
  template <typename... A> void fire_helper_no_water(A&&... a) {
    fan_out_("data/sounds/no_water", &Listener::on_helper_no_water, a...);
  }
  template <typename... A> void fire_owl_action(A&&... a) { fan_out_(nullptr, &Listener::on_owl_action, a...); }
  template <typename... A> void fire_bouquet_sold(A&&... a) { fan_out_(nullptr, &Listener::on_bouquet_sold, a...); }
  template <typename... A> void fire_money_earned(A&&... a) { fan_out_(nullptr, &Listener::on_money_earned, a...); }
  template <typename... A> void fire_well_used(A&&... a) { fan_out_(nullptr, &Listener::on_well_used, a...); }

 private:
  // Entries removed during a delivery stay as null until the outermost delivery ends, so
  // that the positions the deliveries walk stay valid; entries appended are walked too.
  template <typename Handler, typename... A>
  void fan_out_(const char* sound, Handler handler, A&... args) {
    if (sound && play_sound_) play_sound_(sound);
    struct Depth {
      GameEventsOf& events;
      explicit Depth(GameEventsOf& e) : events(e) { ++events.dispatching_; }
      ~Depth() {
        --events.dispatching_;
        events.compact_();
      }
    } depth(*this);
    for (size_t i = 0; i < listeners_.size(); ++i) {
      Listener* listener = listeners_[i];
      if (listener) (listener->*handler)(args...);
    }
  }

  void compact_() {
    if (dispatching_ > 0) return;
    std::vector<Listener*> kept;
    for (Listener* entry : listeners_)
      if (entry) kept.push_back(entry);
    listeners_.swap(kept);
  }

  SoundPlayer play_sound_;
  std::vector<Listener*> listeners_;
  int dispatching_ = 0;
};

// The game's hub, over the listener interface every reacting object implements.
using GameEvents = GameEventsOf<GameEventsListener>;

}  // namespace green_vale
}  // namespace zorel
