#pragma once
// What the load-game and save-game screens share: the description of a save slot, the rows
// (a button with the slot's number and long description, a text spot with the short one),
// and the common frame of title, back button, background, fade-in and confirmation box.
#include <memory>
#include <string>
#include <vector>

#include "core/lumora/gui/text/StringButton.h"
#include "core/lumora/gui/text/TextSpotProp.h"
#include "core/lumora/properties/LumoraPropertyHolder.h"
#include "core/lumora/screens/BasicScreen.h"
#include "game/hud/FaderPushScreenEffect.h"

namespace zorel {
namespace green_vale {

class GameSession;
class MessageScreen;
class SavedGames;

// "7" gives "07", "12" gives "12".
std::wstring two_digits(int value);

// The slot's description, long (full: the row's button) or short (the text beside it); the
// empty-slot text for no user, an index outside the slots, an empty record or a write time
// that has no local date.
std::wstring slot_text(GameSession* session, unsigned index, bool full);

class SlotListScreen : public lumora::BasicScreen {
 public:
  // Deletes the confirmation box first.
  ~SlotListScreen() override;

  // A row's click: acted on in the next calculate step.
  void set_selected_slot(int value) { selected_slot_ = value; }
  int selected_slot() const { return selected_slot_; }
  int confirm_slot() const { return confirm_slot_; }
  // The "background" property's updater: the image of the group "common", and the root
  // control takes its size.
  void set_background(const std::string& name);

  void on_escape() override;
  lumora::ScreenEffect* create_show_effect() override { return &show_effect_; }

  lumora::TextSpotProp& title() { return *title_; }
  lumora::StringButton& back_button() { return *back_button_; }
  const std::vector<std::shared_ptr<lumora::StringButton>>& slot_buttons() const { return slot_buttons_; }
  const std::vector<std::shared_ptr<lumora::TextSpotProp>>& slot_texts() const { return slot_texts_; }
  MessageScreen* confirmation_screen() const { return confirmation_screen_.get(); }
  GameSession* session() const { return session_; }

 protected:
  // The frame; `back_first` creates the back button before the title.
  SlotListScreen(GameSession* session, const std::string& skin_path, const std::string& title_path, bool back_first);

  // The user's saved games, or null without a logged-in user.
  SavedGames* saved_games() const;
  size_t slot_count() const;
  void clear_rows_();
  // One row at skin path + "/slots/slot_" + suffix: a button labelled `label`, and the text
  // spot at that path + "_text" showing `text`.
  void add_row_(const std::string& suffix, const std::wstring& label, const std::wstring& text, int value);
  // "<number>. " and the long text of the slot.
  static std::wstring numbered_label_(GameSession* session, int number, unsigned index);
  // Asks the yes/no question at the text path over this screen, replacing an earlier box.
  void ask_(const std::string& text_path, int value);
  // The answer of the box that has popped: true for yes. The box is deleted either way and
  // confirm_slot is cleared; `value` receives what it held.
  bool take_answer_(int& value);
  // The screen's own spot, then the title, then every row's text.
  void draw_texts_(Nimb::Graphics* g, lumora::TextSpotProp* first);

  int selected_slot_ = -1;
  int confirm_slot_ = -1;

 private:
  GameSession* session_;
  std::unique_ptr<lumora::StringButton> back_button_;
  std::unique_ptr<lumora::TextSpotProp> title_;
  std::vector<std::shared_ptr<lumora::StringButton>> slot_buttons_;
  std::vector<std::shared_ptr<lumora::TextSpotProp>> slot_texts_;
  FaderPushScreenEffect show_effect_;
  lumora::LumoraPropertyHolder properties_;
  std::unique_ptr<MessageScreen> confirmation_screen_;
};

}  // namespace green_vale
}  // namespace zorel
