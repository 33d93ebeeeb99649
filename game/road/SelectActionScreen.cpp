/*
 * Offers a modal list of buttons, each running an action supplied through add_action; escape
 * closes the screen without running one.
 */
#include "game/road/SelectActionScreen.h"

#include "core/lumora/gui/StringPushButton.h"
#include "core/lumora/screens/LumoraScreenSystem.h"
#include "game/app/App.h"
#include "game/hud/FaderPushScreenEffect.h"
#include "game/hud/RoadKit.h"

namespace zorel {
namespace green_vale {

SelectActionScreen::SelectActionScreen(GameSession* session, const std::string& skin_path)
    : BasicScreen(&road_app(session)->farm_screen_system(), skin_path) {
  effect_ = std::make_unique<FaderPushScreenEffect>(this, road_app(session), 0.25f);
}

// The buttons are shared, so they are detached from the control before the screen lets go of them.
SelectActionScreen::~SelectActionScreen() {
  for (const auto& button : buttons_) button->remove_from_parent();
}

void SelectActionScreen::on_escape() { lumora_screen_system()->pop_screen(); }

lumora::ScreenEffect* SelectActionScreen::create_show_effect() { return effect_.get(); }

// One path serves both the button's own properties and its alignment, with the label under
// "/text". The action has to close the screen itself if it should.
void SelectActionScreen::add_action(const std::string& path, std::function<void()> action) {
  auto button = std::make_shared<lumora::StringPushButton>(control(), path, "root/button/normal", path + "/text");
  button->set_on_click(std::move(action));
  lumora::apply_align(button.get(), path);
  buttons_.push_back(button);
}

}  // namespace green_vale
}  // namespace zorel
