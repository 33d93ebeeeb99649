#pragma once
// The end-of-day prompt: one button; closing it (the button, Escape or a confirm request)
// leaves the farm and returns past the farm screen to the screen below. The button names
// where that leads: the farm shop, or the village when the day changed its quests. A program
// closed while the prompt is open leaves the farm before the game is saved.
#include <memory>

#include "core/lumora/screens/BasicScreen.h"
#include "game/hud/FaderPushScreenEffect.h"

namespace zorel {
namespace lumora {
class StringButton;
}
namespace green_vale {

class App;
class GameSession;

class ContinueDayScreen : public lumora::BasicScreen {
 public:
  explicit ContinueDayScreen(GameSession* session, bool to_village = false);
  ~ContinueDayScreen() override;

  void on_calculate() override;
  void on_escape() override { close_requested_ = true; }
  void on_accept() override { close_requested_ = true; }
  lumora::ScreenEffect* create_show_effect() override { return &show_effect_; }

  lumora::StringButton& cancel_button() { return *cancel_button_; }
  bool is_close_requested() const { return close_requested_; }
  int shutdown_callback_id() const { return shutdown_callback_id_; }

 private:
  GameSession* game_session_;
  App* app_;
  std::unique_ptr<lumora::StringButton> cancel_button_;
  bool close_requested_ = false;
  FaderPushScreenEffect show_effect_;
  int shutdown_callback_id_ = -1;
};

}  // namespace green_vale
}  // namespace zorel
