#pragma once
// What the town's buy and sell screens have in common: a game screen for a session and a
// trader that fades in, closes on Escape and shows the player's money above its rows, which
// it lays out again whenever the money text changes.
#include <memory>
#include <string>

#include "core/lumora/screens/BasicScreen.h"
#include "game/road/TradeRows.h"

namespace zorel {
namespace green_vale {

class FaderPushScreenEffect;
class Game;
class GameSession;
class Trader;

class TradeScreen : public lumora::BasicScreen {
 public:
  ~TradeScreen() override;
  void on_escape() override;
  void draw(Nimb::Graphics* g) override;
  lumora::ScreenEffect* create_show_effect() override;

  const lumora::StringSpot& money_text() { return money_.spot(); }

 protected:
  TradeScreen(GameSession* session, Trader* trader, const std::string& skin_path);
  Game& game() const;
  virtual void relayout_() = 0;

  GameSession* session_;
  Trader* trader_;
  float dt_;
  TradeMoneyText money_;

 private:
  std::unique_ptr<FaderPushScreenEffect> effect_;
};

}  // namespace green_vale
}  // namespace zorel
