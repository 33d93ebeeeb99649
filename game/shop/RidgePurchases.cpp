// The ridges entry's pop-ups and transactions: buying a ridge where it stands, planting a
// plant on an empty ridge and selling the plant of a planted one.
#include <memory>

#include "core/lumora/gui/Tooltip.h"
#include "core/lumora/skins/Skin.h"
#include "core/lumora/skins/SkinSetup.h"
#include "core/lumora/sound/SoundCache.h"
#include "engine/gfx/MemoryImage.h"
#include "game/farm/Farm.h"
#include "game/farm/Ridge.h"
#include "game/farm/Vegetation.h"
#include "game/items/ItemPrices.h"
#include "game/pests/ComeUpControlFromPointController.h"
#include "game/session/GameRoot.h"
#include "game/shop/BuyShopItemControl.h"
#include "game/shop/BuyVegetationControl.h"
#include "game/shop/ControlSnapshot.h"
#include "game/shop/RidgesShopItem.h"
#include "game/shop/SellShopVegetation.h"
#include "game/shop/ShopButtonCtrl.h"
#include "game/shop/ShopControl.h"
#include "game/shop/ShopHost.h"
#include "game/shop/ShopText.h"

namespace zorel {
namespace green_vale {

namespace {

// Used for both growing and shrinking, so a pop-up closes in the time it took to open.
const float popup_duration = 0.15f;
const int ridge_screen_width = 800;


// The float of the frame's border metrics by which a balloon reaches past its point: the
// border on its tail side.
float border_offset(const lumora::Tooltip& balloon) { return balloon.border_right(); }

}  // namespace

// ---- pop-ups

void RidgesShopItem::open_popup_(std::shared_ptr<lumora::Control> content, const math::Point2I& point,
                                 lumora::Control* parent) {
  popup_ = std::make_shared<lumora::Tooltip>(std::string(buy_shop_item_screen_path) + "rubber_back",
                                             lumora::Control::common_manager_id);
  popup_->set_content(std::move(content));
  const math::Dimensions2I outer = parent->dimensions(), own = popup_->dimensions();
  // Centred in the parent: an 800 wide parent and a 300 wide pop-up give x 250. The content is set
  // beforehand, so the measured size includes it.
  popup_->set_position(math::Point2I((outer.width() - own.width()) / 2, (outer.height() - own.height()) / 2));
  parent->add_child(popup_.get());
  click_point_ = point;
  // The picture is taken while the frame is still visible; after that the frame hides and the
  // animation shows the picture in its place until the callback reveals the real one.
  std::shared_ptr<Nimb::MemoryImage> picture = snapshot_control(*popup_);
  popup_->hide();
  // A weak pointer, so a pop-up that was replaced before the animation ends is not revived by the
  // callback.
  std::weak_ptr<lumora::Tooltip> shown = popup_;
  controllers_.push_back(std::make_shared<ComeUpControlFromPointController>(
      picture, shop_host().cursor_position(), popup_->position(), popup_->dimensions(), popup_duration,
      [shown] {
        if (auto frame = shown.lock()) frame->set_visible(true);
      },
      parent, false));
}

void RidgesShopItem::close_popup_from_(const math::Point2I& from) {
  // A pop-up already taken off its parent is not closed twice, so a second call starts no second
  // animation.
  if (!popup_ || !popup_->parent()) return;
  std::shared_ptr<Nimb::MemoryImage> picture = snapshot_control(*popup_);
  controllers_.push_back(std::make_shared<ComeUpControlFromPointController>(
      picture, from, popup_->position(), popup_->dimensions(), popup_duration, nullptr, parent_, true));
  // The frame leaves the screen at once and only its picture shrinks. popup_ still holds it, so
  // the button whose handler is running is not destroyed under it.
  popup_->remove_from_parent();
}

void RidgesShopItem::close_popup() { close_popup_from_(click_point_); }

void RidgesShopItem::close_vegetation_balloon() { shop_host().close_popup(); }

// The host may be showing some other pop-up, so holding a balloon is not enough: it must be the
// one on show.
bool RidgesShopItem::is_vegetation_balloon_shown() const {
  return vegetation_balloon_ && shop_host().shown_popup() == vegetation_balloon_;
}

void RidgesShopItem::open_sell_popup(ShopRidgeNode* node, const math::Point2I& point, lumora::Control* parent) {
  if (!node || !parent) return;
  const std::shared_ptr<Vegetation> plant = node->ridge->vegetation();
  // Selling needs the shop's mark, a ridge with an empty veg_name() and a plant actually on it.
  if (!game_->has_mark("shop_vegetation") || !node->ridge->veg_name().empty() || !plant) return;
  const std::wstring name = lumora::skin_text(std::string("root/item_names/@") + plant->name());
  const std::wstring price = shop_price_text("root/shop_screen_farm/sell_item_price/@text",
                                             std::to_wstring(node->price));
  auto content = std::make_shared<SellShopVegetation>(plant->image(), name, price);
  // The handler shares ownership of the plant, so the address that sell_vegetation() compares
  // stays valid while the pop-up exists.
  content->set_on_sell(guarded_([this, plant] { sell_vegetation(plant.get()); }));
  content->set_on_cancel(guarded_([this] { close_popup(); }));
  parent_ = parent;
  open_popup_(content, point, parent);
  // The sale is for this ridge at this price, whatever the pointer selects meanwhile.
  popup_ridge_ = node->ridge;
  popup_price_ = node->price;
}

void RidgesShopItem::open_buy_ridge_popup(ShopRidgeNode* node, const math::Point2I& point, lumora::Control* parent) {
  if (!node || !parent) return;
  const std::wstring price = shop_price_text("root/shop_screen_farm/buy_item_price/@text",
                                             shop_price_digits(ridge_price_));
  auto content = std::make_shared<BuyShopItemControl>(item_image_, item_name_, price, description_);
  // Without enough money the pop-up still opens, but it gets no buy handler and can only be
  // cancelled. Money equal to the price is enough.
  if (game_->get_money() >= ridge_price_) content->set_on_buy(guarded_([this] { buy(); }));
  content->set_on_cancel(guarded_([this] { close_popup(); }));
  parent_ = parent;
  open_popup_(content, point, parent);
  // buy() works from this pair, so the player pays the price that was displayed for the ridge that
  // was displayed.
  popup_ridge_ = node->ridge;
  popup_price_ = ridge_price_;
}

void RidgesShopItem::open_vegetation_balloon(const math::Point2I& point) {
  if (selected_node_ && selected_node_->installed && !selected_node_->ridge->veg_name().empty()) return;
  // A bed that grows something already has no plant to choose: the choice could not be taken.
  if (selected_node_ && selected_node_->ridge->vegetation()) return;
  Farm* farm = farm_();
  if (!farm) return;
  if (auto* shop = dynamic_cast<ShopControl*>(parent_)) shop->remove_first_vegetation_balloon();
  vegetation_control_.reset();
  vegetation_balloon_ = std::make_shared<lumora::Tooltip>(std::string(buy_shop_item_screen_path) + "buy_veg_baloon",
                                                          lumora::Control::common_manager_id);
  // The plant goes to the ridge selected now, even if the node list is rebuilt meanwhile.
  std::shared_ptr<Ridge> ridge = selected_node_ ? selected_node_->ridge : nullptr;
  vegetation_control_ = std::make_shared<BuyVegetationControl>(
      farm,
      [this, alive = std::weak_ptr<bool>(alive_), ridge](std::shared_ptr<Vegetation> plant) {
        // The token expires with this entry, and the check must come before any member is touched.
        if (alive.expired()) return;
        ShopRidgeNode* node = nullptr;
        // Node pointers do not survive a rebuild of the list, so the node is looked up again by
        // its ridge. If that ridge is gone the node stays null and plant_vegetation() does
        // nothing.
        for (const auto& held : nodes_)
          if (held->ridge == ridge) node = held.get();
        plant_vegetation(plant, node);
      },
      guarded_([this] { close_vegetation_balloon(); }));
  vegetation_balloon_->set_content(vegetation_control_);
  const int w = vegetation_balloon_->dimensions().width(), h = vegetation_balloon_->dimensions().height();
  const float b = border_offset(*vegetation_balloon_);
  // The bottom edge lands 4 pixels below the point: y 300 with height 200 gives 104, and 104 + 200
  // is 304.
  const int y = point.y() + 3 - h + 1;
  // Normally the balloon lies to the left, reaching half a border past the point: x 500, width 300
  // and border 20 give 210, so it ends at 510.
  int x = static_cast<int>(b * 0.5f + (point.x() - w));
  if (x < 0) {
    // Near the left edge it is turned to the right side. With x 200 the first result is -90;
    // mirrored is 190 and ends at 490, within 800, so it is flipped. If the mirrored one did not
    // fit, the negative x would stay.
    const int mirrored = static_cast<int>(point.x() - b * 0.5f);
    if (mirrored + w <= ridge_screen_width) {
      vegetation_balloon_->flip_hor();
      x = mirrored;
    }
  }
  vegetation_balloon_->set_position(math::Point2I(x, y));
  shop_host().show_popup(vegetation_balloon_);
}

// ---- button handlers

void RidgesShopItem::on_buy_vegetation_button(ShopRidgeNode* node) {
  // The selection comes first, because the balloon takes its ridge from selected_node_ and not
  // from an argument.
  selected_node_ = node;
  open_vegetation_balloon(shop_host().cursor_position());
}

void RidgesShopItem::on_sell_button(ShopRidgeNode* node) {
  selected_node_ = node;
  open_sell_popup(node, shop_host().cursor_position(), parent_);
}

void RidgesShopItem::on_buy_ridge_button() {
  open_buy_ridge_popup(offered_node_, shop_host().cursor_position(), parent_);
}

// ---- transactions

void RidgesShopItem::buy() {
  // The ridge and price fixed at opening win; the offered node serves only when no pop-up ridge is
  // held.
  std::shared_ptr<Ridge> ridge = popup_ridge_;
  int price = popup_price_;
  if (!ridge && offered_node_) {
    ridge = offered_node_->ridge;
    price = offered_node_->price;
  }
  Farm* farm = farm_();
  // Checked again at the moment of purchase, since the ridge may have been installed or the money
  // spent while the pop-up was open.
  if (!ridge || !farm || ridge->is_installed() || game_->get_money() < price) return;
  popup_ridge_.reset();
  farm->install_ridge(ridge);
  game_->add_money(-price);
  on_deactivate();
  refresh();
  if (parent_) {
    show_button_(ButtonKind::buy_ridge, parent_);
    // There is now one more bed, so a hidden Plant button comes back; one already visible is left
    // where it stands.
    if (buy_veg_.holder && !buy_veg_.holder->is_visible()) show_button_(ButtonKind::buy_vegetation, parent_);
  }
  close_popup();
}

void RidgesShopItem::plant_vegetation(const std::shared_ptr<Vegetation>& plant, ShopRidgeNode* node) {
  if (!plant || !node || node->ridge->vegetation()) return;
  game_->set_mark("first_vegetation");
  game_->get_tutorial_manager().queue("shop_location_1", "start_day");
  lumora::play_sound("data/sounds/vegetation_buy", false, true);
  shop_host().close_popup();
  // The rest uses this copy of the ridge and not the node, which a refresh may replace.
  std::shared_ptr<Ridge> ridge = node->ridge;
  game_->add_item(plant);
  ridge->set_vegetation(plant);
  // The link runs both ways: the ridge shares the plant, while the plant gets only a raw pointer
  // back, so the two do not keep each other alive.
  plant->set_ridge(ridge.get());
  game_->add_money(-get_buy_price(*plant, game_->get_skills()));
  on_deactivate();
  refresh();
  if (!parent_) return;
  // Read before any button is shown below, because the last step would change the answer. A sell
  // button that was never built counts as hidden.
  const bool sell_hidden = !sell_veg_.holder || !sell_veg_.holder->is_visible();
  // The Plant button never stays on a bed that now grows something (whichever bed the sell
  // button stands at): it moves on to the next empty bed, or goes when there is none.
  const bool plant_on_planted = buy_veg_.target != nullptr && buy_veg_.target->vegetation();
  if (buy_veg_.holder && buy_veg_.holder->is_visible() && (sell_hidden || plant_on_planted))
    show_button_(ButtonKind::buy_vegetation, parent_);
  if (sell_hidden) show_button_(ButtonKind::sell_vegetation, parent_);
}

void RidgesShopItem::sell_vegetation(Vegetation* plant) {
  // Only the plant the pop-up was opened for, on its ridge, at the price shown then.
  std::shared_ptr<Ridge> ridge = popup_ridge_;
  // A pop-up ridge that was reset, emptied or given another plant ends the sale here, before any
  // money is added.
  if (!plant || !ridge || ridge->vegetation().get() != plant) return;
  const int price = popup_price_;
  // Cleared before the money is paid, so a second click finds no ridge and the plant is sold once.
  popup_ridge_.reset();
  lumora::play_sound("data/sounds/vegetation_sell", false, true);
  // This pop-up shrinks towards the pointer, unlike a cancelled one, which returns to the point
  // where it was opened.
  close_popup_from_(shop_host().cursor_position());
  game_->add_money(price);
  ridge->remove_vegetation();
  game_->purge_inventories();
  if (popup_) popup_->remove_from_parent();
  on_deactivate();
  refresh();
  // The emptied bed can be planted again, so a hidden Plant button returns, while the sell button
  // goes because its plant is gone.
  if (parent_ && buy_veg_.holder && !buy_veg_.holder->is_visible()) show_button_(ButtonKind::buy_vegetation, parent_);
  if (sell_veg_.holder) sell_veg_.holder->hide();
}

}  // namespace green_vale
}  // namespace zorel
