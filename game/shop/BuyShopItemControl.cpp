/*
 * Lays out and runs the confirmation pop-up of a purchase. The constructor takes positions from
 * the skin, widens the layout to the longest text and places the buttons under the measured
 * description, so the size of the whole control is settled there once. Buying stays impossible
 * until set_on_buy installs an action; from then on the button and the Enter key lead to the same
 * action. Drawing only reads what the constructor stored, apart from the picture's size, which is
 * fitted anew on each draw.
 */
#include "game/shop/BuyShopItemControl.h"

#include <algorithm>

#include "core/lumora/gui/Events.h"
#include "core/lumora/skins/Skin.h"
#include "core/lumora/skins/SkinSetup.h"
#include "engine/gfx/Graphics.h"
#include "engine/gfx/Image.h"
#include "game/shop/ShopText.h"
#include "platform/WinMessages.h"

namespace zorel {
namespace green_vale {

// The closing slash is part of the prefix: element() appends the bare name to it.
const char* const buy_shop_item_screen_path = "root/buy_shop_item_screen/";

namespace {

std::string element(const char* name) { return std::string(buy_shop_item_screen_path) + name; }

}  // namespace

// Never enlarges. A 100 by 200 picture in an 80 by 80 box first becomes 80 by 160; that is still
// too tall, so the height is set to 80 and the width to 100 * 80 / 200 = 40. The second step
// starts again from the original sizes, so the rounding of the first does not carry over. With box
// sizes of zero or more, each division runs only when its divisor is above zero.
math::Dimensions2I fit_buy_picture(int width, int height, int box_width, int box_height) {
  int w = width, h = height;
  if (height > width && width > box_width) {
    w = box_width;
    h = height * box_width / width;
  }
  if (h > box_height) {
    h = box_height;
    w = width * box_height / height;
  }
  return math::Dimensions2I(w, h);
}

BuyShopItemControl::BuyShopItemControl(Nimb::Image* image, const std::wstring& name, const std::wstring& price_text,
                                       const std::wstring& description)
    : image_(image), name_(name), price_text_(price_text) {
  // The skin is used without a test, so it must be loaded before this control is built.
  lumora::Skin& skin = *lumora::skin();
  buy_button_ = std::make_unique<lumora::StringPushButton>(this, "", "root/button/normal", "root/button/buy");
  cancel_button_ = std::make_unique<lumora::StringPushButton>(this, "", "root/button/normal", "root/button/cancel");

  image_position_ = skin.position(element("image_rect"));
  image_dimensions_ = skin.dimensions(element("image_rect"));
  name_font_ = skin.font_by_path("root/font/default");
  name_position_ = skin.position(element("item_name_text"));
  price_font_ = skin.font_by_path("root/font/default");
  price_position_ = skin.position(element("item_price_text"));
  const math::Point2I p = skin.position(element("item_desc_text"));
  const math::Dimensions2I box = skin.dimensions(element("item_desc_text"));

  // The description's box is widened when the name or the price needs more room. With p.x 20, a
  // box of 200, a name of 260 and a price of 60, w is 260 and both lines get the centre 20 + 130 =
  // 150. Only the y of their skin positions is kept.
  const int w = std::max({box.width(), text_width(name_font_, name_), text_width(price_font_, price_text_)});
  name_position_ = math::Point2I(p.x() + w / 2, name_position_.y());
  price_position_ = math::Point2I(p.x() + w / 2, price_position_.y());

  description_.set_position(p);
  description_.set_dimensions(math::Dimensions2I(w, box.height()));
  description_.set_font(skin.font_by_path("root/font/default_text"));
  description_.set_text(description);
  description_.set_color(Nimb::Color(255, 255, 255));
  description_.adjust_dimensions();
  // The height is read only after the text, font and width are set and the spot has adjusted
  // itself, because the buttons and the control's height hang on it.
  const int h = description_.dimensions().height();

  const int right = p.x() + w;
  const int bottom = p.y() + h;
  const math::Dimensions2I buy = buy_button_->dimensions(), cancel = cancel_button_->dimensions();
  // The buttons are centred on one and three quarters of the width: with right at 280, on 70 and
  // 210. They stand 10 below the description, and the 20 in the control's height leaves another 10
  // under the taller one.
  buy_button_->set_position(math::Point2I(right / 4 - buy.width() / 2, bottom + 10));
  cancel_button_->set_position(math::Point2I(3 * (right / 4) - cancel.width() / 2, bottom + 10));
  set_dimensions(math::Dimensions2I(right, bottom + std::max(buy.height(), cancel.height()) + 20));
  // Without a later set_on_buy the pop-up can only be cancelled; Enter is covered too, as
  // process_event tests the same enabled state.
  buy_button_->disable();
  buy_button_->hide();
}

BuyShopItemControl::~BuyShopItemControl() = default;

void BuyShopItemControl::set_on_buy(std::function<void()> action) {
  buy_button_->set_visible(true);
  buy_button_->set_enabled(true);
  // The button gets its copy before the action is moved into the member; the other way round it
  // could receive an emptied function.
  buy_button_->set_on_click(action);
  on_buy_ = std::move(action);
}

void BuyShopItemControl::set_on_cancel(std::function<void()> action) {
  cancel_button_->set_on_click(action);
  on_cancel_ = std::move(action);
}

void BuyShopItemControl::set_buy_label(const std::wstring& label) { buy_button_->set_label(label); }

// Cursor and click events are accepted as well, although process_event acts on keys alone and
// answers true to whatever it is given.
lumora::EventAcceptResult BuyShopItemControl::accept_event(lumora::events::Event& event) {
  return dynamic_cast<lumora::PositionEvent*>(&event) || dynamic_cast<lumora::SelectPressEvent*>(&event) ||
         dynamic_cast<lumora::KeyPressEvent*>(&event);
}

lumora::EventProcessResult BuyShopItemControl::process_event(lumora::events::Event& event) {
  if (auto* key = dynamic_cast<lumora::KeyPressEvent*>(&event)) {
    // Copies: an action may close the pop-up and so destroy this control.
    if (key->key_code() == platform::VK_ESCAPE) {
      if (auto action = on_cancel_) action();
    } else if (key->key_code() == platform::VK_RETURN && buy_button_->is_enabled()) {
      if (auto action = on_buy_) action();
    }
  }
  return true;
}

void BuyShopItemControl::on_draw(Nimb::Graphics* g) {
  if (image_) {
    const math::Dimensions2I fit = fit_buy_picture(image_->GetWidth(), image_->GetHeight(), image_dimensions_.width(),
                                                   image_dimensions_.height());
    // The fitted picture is centred in its box: one of 40 by 80 in a box of 80 by 80 starts 20 to
    // the right of the box's left edge. Without an image just this part is skipped.
    g->DrawImageStretched(image_, image_position_.x() + (image_dimensions_.width() - fit.width()) / 2,
                          image_position_.y() + (image_dimensions_.height() - fit.height()) / 2, fit.width(),
                          fit.height());
  }
  const Nimb::Color yellow(255, 255, 0);
  draw_centred_line(g, name_font_, name_, name_position_, yellow);
  draw_centred_line(g, price_font_, price_text_, price_position_, yellow);
  description_.on_draw(g);
}

}  // namespace green_vale
}  // namespace zorel
