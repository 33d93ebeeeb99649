#pragma once
// The hub of the front end, the bottom screen while no game runs: play the adventure, the
// options, the best gardeners, the medals, the credits (the version button), change the user
// and quit. Every screen it opens is its own and is pushed modally over it; it deletes them
// when it is enabled again. While nobody is logged in it asks for a user first. A save slot
// chosen elsewhere is loaded once the main menu is the top screen again.
#include <memory>
#include <string>

#include "core/lumora/gui/text/StringButton.h"
#include "core/lumora/properties/LumoraPropertyHolder.h"
#include "core/lumora/screens/BasicScreen.h"
#include "game/frontend/MainMenuPublisher.h"

namespace Nimb {
class Image;
}

namespace zorel {
namespace green_vale {

class GameSession;

class MainMenuScreen : public lumora::BasicScreen {
 public:
  static constexpr char skin_path_name[] = "root/main_menu";

  explicit MainMenuScreen(GameSession* session);
  // With the publisher's own controls for the given publisher folder.
  MainMenuScreen(GameSession* session, const std::string& publisher);
  ~MainMenuScreen() override;

  void on_enable() override;
  void on_calculate() override;
  void draw(Nimb::Graphics* g) override;

  void on_adventure();
  void on_exit();
  void change_user();
  void show_high_scores();
  void show_options();
  void show_trophy_room();

  lumora::StringButton& adventure_button() { return adventure_button_; }
  lumora::StringButton& options_button() { return options_button_; }
  lumora::StringButton& highscores_button() { return highscores_button_; }
  lumora::StringButton& exit_button() { return exit_button_; }
  lumora::StringButton& trophy_room_button() { return trophy_room_button_; }
  lumora::StringButton& version_button() { return version_button_; }
  lumora::StringButton& change_user_button() { return change_user_button_; }
  lumora::BasicScreen* select_user_screen() const { return select_user_screen_.get(); }
  MainMenuPublisherControls& publisher_controls() { return *publisher_controls_; }

 private:
  void open_select_user_(bool auto_login);

  GameSession* session_;
  lumora::StringButton adventure_button_;
  lumora::StringButton options_button_;
  lumora::StringButton highscores_button_;
  lumora::StringButton exit_button_;
  lumora::StringButton trophy_room_button_;
  lumora::StringButton version_button_;
  lumora::StringButton change_user_button_;
  lumora::LumoraPropertyHolder logoff_properties_;
  lumora::LumoraPropertyHolder logoff2_properties_;
  std::unique_ptr<lumora::BasicScreen> select_user_screen_;
  std::unique_ptr<lumora::BasicScreen> high_scores_screen_;
  std::unique_ptr<lumora::BasicScreen> options_screen_;
  std::unique_ptr<lumora::BasicScreen> trophy_room_screen_;
  // The game's logotype: the "image" of "/logotype" from the group "common" at its "position".
  lumora::LumoraPropertyHolder logotype_properties_;
  Nimb::Image* logotype_ = nullptr;
  math::Point2I logotype_position_{0, 0};
  bool shown_once_ = false;
  std::unique_ptr<MainMenuPublisherControls> publisher_controls_;
};

// Creates the main menu, keeps it (deleting an older one) and pushes it.
void show_main_menu(GameSession* session);
// The kept main menu, null when there is none.
MainMenuScreen* kept_main_menu();
// Deletes the kept main menu, if any (shut-down).
void delete_main_menu();

}  // namespace green_vale
}  // namespace zorel
