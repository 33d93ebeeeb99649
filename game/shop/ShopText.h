#pragma once
// Drawing and skin helpers the shop's pop-ups share.
#include <memory>
#include <string>

#include "core/math/Point2.h"

namespace Nimb {
class Color;
class Font;
class Graphics;
}  // namespace Nimb

namespace zorel {
namespace green_vale {

// Draws the line centred on centre.x with its top at centre.y (baseline at top + ascent).
void draw_centred_line(Nimb::Graphics* g, Nimb::Font* font, const std::wstring& text, const math::Point2I& centre,
                       const Nimb::Color& color);
int text_width(Nimb::Font* font, const std::wstring& text);
// format_thousands with the skin's delimiter "root/delimiter/@text".
std::wstring shop_price_digits(int price);
// The skin text at the path with "%price%" replaced.
std::wstring shop_price_text(const std::string& path, const std::wstring& price);

}  // namespace green_vale
}  // namespace zorel

namespace zorel {
namespace green_vale {

class Game;

// The location part of the shop's configuration paths: the current town's location name.
std::string shop_location(Game& game);
// "root/locations/<location>/shop_control/click_obj_buttons/" + kind.
std::string click_obj_buttons_path(Game& game, const std::string& kind);

}  // namespace green_vale
}  // namespace zorel
