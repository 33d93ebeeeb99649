// The game's own screens for the road; kept apart so that tests of the road link without them.
#include "game/app/App.h"
#include "game/day/GameMenuScreen.h"
#include "game/day/GameScreen.h"
#include "game/frontend/FrontEndScreens.h"
#include "game/hud/HudServices.h"
#include "game/road/BouquetsScreen.h"
#include "game/session/HighScores.h"
#include "game/shop/SellScreenMaker.h"
#include "game/shop/ShopServices.h"
#include "game/road/OpenedFromRoad.h"

namespace zorel {
namespace green_vale {

// Fills the shared table of makers, so it has to run before a screen is asked for through it. The
// makers capture nothing and get their session or application at each call, so they stay usable
// when a session is replaced, and installing again just overwrites them.
void install_opened_from_road() {
  OpenedFromRoad& screens = opened_from_road();
  screens.farm_day = [](GameSession* session) -> ScreenPtr { return std::make_unique<GameScreen>(session); };
  screens.game_menu = [](GameSession* session) -> ScreenPtr { return std::make_unique<GameMenuScreen>(session); };
  screens.medal = [](GameSession* session, std::shared_ptr<Medal> medal) -> ScreenPtr {
    return std::make_unique<GainMedalScreen>(session, std::move(medal));
  };
  screens.message = [](App* app, int buttons, const std::string& key, std::function<void(int)> result) -> ScreenPtr {
    return std::make_unique<MessageScreen>(app, buttons, key, std::move(result));
  };
  screens.high_scores = [](App* app, const std::string& mode, int row, const ScoreEntry& entry) -> ScreenPtr {
    return std::make_unique<HighScoresScreen>(app, mode, row, entry);
  };
  // This maker sits behind an accessor of its own rather than in the table, and it returns a
  // shared pointer to the base screen.
  sell_screen_maker() = [](GameSession* session) -> std::shared_ptr<lumora::BasicScreen> {
    return std::make_shared<BouquetsScreen>(session);
  };
  screens.farm_shop = [](lumora::Control* parent, Farm* farm) {
    auto shop = std::make_shared<ShopControl>(*parent, *farm);
    FarmShopPanel panel;
    panel.control = shop;
    // The functions below capture this plain pointer, and panel.control keeps its target alive. A
    // function copied out of the panel does not, so it must not outlive the control.
    ShopControl* s = shop.get();
    panel.update = [s](float dt) { s->update(dt); };
    panel.rebuild = [s] { s->rebuild(); };
    panel.remind_first_vegetation = [s] {
      // A mark that is already there is left alone instead of starting the blink again.
      if (!s->has_first_vegetation_mark()) s->start_first_vegetation_blink();
    };
    panel.show_tips = [s](bool shown) { s->set_tips_shown(shown); };
    // Reading and clearing a menu press are separate, so the panel's user decides when the press
    // counts as handled.
    panel.menu_requested = [s] { return s->menu_pressed(); };
    panel.clear_menu_request = [s] { s->clear_menu_pressed(); };
    return panel;
  };
}

}  // namespace green_vale
}  // namespace zorel
