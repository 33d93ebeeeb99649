/*
 * Shows the products the player holds as a paged row of slots, one slot for each kind, and sells
 * them singly or by the kind. refresh_slots() reads the inventory group, sorts the kinds and hands
 * one page of lists to the slots. The paging calls only move first_, so a refresh_slots() must
 * follow before the new page shows. A sale pays for the product, calls the on_sold callback, marks
 * the product removed and purges the inventories, in that order. Slots keep a raw pointer to their
 * panel, which owns them.
 */
#include "game/shop/SellProductsControl.h"

#include <algorithm>
#include <string>
#include <utility>

#include "core/lumora/config/ConfigKeys.h"
#include "core/lumora/gui/PropertySpotHolder.h"
#include "core/lumora/gui/TextTooltip.h"
#include "core/lumora/gui/Tooltip.h"
#include "core/lumora/gui/text/StringButton.h"
#include "core/lumora/properties/PropertyControlHolder.h"
#include "core/lumora/properties/RectanglePropertyHolder.h"
#include "core/lumora/properties/ValueUpdaters.h"
#include "core/lumora/skins/Skin.h"
#include "core/lumora/skins/SkinSetup.h"
#include "core/lumora/sound/SoundCache.h"
#include "engine/gfx/Graphics.h"
#include "engine/gfx/Image.h"
#include "game/state/GameEvents.h"
#include "game/items/InventoryManager.h"
#include "game/items/ItemPrices.h"
#include "game/farm/Product.h"
#include "game/session/GameRoot.h"
#include "game/state/GameServices.h"
#include "game/shop/ShopText.h"
#include "game/shop/PanelText.h"
#include "core/TextConvert.h"

namespace zorel {
namespace green_vale {

namespace {

const std::string kPanelPath = "root/shop_screen_farm/sell_products";

}  // namespace

// Shrinks to the box while keeping proportions, first by width and then by height, and never
// enlarges. A picture of 80 by 200 in a box of 50 by 50 becomes 50 by 125, then 20 by 50, and is
// centred at (15, 0). One of 30 by 20 keeps its size and lands at (10, 15).
FittedRect fit_picture(int w, int h, int bw, int bh) {
  if (w > bw) {
    const float s = static_cast<float>(bw) / static_cast<float>(w);
    h = static_cast<int>(static_cast<float>(h) * s + 0.5f);
    w = bw;
  }
  if (h > bh) {
    const float s = static_cast<float>(bh) / static_cast<float>(h);
    w = static_cast<int>(static_cast<float>(w) * s + 0.5f);
    h = bh;
  }
  return FittedRect{(bw - w) / 2, (bh - h) / 2, w, h};
}

// The picture box of a slot: its screen place is the slot's place plus the box's.
class SellProductsControl::Slot::SlotPropertyHolder : public lumora::RectanglePropertyHolder {
 public:
  SlotPropertyHolder(Slot* slot, const std::string& path) : RectanglePropertyHolder(path, false), slot_(slot) {}
  math::Point2I screen_position() override { return slot_->absolute_position() + get_position(); }

