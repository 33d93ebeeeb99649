#pragma once
// Tells the moment the game ends a farm day: the day's clock has stopped and the game closes
// the day, in the same step and before the day's save. The player's day line comes at its
// next look, up to a second of the day before that moment (the dial shows whole seconds); a
// probe that times something from the day's end takes this one.
#include <functional>

#include "game/state/Game.h"
#include "game/state/GameEventsListener.h"

namespace play {

class DayEndWatch : public zorel::green_vale::GameEventsListener {
 public:
  explicit DayEndWatch(std::function<void(int day)> on_end) : on_end_(std::move(on_end)) {}

  // Listens to the game that runs now. A game loaded in place of another is a new object
  // (maybe at the old one's address), so the player hands it over at each look. The games
  // it listened to end before the player does: it never leaves their lists.
  void watch(zorel::green_vale::Game& game) {
    game_ = &game;
    for (zorel::green_vale::GameEventsListener* listener : game.get_event_listeners().listeners())
      if (listener == this) return;
    game.get_event_listeners().add_listener(this);
  }

  void on_day_end() override { on_end_(game_->get_day()); }

 private:
  std::function<void(int day)> on_end_;
  zorel::green_vale::Game* game_ = nullptr;
};

}  // namespace play
