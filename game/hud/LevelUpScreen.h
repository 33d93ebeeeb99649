#pragma once
// The modal screen around the level-up panel: in level-up mode it closes itself once a
// skill was raised; in view mode on OK, Escape or Enter. The first time a user sees it, a
// hint balloon explains the choice (when tutorials are on).
#include <memory>

#include "core/lumora/screens/BasicScreen.h"
#include "game/hud/FaderPushScreenEffect.h"
#include "game/hud/LevelUpControl.h"

namespace zorel {
namespace lumora {
class Tooltip;
}
namespace green_vale {

class GameSession;

class LevelUpScreen : public lumora::BasicScreen {
 public:
  LevelUpScreen(GameSession* session, int mode);
  ~LevelUpScreen() override;

  void on_calculate() override;
  void on_escape() override;
  void on_accept() override;
  lumora::ScreenEffect* create_show_effect() override { return &show_effect_; }

  LevelUpControl& panel() { return *panel_; }
  lumora::Tooltip* hint() const { return hint_.get(); }

 private:
  void close_in_view_mode_();
  void show_hint_();

  GameSession* session_;
  std::shared_ptr<LevelUpControl> panel_;
  std::shared_ptr<lumora::Tooltip> hint_;
  FaderPushScreenEffect show_effect_;
};

}  // namespace green_vale
}  // namespace zorel
