/*
 * Gives the shop's pop-ups their text measuring and drawing, price wording and configuration
 * paths. A price goes through shop_price_digits first and its result into shop_price_text. A null
 * font or skin is tolerated: width 0, no drawing, or plainer text.
 */
#include "game/shop/ShopText.h"

#include "core/lumora/skins/Skin.h"
#include "core/lumora/skins/SkinSetup.h"
#include "core/lumora/skins/TextParams.h"
#include "engine/gfx/Color.h"
#include "engine/gfx/Font.h"
#include "engine/gfx/Graphics.h"
#include "game/app/NumberFormat.h"
#include "game/session/GameRoot.h"
#include "game/app/TextParameters.h"

namespace zorel {
namespace green_vale {

int text_width(Nimb::Font* font, const std::wstring& text) { return font ? font->StringWidth(text) : 0; }

void draw_centred_line(Nimb::Graphics* g, Nimb::Font* font, const std::wstring& text, const math::Point2I& centre,
                       const Nimb::Color& color) {
  if (!font) return;
  const Nimb::Color previous = g->GetColor();
  g->SetFont(font);
  g->SetColor(color);
  // The y passed is the baseline, hence the added ascent. The half width is rounded down: centre
  // 100 and width 41 start the line at 80.
  g->DrawString(text, centre.x() - font->StringWidth(text) / 2, centre.y() + font->GetAscent());
  // The colour is put back, but the font stays set on the graphics object.
  g->SetColor(previous);
}

std::wstring shop_price_digits(int price) {
  lumora::Skin* skin = lumora::skin();
  // Without a skin the delimiter is an empty string.
  return format_thousands(price, skin ? skin->text("root/delimiter/@text") : std::wstring());
}

std::wstring shop_price_text(const std::string& path, const std::wstring& price) {
  lumora::TextParams params;
  set_text_param(params, L"%price%", price);
  lumora::Skin* skin = lumora::skin();
  // Without a skin the bare price is returned, with no wording around it.
  return skin ? skin->format_text(path, params) : price;
}

std::string shop_location(Game& game) {
  // The current town is the one made for the current location, under the same name.
  return game.get_current_location().name;
}

std::string click_obj_buttons_path(Game& game, const std::string& kind) {
  return "root/locations/" + shop_location(game) + "/shop_control/click_obj_buttons/" + kind;
}

}  // namespace green_vale
}  // namespace zorel
