/*
 * Shows a farm power-up in the shop and sells its levels one after another. Level and price are
 * not kept in the entry: offer() wraps the current farm's power-up in a short-lived adapter, and
 * the methods ask that afresh. refresh() turns the answers into the preview, texts, rectangle and
 * fade that drawing and hit testing use later. buy() raises the level and leaves the rebuild to
 * the next update(). The classes at the end choose the power-up and the inventory item that a
 * purchase adds.
 */
#include "game/shop/PowerUpShopItem.h"

#include <algorithm>

#include "core/lumora/gui/AnimationSpot.h"
#include "core/lumora/properties/LumoraPropertyHolder.h"
#include "core/lumora/skins/Skin.h"
#include "core/lumora/skins/SkinSetup.h"
#include "engine/gfx/Graphics.h"
#include "engine/gfx/MemoryImage.h"
#include "game/app/ImageHelpers.h"
#include "game/farm/Farm.h"
#include "game/farm/PowerUpItem.h"
#include "game/farm/PowerUps.h"
#include "game/session/GameRoot.h"

namespace zorel {
namespace green_vale {

namespace {

// The field's size when the drawing has no picture of its own to clip to.
constexpr int kFieldWidth = 800;
constexpr int kFieldHeight = 600;

// Works for power-ups that share these method names without a common base. It holds a plain
// reference and must not outlive the farm, so callers here keep it in a local and drop it on
// return.
template <typename P>
class OfferOf : public PowerUpOffer {
 public:
  explicit OfferOf(P& power) : power_(power) {}
  int level() const override { return power_.level(); }
  bool can_upgrade() const override { return power_.can_upgrade(); }
  int price() const override { return power_.price(); }
  std::shared_ptr<lumora::AnimationSpot> make_stand_animation(int level) const override {
    return power_.make_stand_animation(level);
  }

