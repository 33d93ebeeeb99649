#pragma once
// The quest journal: a modal screen with a title, the scrollable list of offered quests and
// their required items, two scroll buttons and an OK button. Opening it clears the changed
// flag of the game's quest information, which stops the quest button's blinking. The title,
// the list's frame and the scroll buttons stay bound to their properties: an edit moves them.
#include <memory>

#include "core/lumora/gui/Control.h"
#include "core/lumora/screens/BasicScreen.h"
#include "game/hud/FaderPushScreenEffect.h"

namespace zorel {
namespace lumora {
class ImagePushButton;
class PropertyControlHolder;
class StringButton;
class TextSpotProp;
}  // namespace lumora
namespace green_vale {

class App;
class Game;
class QuestScreenControl;

class QuestScreen : public lumora::BasicScreen {
 public:
  QuestScreen(App* app, Game* game);
  ~QuestScreen() override;

  void draw(Nimb::Graphics* g) override;
  lumora::ScreenEffect* create_show_effect() override { return &show_effect_; }

  void scroll_down();
  void scroll_up();
  // OK, Escape and Enter close the journal, as every dialog of the game closes; a second
  // request before the pop is done pops nothing more.
  void close();
  void on_escape() override { close(); }
  void on_accept() override { close(); }

  QuestScreenControl* list() const { return list_.get(); }
  lumora::Control& frame() { return *frame_; }
  lumora::ImagePushButton& next_button() { return *next_; }
  lumora::ImagePushButton& prev_button() { return *prev_; }
  lumora::StringButton& ok_button() { return *ok_; }
  lumora::TextSpotProp& title() { return *title_; }

 private:
  void update_scroll_buttons_();
  int list_height_() const;

  std::unique_ptr<lumora::TextSpotProp> title_;
  std::unique_ptr<lumora::StringButton> ok_;
  Game* game_;
  App* app_;
  std::shared_ptr<lumora::Control> frame_;
  std::unique_ptr<QuestScreenControl> list_;
  std::shared_ptr<lumora::Control> input_handler_;
  std::unique_ptr<lumora::ImagePushButton> next_;
  std::unique_ptr<lumora::ImagePushButton> prev_;
  // After the buttons, so that they go first: their setters call the buttons.
  std::unique_ptr<lumora::PropertyControlHolder> next_holder_;
  std::unique_ptr<lumora::PropertyControlHolder> prev_holder_;
  FaderPushScreenEffect show_effect_;
};

}  // namespace green_vale
}  // namespace zorel
