#pragma once
// The in-game menu: back to the game, options, exit to the main menu, save, load and the
// quest journal. The screens it opens are pushed modally over it and belong to it.
#include <memory>

#include "core/lumora/screens/BasicScreen.h"
#include "game/hud/FaderPushScreenEffect.h"

namespace zorel {
namespace lumora {
class StringButton;
}
namespace green_vale {

class GameSession;
class LoadGameScreen;
class OptionsScreen;
class QuestScreen;
class SaveGameScreen;

class GameMenuScreen : public lumora::BasicScreen {
 public:
  explicit GameMenuScreen(GameSession* session);
  ~GameMenuScreen() override;

  void on_enable() override;
  void on_escape() override;
  lumora::ScreenEffect* create_show_effect() override { return &show_effect_; }

  void on_back();
  void on_options();
  void on_exit();
  void on_save();
  void on_load();
  void on_quest();

  lumora::StringButton& back_button() { return *back_; }
  lumora::StringButton& options_button() { return *options_; }
  lumora::StringButton& exit_button() { return *exit_; }
  lumora::StringButton& save_button() { return *save_; }
  lumora::StringButton& load_button() { return *load_; }
  lumora::StringButton& quest_button() { return *quest_; }
  QuestScreen* quest_screen() const { return quest_screen_.get(); }
  SaveGameScreen* save_screen() const { return save_screen_.get(); }

 private:
  void pop_();

  GameSession* session_;
  std::unique_ptr<lumora::StringButton> back_;
  std::unique_ptr<lumora::StringButton> options_;
  std::unique_ptr<lumora::StringButton> exit_;
  std::unique_ptr<lumora::StringButton> save_;
  std::unique_ptr<lumora::StringButton> load_;
  std::unique_ptr<lumora::StringButton> quest_;
  std::unique_ptr<OptionsScreen> options_screen_;
  std::unique_ptr<SaveGameScreen> save_screen_;
  std::unique_ptr<LoadGameScreen> load_screen_;
  std::unique_ptr<QuestScreen> quest_screen_;
  FaderPushScreenEffect show_effect_;
};

}  // namespace green_vale
}  // namespace zorel