 private:
  P& power_;
};

// The member pointer picks the power-up, such as &Farm::horn. Null without a game or a current
// farm, which callers take as nothing to sell.
template <typename P>
std::unique_ptr<PowerUpOffer> offer_on(Game* game, P& (Farm::*member)()) {
  std::shared_ptr<Farm> farm = game ? game->get_current_farm() : nullptr;
  if (!farm) return nullptr;
  return std::make_unique<OfferOf<P>>(((*farm).*member)());
}


}  // namespace

PowerUpShopItem::PowerUpShopItem(Game* game, const std::string& kind_word) : PriceShopItem(game, kind_word) {}

PowerUpShopItem::~PowerUpShopItem() = default;

std::string PowerUpShopItem::kind_node() const {
  return "root/shop/" + game()->get_current_location().name + "/" + kind_word();
}

// The mark asked for is that of the level after the current one: a horn at level 1 needs
// "shop_horn_2".
bool PowerUpShopItem::can_buy_next() const {
  std::unique_ptr<PowerUpOffer> power = offer();
  return power && power->can_upgrade() &&
         game()->has_mark("shop_" + kind_word() + "_" + std::to_string(power->level() + 1));
}

int PowerUpShopItem::price() const {
  std::unique_ptr<PowerUpOffer> power = offer();
  return power ? power->price() : 0;
}

Nimb::Image* PowerUpShopItem::image() const { return picture_.get(); }

// Besides answering, this queues the location's tutorial entry when a level is offered or was
// bought. A power-up at level 0 without the next mark stays hidden; an owned one stays visible
// with nothing left to buy.
bool PowerUpShopItem::is_visible(Game& game) {
  const bool offered = can_buy_next();
  const std::string& location = game.get_current_location().name;
  if ((bought_ || offered) && !location.empty()) game.get_tutorial_manager().queue("shop_" + location, kind_word());
  std::unique_ptr<PowerUpOffer> power = offer();
  return (power && power->level() > 0) || offered;
}

void PowerUpShopItem::refresh() {
  preview_.reset();
  if (!is_visible(*game())) return;
  std::unique_ptr<PowerUpOffer> power = offer();
  if (!power) return;
  // With level 2 owned and level 3 on offer, n is 3 and the next level is previewed; with no offer
  // n is 2, the level already standing.
  const int n = can_buy_next() ? power->level() + 1 : power->level();
  preview_ = power->make_stand_animation(n);
  lumora::LumoraPropertyHolder place(kind_node(), true);
  const math::Point2I at = place.get_position("position", math::Point2I(0, 0));
  const math::Dimensions2I size = place.get_dimensions("dimensions", math::Dimensions2I(0, 0));
  x_ = at.x();
  y_ = at.y();
  width_ = size.width();
  height_ = size.height();
  if (preview_) {
    lumora::LumoraPropertyHolder level(kind_node() + "/levels/level_" + std::to_string(n), true);
    const math::Vector2I offset = level.get_offset("image_offset", math::Vector2I(0, 0));
    preview_->set_position(math::Point2I(x_ + offset.x(), y_ + offset.y()));
  }
  fade_.set_value(!bought_ && can_buy_next() ? 0.5f : 1.0f);
  description_text_ = lumora::skin_text("root/desc/@" + text_key(n));
  title_ = lumora::skin_text("root/item_names/@" + text_key(n));
  render_icon_();
}

void PowerUpShopItem::render_icon_() {
  picture_ = std::make_unique<Nimb::MemoryImage>();
  if (!preview_) return;
  const math::Dimensions2I frame = preview_->dimensions();
  picture_->Create(std::max(1, frame.width()), std::max(1, frame.height()));
  picture_->Clear();
  if (Nimb::Image* sprite = preview_->animation()) {
    Nimb::Graphics g(picture_.get());
    g.DrawImage(sprite, 0, 0);
  }
}

void PowerUpShopItem::create_controls(lumora::Control& shop_control) {
  PriceShopItem::create_controls(shop_control);
  // The base call must come first, since hiding a panel that does not exist yet does nothing.
  if (!can_buy_next()) disable_buy_button();
}

void PowerUpShopItem::buy() {
  // Only a level on offer is sold, and only for money the player has.
  if (bought_ || !can_buy_next() || game()->get_money() < price()) return;
  // The price is read before the item is added, because price() asks the power-up about its
  // present level.
  game()->set_money(game()->get_money() - price());
  game()->add_item(create_item()->clone());
  // This now answers for the level just reached. A further offer asks for a rebuild; otherwise the
  // entry is closed for good, as nothing here clears bought_.
  if (can_buy_next())
    refresh_pending_ = true;
  else
    bought_ = true;
  fade_.set_value(1.0f);
  if (!can_buy_next()) disable_buy_button();
}

bool PowerUpShopItem::update(float dt) {
  PriceShopItem::update(dt);
  if (preview_) preview_->calculate(dt);
  if (!bought_) fade_.update(dt);
  if (refresh_pending_) {
    refresh_pending_ = false;
    refresh();
  }
  return true;
}

void PowerUpShopItem::draw(Nimb::Graphics& g) {
  if (!preview_) return;
  const float value = fade_.get_value();
  if (value == 1.0f) {
    preview_->draw(&g);
    return;
  }
  // A partly faded frame is drawn into its own picture first and then blended as a whole, cut at
  // the destination's edges.
  Nimb::MemoryImage frame_picture;
  render_spot_frame(*preview_, frame_picture);
  const math::Point2I at = preview_->position();
  const int right = g.mDestImage ? g.mDestImage->GetWidth() : kFieldWidth;
  const int bottom = g.mDestImage ? g.mDestImage->GetHeight() : kFieldHeight;
  draw_image_faded(&g, &frame_picture, at.x(), at.y(), value, right, bottom);
}

// The right and bottom edges are outside: x_ 10 with width_ 50 covers 10 to 59, and a zero size is
// never hit.
bool PowerUpShopItem::hit_test(const math::Point2I& p) {
  return x_ <= p.x() && p.x() < x_ + width_ && y_ <= p.y() && p.y() < y_ + height_;
}

// With nothing to sell the fade is left alone, so hovering changes nothing; on_deactivate() has
// the same guard.
void PowerUpShopItem::on_activate() {
  if (bought_ || !can_buy_next()) return;
  fade_.retarget(1.0f, 0.2f);
}

void PowerUpShopItem::on_deactivate() {
  if (bought_ || !can_buy_next()) return;
  fade_.retarget(0.5f, 1.0f);
}

std::unique_ptr<PowerUpOffer> AltarShopItem::offer() const { return offer_on<Altar>(game(), &Farm::altar); }
std::unique_ptr<PowerUpOffer> NeptunShopItem::offer() const { return offer_on<Neptun>(game(), &Farm::neptun); }
std::unique_ptr<PowerUpOffer> HornShopItem::offer() const { return offer_on<Horn>(game(), &Farm::horn); }
std::unique_ptr<PowerUpOffer> ClockShopItem::offer() const { return offer_on<Clock>(game(), &Farm::clock); }
std::unique_ptr<PowerUpOffer> OwlShopItem::offer() const { return offer_on<Owl>(game(), &Farm::owl); }

std::shared_ptr<InventoryItem> AltarShopItem::create_item() const {
  return std::make_shared<AltarItem>(game()->get_game_holder());
}
std::shared_ptr<InventoryItem> NeptunShopItem::create_item() const {
  return std::make_shared<NeptunItem>(game()->get_game_holder());
}
std::shared_ptr<InventoryItem> HornShopItem::create_item() const {
  return std::make_shared<HornItem>(game()->get_game_holder());
}
std::shared_ptr<InventoryItem> ClockShopItem::create_item() const {
  return std::make_shared<ClockItem>(game()->get_game_holder());
}
std::shared_ptr<InventoryItem> OwlShopItem::create_item() const { return std::make_shared<OwlItem>(game()->get_game_holder()); }

}  // namespace green_vale
}  // namespace zorel
