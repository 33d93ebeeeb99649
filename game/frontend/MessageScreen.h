#pragma once
// The game's one message box: a small modal screen with a text and either an "ok" button or
// a "yes" and a "no" button. Its creator pushes it modally, learns the answer through the
// callback or through result() once the box has popped, and deletes it afterwards: the box
// pops itself when answered and never deletes itself.
#include <functional>
#include <string>

#include "core/lumora/gui/text/StringButton.h"
#include "core/lumora/gui/text/TextSpotProp.h"
#include "core/lumora/screens/BasicScreen.h"
#include "game/hud/FaderPushScreenEffect.h"

namespace zorel {
namespace green_vale {

class App;

class MessageScreen : public lumora::BasicScreen {
 public:
  enum ButtonSetType { ok_button_set = 0, yes_no_button_set = 1 };
  enum ButtonType { ok = 0, yes = 1, no = 2 };
  using ResultHandler = std::function<void(ButtonType)>;

  // The text is the language text at the path (for example "root/load_slot/@confirm").
  // A button set other than 0 or 1 throws the text "unknown button set type".
  MessageScreen(App* app, int button_set, const std::string& text_path, ResultHandler on_result = {});
  // The text is given finished (placeholders already filled in).
  MessageScreen(App* app, int button_set, const std::wstring& text, ResultHandler on_result = {});
  ~MessageScreen() override;

  // False (answer untouched) until the player has answered.
  bool result(ButtonType& answer) const;
  bool has_result() const { return has_result_; }

  // The buttons' click: the first answer is kept, reported and pops the box; an answer that
  // arrives before that pop has run is ignored.
  void on_button(ButtonType answer);
  void on_escape() override;
  void on_accept() override;
  void draw(Nimb::Graphics* g) override;
  lumora::ScreenEffect* create_show_effect() override { return &show_effect_; }

  int button_set() const { return button_set_; }
  lumora::TextSpotProp& text() { return text_; }
  lumora::StringButton& ok_button() { return ok_button_; }
  lumora::StringButton& yes_button() { return yes_button_; }
  lumora::StringButton& no_button() { return no_button_; }

  static constexpr char skin_path_name[] = "root/message_screen";

 private:
  MessageScreen(App* app, int button_set, ResultHandler on_result);
  void finish_();

  ResultHandler on_result_;
  int button_set_;
  lumora::TextSpotProp text_;
  lumora::StringButton ok_button_;
  lumora::StringButton yes_button_;
  lumora::StringButton no_button_;
  bool has_result_ = false;
  ButtonType result_button_ = ok;
  FaderPushScreenEffect show_effect_;
};

}  // namespace green_vale
}  // namespace zorel
