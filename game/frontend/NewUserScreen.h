#pragma once
// The modal entry of a new profile's name. Ok (or Enter) creates the profile and logs it in
// at once; it is possible only for a name with something other than blanks that no profile
// has yet (byte for byte). The name is at most 180 pixels wide in the entry's font and holds
// only letters of the code page it is stored in. Cancel or Escape closes the dialog without
// creating anything.
#include <set>
#include <string>

#include "core/lumora/gui/widgets/EditBox.h"
#include "core/lumora/gui/text/StringButton.h"
#include "core/lumora/gui/text/TextSpotProp.h"
#include "core/lumora/properties/LumoraPropertyHolder.h"
#include "core/lumora/screens/BasicScreen.h"
#include "game/hud/FaderPushScreenEffect.h"

namespace zorel {
namespace lumora {
class ScreenSystem;
}
namespace green_vale {

class GameSession;

// True for a name the new-user screen accepts among the existing names.
bool is_acceptable_user_name(const std::string& name, const std::set<std::string>& existing);

class NewUserScreen : public lumora::BasicScreen {
 public:
  static constexpr int max_name_pixels = 180;

  NewUserScreen(lumora::ScreenSystem* system, GameSession* session, bool opened_automatically);
  ~NewUserScreen() override;

  void on_enable() override;
  void on_calculate() override;
  void on_accept() override { create_user_from_edit(); }
  void on_escape() override;
  void draw(Nimb::Graphics* g) override;
  // No fade-in when the dialog opened by itself at start-up.
  lumora::ScreenEffect* create_show_effect() override;

  // Enables ok exactly for an acceptable name.
  void validate_name();
  // Ok and Enter: nothing while ok is disabled.
  void create_user_from_edit();

  lumora::EditBox& edit_box() { return edit_box_; }
  lumora::StringButton& ok_button() { return ok_button_; }
  lumora::StringButton& cancel_button() { return cancel_button_; }
  lumora::TextSpotProp& prompt() { return text_; }
  const std::string& font_name() const { return font_name_; }
  bool opened_automatically() const { return opened_automatically_; }

 private:
  GameSession* session_;
  lumora::TextSpotProp text_;
  lumora::EditBox edit_box_;
  lumora::StringButton ok_button_;
  lumora::StringButton cancel_button_;
  std::string font_name_;
  bool opened_automatically_;
  lumora::LumoraPropertyHolder properties_;
  FaderPushScreenEffect show_effect_;
};

}  // namespace green_vale
}  // namespace zorel