 private:
  // Not owned: the slot owns this holder, so the pointer stays good for the holder's whole life.
  Slot* slot_;
};

// ---- the panel ----

SellProductsControl::SellProductsControl(Game* game, OnSold on_sold) : game_(game), on_sold_(std::move(on_sold)) {
  panel_holder_ = std::make_unique<lumora::PropertyControlHolder>(this, kPanelPath, false);
  // The count is applied once here, with 0 as the default, and the updater applies it again when
  // the property changes.
  set_slots_count(panel_holder_->get_int(
      "slots_count", 0, properties::make_property_value_updater<int>([this](int n) { set_slots_count(n); })));
  first_ = 0;
  refresh_slots();
}

SellProductsControl::~SellProductsControl() = default;

// Each slot leaves the parent before the list is cleared, because the parent was given raw
// pointers. The new slots start empty and hidden until refresh_slots() fills them, and a count of
// zero or less leaves none.
void SellProductsControl::set_slots_count(int n) {
  for (const auto& slot : slots_) slot->remove_from_parent();
  slots_.clear();
  for (int i = 0; i < n; ++i) {
    auto slot = std::make_shared<Slot>(i, this);
    add_child(slot.get());
    slots_.push_back(slot);
  }
  // The new slots' buttons must take over the panel's present enabled state.
  on_enabled_changed();
}

void SellProductsControl::on_enabled_changed() {
  lumora::Control::on_enabled_changed();
  for (const auto& slot : slots_) {
    slot->sell_button().set_enabled(is_enabled());
    slot->sell_all_button().set_enabled(is_enabled());
  }
}

// A default Product serves only to find the right inventory and the kind its group is filed under.
// Callers must handle a null group.
InventoryGroup* SellProductsControl::product_group_() const {
  Product probe;
  return game_->get_inventory_for(probe).find_group(probe.kind());
}

namespace {

// The group's kinds that hold products, in the group's name order. Removing from a missing
// name and re-keying leave empty lists in a group until its next sweep: they are no kind the
// player holds, and have no first product to sort by.
std::vector<SellProductsControl::ProductList> held_kinds(const InventoryGroup& group) {
  std::vector<SellProductsControl::ProductList> kinds;
  for (const auto& entry : group.items()) {
    SellProductsControl::ProductList list;
    for (const auto& item : entry.second) {
      // Items of the list that are not products are skipped, so a list holding nothing else counts
      // as empty below.
      if (auto product = std::dynamic_pointer_cast<Product>(item)) list.push_back(product);
    }
    if (!list.empty()) kinds.push_back(std::move(list));
  }
  return kinds;
}

}  // namespace

// Takes a second reference to each slot, held until the next on_draw(). A slot whose click handler
// led here therefore survives a set_slots_count() that happens before then.
void SellProductsControl::refresh_slots() {
  keep_alive_ = slots_;
  // Slots are emptied before the group is looked up, so none keeps old products when there is no
  // group or fewer kinds than before.
  for (const auto& slot : slots_) slot->clear();
  InventoryGroup* group = product_group_();
  if (!group) return;

  std::vector<ProductList> kinds = held_kinds(*group);
  // Each list has at least one product, as held_kinds() guarantees, so front() is valid. The
  // stable sort leaves kinds with equal sort indexes in the group's name order.
  std::stable_sort(kinds.begin(), kinds.end(), [](const ProductList& a, const ProductList& b) {
    return a.front()->sort_index() < b.front()->sort_index();
  });

  const int n = static_cast<int>(kinds.size());
  // When sales empty the current page this steps back one page. If page_size were 6, with first_
  // at 6 and 6 kinds left, 6 - 6 is below 1, so first_ becomes 0 and has_next_ is false.
  if (n - first_ < 1) first_ = std::max(first_ - page_size, 0);
  has_next_ = n - first_ - page_size > 0;
  has_prev_ = first_ > 0;

  size_t slot = 0;
  // Stops at the last kind or the last slot, whichever comes first. Paging moves by page_size and
  // not by the number of slots, so fewer slots than page_size would leave some kinds on no page.
  for (int i = first_; i < n && slot < slots_.size(); ++i, ++slot) slots_[slot]->set_items(kinds[static_cast<size_t>(i)]);
}

void SellProductsControl::next_page() {
  InventoryGroup* group = product_group_();
  if (!group) return;
  // Counts with the same filter as refresh_slots(), so empty lists in the group cannot open a page
  // with nothing on it.
  const int n = static_cast<int>(held_kinds(*group).size());
  if (n - first_ - page_size > 0) {
    first_ += page_size;
    has_prev_ = true;
  }
}

void SellProductsControl::prev_page() {
  if (!product_group_()) return;
  if (first_ > 0) first_ -= page_size;
  // Keeps first_ from going negative, as refresh_slots() uses it as the starting index.
  first_ = std::max(first_, 0);
  if (first_ == 0) has_prev_ = false;
}

// Lets go of the references refresh_slots() took; slots replaced since then are released here.
void SellProductsControl::on_draw(Nimb::Graphics*) { keep_alive_.clear(); }

// ---- a slot ----

SellProductsControl::Slot::Slot(int index, SellProductsControl* owner) : owner_(owner) {
  // Slot numbers in the properties start at 1, so index 0 reads slot_1. The picture, text and
  // button paths below carry no number, so all slots share them.
  slot_holder_ = std::make_shared<lumora::PropertyControlHolder>(
      this, kPanelPath + "/slots/slot_" + std::to_string(index + 1), false);

  image_holder_ = std::make_shared<SlotPropertyHolder>(this, kPanelPath + "/image");
  // The updater keeps the member current after a property change. on_draw() reads it each time,
  // while the tooltip area takes it over only in set_items().
  image_position_ = image_holder_->get_position(
      "position", math::Point2I(0, 0),
      properties::make_property_value_updater<const math::Point2I&>(
          [this](const math::Point2I& p) { image_position_ = p; }));
  image_dimensions_ = image_holder_->get_dimensions(
      "dimensions", math::Dimensions2I(50, 50),
      properties::make_property_value_updater<const math::Dimensions2I&>(
          [this](const math::Dimensions2I& d) { image_dimensions_ = d; }));

  count_holder_ = std::make_shared<lumora::PropertySpotHolder>(&count_line_, this, kPanelPath + "/count_text",
                                                               false, false);
  bind_font_and_color(*count_holder_, count_line_, Nimb::Color(0, 0, 0));
  price_holder_ = std::make_shared<lumora::PropertySpotHolder>(&price_line_, this, kPanelPath + "/price_text",
                                                               false, false);
  bind_font_and_color(*price_holder_, price_line_, Nimb::Color(0, 0, 0));

  sell_button_ = std::make_shared<lumora::StringButton>(this, kPanelPath + "/sell", "root/button_styles/menu_small");
  sell_button_->set_on_click([this] { sell_one(); });
  sell_button_->set_text(lumora::skin_text("root/button/shop/sell/@label"));
  sell_all_button_ =
      std::make_shared<lumora::StringButton>(this, kPanelPath + "/sell_all", "root/button_styles/menu_small");
  sell_all_button_->set_on_click([this] { sell_all(); });
  sell_all_button_->set_text(lumora::skin_text("root/button/shop/sell_all/@label"));

  // The picture is painted straight onto the slot and is no control, so this separate area is what
  // carries its tooltip.
  tooltip_area_ = std::make_shared<lumora::Control>();
  add_child(tooltip_area_.get());
  tooltip_area_->hide();
  sell_button_->hide();
  sell_all_button_->hide();
}

SellProductsControl::Slot::~Slot() = default;

// The price and count texts may stay as they were, because on_draw() paints nothing while items_
// is empty.
void SellProductsControl::Slot::clear() {
  items_.clear();
  sell_button_->hide();
  sell_all_button_->hide();
  tooltip_area_->set_tooltip(nullptr);
}

void SellProductsControl::Slot::set_items(const ProductList& items) {
  // The slot's own list may be passed in to refresh the display, and then there is nothing to
  // copy.
  if (&items != &items_) items_ = items;
  if (!items_.empty()) {
    const Product& front = *items_.front();
    // The first product's price stands for the whole kind on the label. Sales do not use the
    // label: pay_for() prices each product itself.
    const int price = get_sell_price(front, owner_->game()->get_skills());
    price_line_.set_text(shop_price_text("root/shop_screen_farm/sell_prod/@price", shop_price_digits(price)));
    std::shared_ptr<lumora::Tooltip> tag =
        lumora::make_text_tooltip("root/tooltip", L"root/item_names/@" + to_wstring(front.name()) + L"_desc");
    // Above the product's picture, not at the pointer, where the tag hid the product it names.
    tag->set_anchor(tooltip_area_.get());
    tooltip_area_->set_tooltip(tag);
  }
  update_count_text();
  tooltip_area_->set_position(image_position_);
  tooltip_area_->set_dimensions(image_dimensions_);
  const bool shown = !items_.empty();
  tooltip_area_->set_visible(shown);
  sell_button_->set_visible(shown);
  sell_all_button_->set_visible(shown);
}

void SellProductsControl::Slot::update_count_text() { count_line_.set_text(std::to_wstring(items_.size())); }

void SellProductsControl::Slot::on_draw(Nimb::Graphics* g) {
  if (items_.empty()) return;
  const std::string name = items_.front()->name();
  if (Nimb::Image* picture = Product::image(name)) {
    const FittedRect r = fit_picture(picture->GetWidth(), picture->GetHeight(), image_dimensions_.width(),
                                     image_dimensions_.height());
    g->DrawImageStretched(picture, image_position_.x() + r.x, image_position_.y() + r.y, r.w, r.h);
  }
  // With this setting on, the count line is rewritten at every draw as the slot's count, a slash
  // and the inventory's count for a freshly created item of that name, such as 3/5.
  if (lumora::config_keys::debug_quests.get()) {
    Game& game = *owner_->game();
    GameServices& services = GameServices::get();
    if (services.has_item(game, name)) {
      auto probe = services.create_item(game, name);
      if (probe) {
        count_line_.set_text(std::to_wstring(items_.size()) + L"/" +
                             std::to_wstring(game.get_inventory_for(*probe).count(*probe)));
      }
    }
  }
  count_line_.draw(g);
  price_line_.draw(g);
}

namespace {

// Pays one unit: the money, then one money-earned event for that amount.
void pay_for(Game& game, const Product& product) {
  const int amount = get_sell_price(product, game.get_skills());
  game.add_money(amount);
  game.get_event_listeners().fire_money_earned(amount);
}

}  // namespace

void SellProductsControl::Slot::sell_one() {
  if (items_.empty()) return;
  lumora::play_sound("data/sounds/sell_one", false, true);
  Game& game = *owner_->game();
  // This copy of the pointer keeps the product alive through the callback and the purge, even if
  // items_ is replaced meanwhile.
  std::shared_ptr<Product> product = items_.front();
  pay_for(game, *product);
  if (owner_->on_sold()) owner_->on_sold()(product);
  product->mark_removed();
  game.purge_inventories();
  if (!items_.empty()) {
    update_count_text();
  } else {
    owner_->refresh_slots();
  }
  mark_dirty();
}

// Each product is paid for separately: three products at 20 credit 20 three times and fire three
// money-earned events, not one of 60.
void SellProductsControl::Slot::sell_all() {
  if (items_.empty()) return;
  lumora::play_sound("data/sounds/sell_all", false, true);
  Game& game = *owner_->game();
  // A copy: the listeners the purge notifies may hand this slot a new list.
  const ProductList sold = items_;
  for (const auto& product : sold) {
    pay_for(game, *product);
    if (owner_->on_sold()) owner_->on_sold()(product);
    product->mark_removed();
  }
  // Emptied before the purge, so the slot no longer refers to sold products when listeners run.
  // The refresh at the end then lets the remaining kinds move up into the free place.
  clear();
  game.purge_inventories();
  mark_dirty();
  owner_->refresh_slots();
}

}  // namespace green_vale
}  // namespace zorel
