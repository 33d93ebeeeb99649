#pragma once
// What the map, town and shop screens share: their application and step, language texts,
// the text balloons of their hints and the medal pop-up's medal.
#include <memory>
#include <string>

#include "engine/gfx/Color.h"

namespace Nimb {
class Image;
}

namespace zorel {
namespace lumora {
class BasicScreen;
class ScreenControl;
class Tooltip;
}  // namespace lumora

namespace green_vale {

class App;
class Game;
class GameSession;
class Medal;

// A picture of the game's image cache; null when it has none.
Nimb::Image* road_image(const std::string& group, const std::string& name);
// The game's application of a session (null without one).
App* road_app(GameSession* session);
// The update step in seconds.
float road_dt(App* app);
// The language text of a key; the key itself when there is no skin.
std::wstring road_text(const std::string& key);
lumora::ScreenControl* road_screen_control(lumora::BasicScreen& screen);
bool is_top_screen(lumora::BasicScreen& screen);

// A balloon of the tutorial frame holding one text. A font name the skin lacks keeps the
// text's default font: a missing hint font must never stop the game.
std::shared_ptr<lumora::Tooltip> make_text_balloon(const std::string& text_key, const std::string& font,
                                                   const Nimb::Color& color, int width);

// The first queued medal name found among the user's medals, its level raised unless it is
// the one named raised_already (whose level its queuer set); null when none is queued or the
// user lacks it.
std::shared_ptr<Medal> take_gained_medal(GameSession* session, Game& game, const std::string& raised_already = "");

}  // namespace green_vale
}  // namespace zorel
