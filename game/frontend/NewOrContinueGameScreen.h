#pragma once
// The choice shown when a game mode with an autosave is played: a new game (asked for
// confirmation first), the autosaved game, a saved game (the load-game screen), or back to
// the main menu. The result reaches the callback after the screen has queued its own pop,
// exactly once per choice; Escape is "return", Enter does nothing.
#include <functional>
#include <memory>
#include <string>

#include "core/lumora/gui/text/StringButton.h"
#include "core/lumora/gui/text/TextSpotProp.h"
#include "core/lumora/screens/BasicScreen.h"
#include "game/frontend/MessageScreen.h"
#include "game/hud/FaderPushScreenEffect.h"

namespace zorel {
namespace green_vale {

class App;
class GameSession;

class NewOrContinueGameScreen : public lumora::BasicScreen {
 public:
  enum Result { new_game = 0, continue_game = 1, cancel = 2 };
  static constexpr char skin_path_name[] = "root/new_or_continue_game";

  // An empty callback is refused (std::invalid_argument): every choice is delivered to it.
  NewOrContinueGameScreen(GameSession* session, std::function<void(Result)> result);
  ~NewOrContinueGameScreen() override;

  void ask_new_game();
  void on_confirmation_answer(MessageScreen::ButtonType answer);
  void on_continue() { deliver_(continue_game); }
  void on_return() { deliver_(cancel); }
  void open_load_screen();

  void on_enable() override;
  void on_escape() override { on_return(); }
  void draw(Nimb::Graphics* g) override;
  lumora::ScreenEffect* create_show_effect() override { return &show_effect_; }

  lumora::StringButton& new_game_button() { return new_game_button_; }
  lumora::StringButton& continue_game_button() { return continue_game_button_; }
  lumora::StringButton& load_button() { return load_button_; }
  lumora::StringButton& return_button() { return return_button_; }
  MessageScreen* confirmation_screen() const { return confirmation_screen_.get(); }
  lumora::BasicScreen* load_screen() const { return load_screen_.get(); }

 private:
  void deliver_(Result result);

  GameSession* session_;
  App* app_;
  std::function<void(Result)> on_result_;
  lumora::StringButton new_game_button_;
  lumora::StringButton continue_game_button_;
  lumora::StringButton load_button_;
  lumora::StringButton return_button_;
  lumora::TextSpotProp text_;
  FaderPushScreenEffect show_effect_;
  std::unique_ptr<MessageScreen> confirmation_screen_;
  bool new_game_confirmed_ = false;
  std::unique_ptr<lumora::BasicScreen> load_screen_;
};

}  // namespace green_vale
}  // namespace zorel
