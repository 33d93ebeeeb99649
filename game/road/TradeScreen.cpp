/*
 * Keeps the money line of a trading screen current, laying the derived screen out again before
 * drawing a changed amount.
 */
#include "game/road/TradeScreen.h"

#include "core/lumora/screens/LumoraScreenSystem.h"
#include "game/app/App.h"
#include "game/hud/FaderPushScreenEffect.h"
#include "game/session/GameSession.h"
#include "game/hud/RoadKit.h"

namespace zorel {
namespace green_vale {

TradeScreen::TradeScreen(GameSession* session, Trader* trader, const std::string& skin_path)
    : BasicScreen(&road_app(session)->farm_screen_system(), skin_path), session_(session), trader_(trader),
      dt_(road_dt(road_app(session))),
      effect_(std::make_unique<FaderPushScreenEffect>(this, road_app(session), 0.25f)) {}

TradeScreen::~TradeScreen() = default;

void TradeScreen::on_escape() { lumora_screen_system()->pop_screen(); }

// The screen keeps ownership, so the pointer holds while the screen lives.
lumora::ScreenEffect* TradeScreen::create_show_effect() { return effect_.get(); }

Game& TradeScreen::game() const { return *session_->get_game(); }

void TradeScreen::draw(Nimb::Graphics* g) {
  // The shown money starts at -1, so the first draw with 0 or more also calls relayout_().
  if (money_.refresh(game())) relayout_();
  money_.spot().draw(g);
}

}  // namespace green_vale
}  // namespace zorel
