/*
 * Builds one comics page from its id and takes it off the screen stack when the player is done.
 * The constructor does nearly all the work, and every way of closing ends in the same pop, which
 * leaves the object itself to its owner.
 */
#include "game/road/ComicsScreen.h"

#include "core/lumora/gui/StaticText.h"
#include "core/lumora/gui/text/StringButton.h"
#include "core/lumora/screens/LumoraScreenSystem.h"
#include "core/lumora/screens/ScreenControl.h"
#include "engine/gfx/Image.h"
#include "game/app/App.h"
#include "game/hud/FaderPushScreenEffect.h"
#include "game/hud/RoadKit.h"

namespace zorel {
namespace green_vale {

ComicsScreen::ComicsScreen(GameSession* session, const std::string& comics_id)
    : BasicScreen(&road_app(session)->farm_screen_system(), "root/" + comics_id), id_(comics_id) {
  lumora::ScreenControl* root = road_screen_control(*this);
  // Without a root control or a picture the page keeps the size it had, and its text and button
  // are still built.
  if (Nimb::Image* back = root ? root->background_image() : nullptr)
    control()->set_dimensions(math::Dimensions2I(back->GetWidth(), back->GetHeight()));
  description_ = std::make_unique<lumora::StaticText>(control(), control()->path() + "/description");
  description_->set_text(road_text("root/" + comics_id + "/@description"));
  ok_ = std::make_unique<lumora::StringButton>(control(), skin_path() + "/ok", "root/button_styles/normal");
  ok_->set_text(road_text("root/button/continue_game/@label"));
  ok_->set_on_click([this] { close_(); });
  effect_ = std::make_unique<FaderPushScreenEffect>(this, road_app(session), 0.25f);
}

ComicsScreen::~ComicsScreen() = default;

lumora::ScreenEffect* ComicsScreen::create_show_effect() { return effect_.get(); }

// Pops the top of the stack, so this page must be the one on top.
void ComicsScreen::close_() { lumora_screen_system()->pop_screen(); }

}  // namespace green_vale
}  // namespace zorel
