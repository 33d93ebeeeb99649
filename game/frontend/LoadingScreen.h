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

 private:
  void on_done_() override;
  const char* failure_location_() const override { return "green_vale::LoadingScreen::on_calculate"; }
};

// Creates the start-up loading screen, keeps it (deleting an older one) and pushes it.
void show_loading(GameSession* session);
// Deletes the kept screen, if any (shut-down).
void delete_loading();

}  // namespace green_vale
}  // namespace zorel
