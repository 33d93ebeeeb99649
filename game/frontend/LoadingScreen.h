#pragma once
// The start-up loading screen: loads the resource group "Common" on a worker thread while it
// shows the loading bar and the walking bug (LoadingScreenBase). When it is done it pops
// itself, pushes the main menu and applies the custom-cursor option.
#include "game/frontend/LoadingScreenBase.h"

namespace zorel {
namespace lumora {
class ResourceManager;
}

namespace green_vale {

class GameSession;

class LoadingScreen : public LoadingScreenBase {
 public:
  // The shortest time for the bar to fill, unless "root/loading" gives "fill_time".
  static constexpr float default_fill_time = 8.0f;

  // The resource manager is the application's unless one is given.
  explicit LoadingScreen(GameSession* session, lumora::ResourceManager* resources = nullptr);

  void on_disable() override;
  // False while the screen waits, made ahead, for its turn (prepare_loading).
  bool is_shown() const { return shown_; }

 private:
  friend void show_loading(GameSession* session);

  void on_done_() override;
  const char* failure_location_() const override { return "green_vale::LoadingScreen::on_calculate"; }

  bool shown_ = false;
};

// Creates the start-up loading screen ahead of its turn and keeps it (deleting an older one)
// without pushing it: its worker loads the group "Common" while the logo still shows, and
// show_loading pushes this screen when the logo is over. The resource manager is the
// application's unless one is given.
void prepare_loading(GameSession* session, lumora::ResourceManager* resources = nullptr);

// Pushes the screen made ahead by prepare_loading; without one, creates the start-up loading
// screen, keeps it (deleting an older one) and pushes it.
void show_loading(GameSession* session);
// Deletes the kept screen, if any (shut-down).
void delete_loading();

}  // namespace green_vale
}  // namespace zorel
