#pragma once
// The first screen at start-up: up to three full-window logo pictures (the publisher's two,
// then the developer's), each fading in and out over black. When they are over, or a click
// or key cuts them short, it pops itself and shows the start-up loading screen.
#include "core/lumora/screens/LogoFaderScreen.h"

namespace zorel {
namespace green_vale {

class GameSession;

class LogoScreen : public lumora::LogoFaderScreen {
 public:
  explicit LogoScreen(GameSession* session);
  ~LogoScreen() override;

  void on_disable() override;
  void draw(Nimb::Graphics* g) override;
  bool is_finished() const { return finished_; }

 private:
  bool finished_ = false;
  bool drawn_once_ = false;
};

// The finish of the logo sequence: queues the logo's pop and shows the loading screen.
void on_logo_finished(GameSession* session);
// Creates the logo screen, pushes it and keeps it (deleting an older one); the start-up
// loading screen is made at once behind it (prepare_loading), so its worker runs meanwhile.
void show_logo(GameSession* session);
// Deletes the kept logo screen, if any (shut-down).
void delete_logo();

}  // namespace green_vale
}  // namespace zorel
