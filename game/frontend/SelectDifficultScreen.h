#pragma once
// The difficulty of a new game and whether its tutorial is shown: a modal dialog with a
// casual and a hardcore button and a check box. Choosing writes both into the running game
// (and, with the box ticked, clears the user's once-only flags), pops the dialog and calls
// the completion callback. Escape and Enter do nothing: a difficulty must be chosen.
#include <functional>
#include <string>

#include "core/lumora/gui/ImageCheckButton.h"
#include "core/lumora/gui/text/StringButton.h"
#include "core/lumora/gui/text/TextSpotProp.h"
#include "core/lumora/properties/LumoraPropertyHolder.h"
#include "core/lumora/screens/BasicScreen.h"
#include "game/hud/FaderPushScreenEffect.h"

namespace zorel {
namespace green_vale {

class GameSession;

class SelectDifficultScreen : public lumora::BasicScreen {
 public:
  enum Difficult { casual = 0, hardcore = 1 };
  static constexpr char skin_path_name[] = "root/screens/select_difficult_screen";

  explicit SelectDifficultScreen(GameSession* session);
  ~SelectDifficultScreen() override;

  void set_on_done(std::function<void()> done) { on_done_ = std::move(done); }
  // The older name the session's declarations use.
  void set_callback(std::function<void()> done) { set_on_done(std::move(done)); }

  void choose_difficulty(Difficult difficult);
  // The root control's background: the image of that name in the group "common".
  void set_background(const std::string& name);

  void draw(Nimb::Graphics* g) override;
  lumora::ScreenEffect* create_show_effect() override { return &show_effect_; }

  lumora::StringButton& casual_button() { return casual_button_; }
  lumora::StringButton& hardcore_button() { return hardcore_button_; }
  lumora::ImageCheckButton& tutorial_check_box() { return tutorial_check_box_; }
  lumora::TextSpotProp& text() { return text_; }
  lumora::TextSpotProp& tutorial_text() { return tutorial_text_; }

 private:
  GameSession* session_;
  std::function<void()> on_done_;
  lumora::TextSpotProp text_;
  lumora::StringButton casual_button_;
  lumora::StringButton hardcore_button_;
  lumora::ImageCheckButton tutorial_check_box_;
  lumora::TextSpotProp tutorial_text_;
  lumora::LumoraPropertyHolder properties_;
  FaderPushScreenEffect show_effect_;
};

}  // namespace green_vale
}  // namespace zorel
