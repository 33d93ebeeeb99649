#pragma once
// One tutorial step as a modal screen over the one the player is on: a translucent black
// sheet over the whole window, with a hole in the shape of an "unfade" picture, and a speech
// balloon holding the step's text and, for most steps, a close button. The step's property
// node "root/tutorial/<id>" places both; its text is "root/tutorial/@<id>".
#include <functional>
#include <memory>
#include <string>

#include "core/lumora/gui/Control.h"
#include "core/lumora/gui/TextSpot.h"
#include "core/lumora/properties/LumoraPropertyHolder.h"
#include "core/lumora/screens/BasicScreen.h"
#include "engine/gfx/MemoryImage.h"
#include "game/hud/FaderPushScreenEffect.h"

namespace zorel {
namespace lumora {
class ScreenSystem;
class StringButton;
class Tooltip;
}  // namespace lumora

namespace green_vale {

class Game;
class Vegetation;

// The balloon's content: the text and, unless the step closes by a click on the field, a
// close button under it. Without a button it takes every cursor event.
class TextWithButton : public lumora::Control {
 public:
  TextWithButton(Game* game, const std::string& id, const std::wstring& text, std::function<void()> on_close,
                 bool with_button);
  ~TextWithButton() override;

  lumora::EventAcceptResult accept_event(lumora::events::Event& event) override;
  lumora::EventProcessResult process_event(lumora::events::Event& event) override;
  void on_draw(Nimb::Graphics* g) override;

  Game* game() const { return game_; }
  lumora::StringButton* button() const { return button_.get(); }
  const lumora::TextSpot& text() const { return text_; }
  // The cursor mode the last move over the field set (1 "normal", 2 gather, 5 pour), 0 before.
  int cursor_mode() const { return cursor_mode_; }
  // A "flower" or "water" step whose plant no longer bears a flower or thirsts: what it asks
  // was done before it showed (a click in the same instant as the flower or the thirst), and
  // no click could ever close it.
  bool plant_done() const;

 private:
  // The plant of a "flower" or "water" step, when the game has one standing on a ridge.
  Vegetation* tutorial_plant_() const;

  Game* game_;
  std::function<void()> on_close_;
  std::string id_;
  lumora::TextSpot text_;
  int cursor_mode_ = 0;
  std::unique_ptr<lumora::StringButton> button_;
};

class TutorialScreen : public lumora::BasicScreen {
 public:
  TutorialScreen(lumora::ScreenSystem* system, Game* game, const std::string& id);
  ~TutorialScreen() override;

  // The point the step is about (screen coordinates): the balloon and the hole move with it.
  void set_anchor(const math::Point2I& anchor);

  void set_balloon_base(const std::string& path);
  void set_balloon_position(const math::Point2I& position);
  void set_balloon_x_offset(int offset);
  void set_unfade_image_path(const std::string& path);
  void set_unfade_image_position(const math::Point2I& position);
  void set_fader_alpha(float alpha);

  // The balloon's close callback: the screen pops itself in its next calculate step.
  void on_balloon_closed() { close_requested_ = true; }

  void on_calculate() override;
  void draw(Nimb::Graphics* g) override;
  lumora::ScreenEffect* create_show_effect() override { return &effect_; }
  // The balloon's content sees the cursor while the step fades in, so a click on the plant
  // a "flower" or "water" step points at is never lost to the fade.
  void on_input_while_showing(lumora::events::Event& event);

  const std::string& id() const { return id_; }
  lumora::Tooltip* balloon() const { return balloon_.get(); }
  Nimb::MemoryImage& fader() { return fader_; }

 private:
  void rebuild_balloon_();
  void place_balloon_();
  void refresh_fader_();

  Game* game_;
  std::string id_;
  std::string unfade_path_;
  math::Point2I unfade_position_{0, 0};
  float fader_alpha_ = 0.5f;
  bool close_requested_ = false;
  Nimb::MemoryImage fader_;
  math::Point2I balloon_position_{0, 0};
  int balloon_x_offset_ = 20;
  math::Point2I anchor_{0, 0};
  bool anchored_ = false;
  std::string balloon_base_ = "root/tutorial/baloon";
  std::shared_ptr<lumora::Tooltip> balloon_;
  lumora::LumoraPropertyHolder holder_;
  lumora::LumoraPropertyHolder tutorial_holder_;
  // The show effect, handing what it holds to the screen.
  class ShowEffect : public FaderPushScreenEffect {
   public:
    ShowEffect(TutorialScreen* screen, lumora::App* app, float seconds)
        : FaderPushScreenEffect(screen, app, seconds), owner_(screen) {}
    void on_input(lumora::events::Event& event) override { owner_->on_input_while_showing(event); }

   private:
    TutorialScreen* owner_;
  };
  ShowEffect effect_;
};

}  // namespace green_vale
}  // namespace zorel
