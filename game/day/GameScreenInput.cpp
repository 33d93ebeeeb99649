// The farm day's keyboard: pause on Space, and on F1 in a window.
#include "game/day/GameScreen.h"

#include "core/lumora/gui/Events.h"
#include "core/lumora/screens/LumoraScreenSystem.h"
#include "game/app/App.h"
#include "platform/WinMessages.h"

namespace zorel {
namespace green_vale {

GameScreen::InputHandler::InputHandler(App* app) : app_(app) {}

lumora::EventAcceptResult GameScreen::InputHandler::accept_event(lumora::events::Event& event) {
  return dynamic_cast<lumora::KeyPressEvent*>(&event) != nullptr;
}

// F1 was the developer's report by mail; here it only pauses (in a window), and nothing is
// saved, pictured or sent.
lumora::EventProcessResult GameScreen::InputHandler::process_event(lumora::events::Event& event) {
  if (event.acceptor() != nullptr) return false;
  auto* key = dynamic_cast<lumora::KeyPressEvent*>(&event);
  if (key == nullptr || app_ == nullptr) return false;
  if (key->key_code() == platform::VK_SPACE) {
    app_->set_pause_requested(true);
  } else if (key->key_code() == platform::VK_F1 && app_->farm_screen_system().is_windowed()) {
    app_->set_pause_requested(true);
  }
  return false;
}

}  // namespace green_vale
}  // namespace zorel
