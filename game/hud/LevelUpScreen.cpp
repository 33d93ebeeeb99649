/*
 * Hosts a LevelUpControl on the application's farm screen system and decides when that screen is
 * popped. The panel only raises flags: on_calculate polls them and pops the screen, while Escape
 * and accept share one helper that acts only in view mode. The same on_calculate builds the hint
 * balloon, guarded by a stored user flag so that it is made at most once.
 */
#include "game/hud/LevelUpScreen.h"

#include "core/lumora/gui/Control.h"
#include "core/lumora/gui/StaticText.h"
#include "core/lumora/gui/Tooltip.h"
#include "core/lumora/properties/LumoraPropertyHolder.h"
#include "core/lumora/properties/PropertyManagers.h"
#include "core/lumora/skins/Skin.h"
#include "core/lumora/skins/SkinSetup.h"
#include "game/app/App.h"
#include "game/hud/BalloonPlacement.h"
#include "game/progress/TutorialManager.h"
#include "game/session/GameRoot.h"
#include "game/session/GameSession.h"
#include "game/state/GameServices.h"

namespace zorel {
namespace green_vale {

LevelUpScreen::LevelUpScreen(GameSession* session, int mode)
    : lumora::BasicScreen(&session->get_app()->farm_screen_system(), ""),
      session_(session),
      show_effect_(this, session->get_app(), 0.25f) {
  panel_ = std::make_shared<LevelUpControl>(session, mode);
  // The control tree gets a plain pointer while panel_ keeps ownership, which is why the
  // destructor has to detach the panel itself.
  control()->add_child(panel_.get());
  control()->set_dimensions(math::Dimensions2I(800, 600));
  // Centring comes last because it depends on the parent link and on the 800 by 600 size set just
  // above.
  lumora::center_in_parent(panel_.get());
}

LevelUpScreen::~LevelUpScreen() {
  // hint_ stays null unless show_hint_ ran, hence the test; panel_ is always set by the
  // constructor.
  if (hint_) hint_->remove_from_parent();
  panel_->remove_from_parent();
}

void LevelUpScreen::close_in_view_mode_() {
  // In level-up mode the keys do nothing, so the screen stays until the panel reports that it is
  // done or that OK was pressed.
  if (panel_->is_view_mode()) session_->get_app()->farm_screen_system().pop_screen();
}

void LevelUpScreen::on_escape() { close_in_view_mode_(); }
void LevelUpScreen::on_accept() { close_in_view_mode_(); }

void LevelUpScreen::show_hint_() {
  const char* const language = lumora::lang_property_manager_id;
  lumora::LumoraPropertyHolder tutorial("root/tutorial", language);
  auto text = std::make_shared<lumora::StaticText>();
  text->set_dimensions(tutorial.get_dimensions("text_dim", math::Dimensions2I(300, 200)));
  const std::string font = tutorial.get_value("text_font", "");
  // Without a skin or a font name the text simply keeps the font it was created with.
  if (lumora::Skin* s = lumora::skin(); s != nullptr && !font.empty()) text->set_font(s->find_font(font));
  text->set_color(tutorial.get_color("text_color", Nimb::Color(255, 255, 255, 255)));
  text->set_text(lumora::skin_text("root/tutorial/@level_up"));
  // Fitting has to follow the font and the text, since the fitted size depends on both, and the
  // balloon is then built around the result.
  text->fit_to_text();
  hint_ = std::make_shared<lumora::Tooltip>("root/tutorial/baloon", text, language);
  hint_->flip_hor();
  lumora::LumoraPropertyHolder place("root/tutorial/level_up", language);
  const math::Point2I at = place.get_position("level_up_tt_pos", math::Point2I(0, 0));
  place_balloon(*hint_, at.x(), at.y(), kBalloonXOffset);
  control()->add_child(hint_.get());
}

void LevelUpScreen::on_calculate() {
  GameServices& services = GameServices::get();
  // While another screen lies on top, the flag is left unset, so the hint waits until this screen
  // is really in front.
  if (session_->get_app()->farm_screen_system().top_screen() == this &&
      !services.user_has_flag(session_, "level_up_tt_showed")) {
    // Set even with tutorials off, so that the hint never shows later.
    services.set_user_flag(session_, "level_up_tt_showed");
    Game* game = session_->get_game();
    if (game != nullptr && game->get_tutorial_manager().is_enabled()) show_hint_();
  }
  lumora::BasicScreen::on_calculate();
  if (panel_->is_done() || panel_->is_ok_pressed()) session_->get_app()->farm_screen_system().pop_screen();
}

}  // namespace green_vale
}  // namespace zorel
