/*
 * Lays out and runs the sell confirmation. The constructor places everything once, from skin
 * positions, measured text widths and button sizes, and then sizes the control to fit. The two
 * actions are each held twice, by the button for clicks and by this control for the keyboard, so
 * both routes run the same function. Drawing only reads the stored layout. The picture is not
 * owned and must outlive this control; when it is null, only the texts are drawn.
 */
#include "game/shop/SellShopVegetation.h"

#include <algorithm>

#include "core/lumora/gui/Events.h"
#include "core/lumora/skins/Skin.h"
#include "core/lumora/skins/SkinSetup.h"
#include "engine/gfx/Font.h"
#include "engine/gfx/Graphics.h"
#include "engine/gfx/Image.h"
#include "game/shop/BuyShopItemControl.h"
#include "game/shop/ShopText.h"
#include "platform/WinMessages.h"

namespace zorel {
namespace green_vale {

namespace {

std::string sell_element(const char* name) { return std::string(buy_shop_item_screen_path) + name; }

}  // namespace

SellShopVegetation::SellShopVegetation(Nimb::Image* image, const std::wstring& name, const std::wstring& price_text)
    : image_(image), name_(name), price_text_(price_text) {
  lumora::Skin& skin = *lumora::skin();
  sell_button_ = std::make_unique<lumora::StringPushButton>(this, "", "root/button/normal", "root/button/sell");
  cancel_button_ = std::make_unique<lumora::StringPushButton>(this, "", "root/button/normal", "root/button/cancel");

  image_position_ = skin.position(sell_element("image_rect"));
  image_dimensions_ = skin.dimensions(sell_element("image_rect"));
  name_font_ = skin.font_by_path("root/shop_large/font");
  name_position_ = skin.position(sell_element("item_name_text"));
  price_font_ = skin.font_by_path("root/shop_medium/font");
  price_position_ = skin.position(sell_element("item_price_text"));

  // The texts share one column to the right of the picture, as wide as the longer of the two. With
  // a picture at x 10, 100 wide, left is 130; texts of 80 and 60 give right 210, and both are
  // centred on x 170.
  const int left = image_position_.x() + image_dimensions_.width() + 20;
  const int right = std::max(left + text_width(name_font_, name_), left + text_width(price_font_, price_text_));
  name_position_ = math::Point2I(left + (right - left) / 2, name_position_.y());
  price_position_ = math::Point2I(left + (right - left) / 2, price_position_.y());
  const int bottom = price_position_.y() + (price_font_ ? price_font_->GetHeight() : 0);

  const math::Dimensions2I sell = sell_button_->dimensions(), cancel = cancel_button_->dimensions();
  // The buttons are centred on the first and third quarter of the width. With right 210, the
  // integer quarter is 52, so buttons 40 wide start at 32 and 136. The 10 above them and 10 below
  // make up the 20 added to the height.
  sell_button_->set_position(math::Point2I(right / 4 - sell.width() / 2, bottom + 10));
  cancel_button_->set_position(math::Point2I(3 * (right / 4) - cancel.width() / 2, bottom + 10));
  set_dimensions(math::Dimensions2I(right, bottom + std::max(sell.height(), cancel.height()) + 20));
}

SellShopVegetation::~SellShopVegetation() = default;

void SellShopVegetation::set_on_sell(std::function<void()> action) {
  // The button gets its copy first, because the move on the next line may leave action empty.
  sell_button_->set_on_click(action);
  on_sell_ = std::move(action);
}

void SellShopVegetation::set_on_cancel(std::function<void()> action) {
  cancel_button_->set_on_click(action);
  on_cancel_ = std::move(action);
}

lumora::EventAcceptResult SellShopVegetation::accept_event(lumora::events::Event& event) {
  return dynamic_cast<lumora::PositionEvent*>(&event) || dynamic_cast<lumora::SelectPressEvent*>(&event) ||
         dynamic_cast<lumora::KeyPressEvent*>(&event);
}

lumora::EventProcessResult SellShopVegetation::process_event(lumora::events::Event& event) {
  if (auto* key = dynamic_cast<lumora::KeyPressEvent*>(&event)) {
    // Copies: an action may close the pop-up and so destroy this control.
    if (key->key_code() == platform::VK_ESCAPE) {
      // An action that was never set is empty, and calling an empty std::function would throw, so
      // it is tested first.
      if (auto action = on_cancel_) action();
    } else if (key->key_code() == platform::VK_RETURN && sell_button_->is_enabled()) {
      if (auto action = on_sell_) action();
    }
  }
  return true;
}

void SellShopVegetation::on_draw(Nimb::Graphics* g) {
  if (image_) {
    // Width and height are capped separately and never enlarged: a 120 x 40 picture in a 100 x 100
    // box is drawn 100 x 40, starting 30 below the top of the box.
    const int w = std::min(image_->GetWidth(), image_dimensions_.width());
    const int h = std::min(image_->GetHeight(), image_dimensions_.height());
    g->DrawImageStretched(image_, image_position_.x() + (image_dimensions_.width() - w) / 2,
                          image_position_.y() + (image_dimensions_.height() - h) / 2, w, h);
  }
  const Nimb::Color yellow(255, 255, 0);
  draw_centred_line(g, name_font_, name_, name_position_, yellow);
  draw_centred_line(g, price_font_, price_text_, price_position_, yellow);
}

}  // namespace green_vale
}  // namespace zorel
