#pragma once
// The modal choice of the player profile to log in: the list of every profile's name, ok
// (or a double click) logs the selected one in, "new" opens the new-user screen and "delete"
// removes a profile after a yes/no question. It closes itself once a user is logged in; it
// has no cancel, and Escape and Enter do nothing. At start-up (auto_login) the obvious user
// is logged in without asking: the only profile, else the last logged user.
#include <memory>

#include "core/lumora/gui/text/StringButton.h"
#include "core/lumora/gui/text/TextSpotProp.h"
#include "core/lumora/properties/LumoraPropertyHolder.h"
#include "core/lumora/screens/BasicScreen.h"
#include "game/frontend/MessageScreen.h"
#include "game/hud/ListBoxControl.h"

namespace zorel {
namespace green_vale {

class GameSession;

class SelectUserScreen : public lumora::BasicScreen {
 public:
  SelectUserScreen(GameSession* session, bool auto_login);
  ~SelectUserScreen() override;

  void on_enable() override;
  void on_calculate() override;
  void draw(Nimb::Graphics* g) override;

  // Logs the selected profile in once; nothing without a selection.
  void log_in_selected();
  void open_new_user_screen(bool opened_automatically);
  void ask_delete();
  void on_delete_answer(MessageScreen::ButtonType answer);

  ListBoxControl& list_box() { return *list_box_; }
  lumora::StringButton& ok_button() { return ok_button_; }
  lumora::StringButton& new_button() { return new_button_; }
  lumora::StringButton& delete_button() { return delete_button_; }
  lumora::TextSpotProp& title() { return text_; }
  // The pending child: the new-user screen or the delete question.
  lumora::BasicScreen* sub_screen() const { return sub_screen_.get(); }
  bool is_user_chosen() const { return user_chosen_; }

 private:
  void fill_list_();
  void select_last_user_();
  void replace_sub_screen_(std::unique_ptr<lumora::BasicScreen> screen);
  void read_layout_();

  GameSession* session_;
  lumora::StringButton ok_button_;
  lumora::StringButton new_button_;
  lumora::StringButton delete_button_;
  std::unique_ptr<ListBoxControl> list_box_;
  std::unique_ptr<lumora::BasicScreen> sub_screen_;
  bool first_enable_ = true;
  bool user_chosen_ = false;
  bool auto_login_;
  bool keep_list_ = false;
  lumora::TextSpotProp text_;
  lumora::LumoraPropertyHolder properties_;
  lumora::LumoraPropertyHolder list_properties_;
};

}  // namespace green_vale
}  // namespace zorel
