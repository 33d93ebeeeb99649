/*
 * Shows and sells one well with its pail. refresh() turns the farm's well level into names, and
 * from these loads the item, its price, the images and the positions, ending with the combined
 * picture for the pop-up. Activation and deactivation retarget two tweens, one for opacity and one
 * for the pail's fill, which update() advances and draw() uses. After a purchase the entry either
 * becomes owned or, if another well can be bought at once, waits for the next update() to refresh
 * itself and its controls.
 */
#include "game/shop/WellShopItem.h"

#include <algorithm>

#include "core/lumora/skins/Skin.h"
#include "core/lumora/skins/SkinSetup.h"
#include "core/lumora/sound/SoundCache.h"
#include "core/lumora/xml/Document.h"
#include "engine/base/StringUtil.h"
#include "engine/gfx/Graphics.h"
#include "engine/gfx/MemoryImage.h"
#include "game/app/GameResourceManager.h"
#include "game/app/ImageHelpers.h"
#include "game/farm/ChangeCapacityObject.h"
#include "game/farm/Farm.h"
#include "game/farm/Obstacle.h"
#include "game/items/InventoryManager.h"
#include "game/items/ItemPrices.h"
#include "game/progress/TutorialManager.h"
#include "game/session/GameRoot.h"
#include "game/shop/WellNames.h"

namespace zorel {
namespace green_vale {

namespace {

// The field's size, the limit of a faded drawing without a destination picture.
constexpr int kWellFieldWidth = 800;
constexpr int kWellFieldHeight = 600;

// The value of an attribute of "farm/well_object" in the location's document; empty when the
// node or the attribute is missing.
bool well_object_attribute(const std::string& location, const std::string& name, std::string& value) {
  lumora::xml::NodePtr node = location_config(location).find_node("farm/well_object");
  if (!node) return false;
  const lumora::xml::Attribute* found = node->attribute(name);
  if (!found) return false;
  value = Nimb::WStringToString(found->value());
  return true;
}

// The attribute of the wanted level, else the previous level's; fell_back tells which.
std::string level_name(const std::string& location, int level, bool next,
                       std::string (*name_of)(int, bool), bool& fell_back) {
  // With 2 wells installed and next set, "well_3" is tried first and then "well_2". If both are
  // missing the result is empty. fell_back is only ever set here, never cleared, so one flag can
  // gather the outcome of the well and the pail lookups.
  std::string value;
  if (well_object_attribute(location, name_of(level, next), value)) return value;
  fell_back = true;
  well_object_attribute(location, name_of(level - 1, next), value);
  return value;
}


}  // namespace

WellShopItem::WellShopItem(Game* game) : PriceShopItem(game, "well") {}

// Defined here because the header only forward-declares the types that its unique pointers delete.
WellShopItem::~WellShopItem() = default;

std::shared_ptr<ShopItem> WellShopItem::clone() const { return std::make_shared<WellShopItem>(game()); }

Nimb::Image* WellShopItem::image() const { return item_image_.get(); }

bool WellShopItem::can_buy_next() const {
  std::shared_ptr<Farm> farm = game()->get_current_farm();
  return farm && game()->has_mark(next_well_mark(farm->well_level())) && farm->can_buy_well();
}

void WellShopItem::refresh() {
  std::shared_ptr<Farm> farm = game()->get_current_farm();
  if (!farm) return;
  const bool next = can_buy_next();
  const int level = farm->well_level();
  fell_back_ = false;
  well_name_ = level_name(farm->location(), level, next, &well_attribute_name, fell_back_);
  pail_name_ = level_name(farm->location(), level, next, &pail_attribute_name, fell_back_);
  // Everything drawn or hit-tested is cleared before the early return below, so an unconfigured
  // well leaves no old picture behind. The masks are copies of the previous images and are made
  // again on demand by hit_test().
  owned_ = false;
  pail_.reset();
  well_image_ = nullptr;
  item_image_.reset();
  well_mask_.reset();
  pail_mask_.reset();
  if (well_name_.empty()) {
    // No well is configured here: nothing to show or sell.
    fell_back_ = true;
    return;
  }
  description_ = lumora::skin_text("root/shop_screen_farm/desc/@" + well_name_);
  item_name_ = lumora::skin_text("root/item_names/@" + well_name_);
  // Loaded before the price and the inventory count, which are both looked up by this item.
  well_item_.load(well_name_);
  well_price_ = get_buy_price(well_item_, game()->get_skills());
  owned_ = game()->get_inventory_for(well_item_).count(well_item_) > 0;

  lumora::Skin* skin = lumora::skin();
  well_image_ = skin ? skin->find_image("root/obstacles/" + well_name_) : nullptr;
  // Without such an obstacle the previous position stays in place.
  if (std::shared_ptr<Obstacle> obstacle = farm->named_obstacle(well_name_)) {
    well_position_ = math::Point2I(obstacle->position().x() + obstacle->image_offset().x(),
                                   obstacle->position().y() + obstacle->image_offset().y());
  }
  if (!owned_) fade_ = FloatTween(0.5f);
  if (skin && !pail_name_.empty()) {
    Nimb::Image* pail = skin->find_image("root/" + pail_name_ + "/pail");
    Nimb::Image* water = skin->find_image("root/" + pail_name_ + "/water");
    Nimb::Image* mask = skin->find_image("root/" + pail_name_ + "/mask");
    // The pail needs all three pictures; if one is missing, the entry goes on without a pail.
    if (pail && water && mask) pail_ = std::make_unique<ChangeCapacityObject>(pail, water, mask, well_item_.pail_height());
    pail_position_ = skin->position("root/game_screen/well_ctrl/" + pail_name_);
  }
  // Comes last because it draws with the images and positions set above.
  make_picture();
}

// Reuses draw() by changing the entry's own state for a moment: the well moves to the origin, the
// pail keeps its offset from it, and opacity and fill go to 1. All four values are put back
// afterwards, so a new early return in between would leave the entry misplaced.
void WellShopItem::make_picture() {
  item_image_ = std::make_unique<Nimb::MemoryImage>();
  const int well_w = well_image_ ? well_image_->GetWidth() : 0;
  const int well_h = well_image_ ? well_image_->GetHeight() : 0;
  const int pail_w = pail_ ? pail_->get_width() : 0;
  const int pail_h = pail_ ? pail_->get_height() : 0;
  // Wide enough for both: a well 100 wide at x 300 and a pail 40 wide at x 380 need max(100, 380 +
  // 40 - 300) = 120.
  const int width = std::max(well_w, pail_position_.x() + pail_w - well_position_.x());
  const int height = std::max(well_h, pail_position_.y() + pail_h - well_position_.y());
  // At least one pixel each way, even when neither the well nor the pail has a picture.
  item_image_->Create(std::max(1, width), std::max(1, height));
  item_image_->Clear();
  const math::Point2I well_at = well_position_;
  const math::Point2I pail_at = pail_position_;
  const float fade = fade_.get_value();
  const float fill = pail_ ? pail_->get_progress() : 0.0f;
  well_position_ = math::Point2I(0, 0);
  pail_position_ = math::Point2I(pail_at.x() - well_at.x(), pail_at.y() - well_at.y());
  fade_.set_value(1.0f);
  if (pail_) pail_->set_progress(1.0f);
  {
    Nimb::Graphics g(item_image_.get());
    draw(g);
  }
  well_position_ = well_at;
  pail_position_ = pail_at;
  fade_.set_value(fade);
  if (pail_) pail_->set_progress(fill);
}

bool WellShopItem::update(float dt) {
  PriceShopItem::update(dt);
  if (pail_) pail_->set_progress(pail_fill_.get_value());
  bool changed = pail_fill_.update(dt);
  // The tween's update stands on the left of the "or" so that it advances even when the pail has
  // already changed.
  if (!owned_) changed = fade_.update(dt) || changed;
  if (refresh_pending_) {
    refresh_pending_ = false;
    refresh();
    // Follows refresh(), since the label and the disabled state depend on the new level and names.
    if (shop_control_) create_controls(*shop_control_);
  }
  return changed;
}

void WellShopItem::create_controls(lumora::Control& shop_control) {
  shop_control_ = &shop_control;
  // A held well gets no buy button, but the shop control is remembered above either way.
  if (owned_) return;
  PriceShopItem::create_controls(shop_control);
  std::shared_ptr<Farm> farm = game()->get_current_farm();
  // The label counts from one: no wells installed gives "well_1".
  set_buy_label("well_" + std::to_string((farm ? farm->well_level() : 0) + 1));
  if (fell_back_) disable_buy_button();
}

// Asking has a side effect: each time the entry is visible, its tutorial is queued for a named
// location.
bool WellShopItem::is_visible(Game& game) {
  if (!owned_ && !can_buy_next()) return false;
  const std::string& location = game.get_current_location().name;
  if (!location.empty()) game.get_tutorial_manager().queue("shop_" + location, "well");
  return true;
}

void WellShopItem::draw_pail_(Nimb::Graphics& g, float alpha) {
  if (!pail_) return;
  if (alpha >= 1.0f) {
    pail_->set_position(pail_position_);
    pail_->draw(g);
    // Back to the origin, because the faded branch below draws the pail into a picture of its own
    // size.
    pail_->set_position(math::Point2I(0, 0));
    return;
  }
  // The pail is first drawn whole into its own picture and then faded once, so that its layers do
  // not show through each other.
  Nimb::MemoryImage picture;
  picture.Create(std::max(1, pail_->get_width()), std::max(1, pail_->get_height()));
  picture.Clear();
  {
    Nimb::Graphics into(&picture);
    pail_->draw(into);
  }
  const int right = g.mDestImage ? g.mDestImage->GetWidth() : kWellFieldWidth;
  const int bottom = g.mDestImage ? g.mDestImage->GetHeight() : kWellFieldHeight;
  draw_image_faded(&g, &picture, pail_position_.x(), pail_position_.y(), alpha, right, bottom);
}

void WellShopItem::draw(Nimb::Graphics& g) {
  const float v = fade_.get_value();
  // The opaque path is taken only at exactly 1, the value make_picture() sets before it draws.
  if (v == 1.0f) {
    if (well_image_) g.DrawImage(well_image_, well_position_.x(), well_position_.y());
    draw_pail_(g, 1.0f);
    return;
  }
  const int right = g.mDestImage ? g.mDestImage->GetWidth() : kWellFieldWidth;
  const int bottom = g.mDestImage ? g.mDestImage->GetHeight() : kWellFieldHeight;
  if (well_image_) draw_image_faded(&g, well_image_, well_position_.x(), well_position_.y(), v, right, bottom);
  draw_pail_(g, v);
}

bool WellShopItem::hit_test(const math::Point2I& point) {
  if (well_image_) {
    if (!well_mask_) well_mask_ = copy_image(well_image_);
    // A point left of or above the picture wraps round in the cast: -1 becomes 4294967295, which
    // lies far beyond the right or bottom edge.
    if (!is_pixel_transparent(well_mask_.get(), static_cast<uint32_t>(point.x() - well_position_.x()),
                              static_cast<uint32_t>(point.y() - well_position_.y())))
      return true;
  }
  if (!pail_) return false;
  // Tests the pail's background alone, so the water level does not alter what can be clicked.
  if (!pail_mask_) pail_mask_ = copy_image(pail_->get_background());
  return !is_pixel_transparent(pail_mask_.get(), static_cast<uint32_t>(point.x() - pail_position_.x()),
                               static_cast<uint32_t>(point.y() - pail_position_.y()));
}

void WellShopItem::on_activate() {
  // A held well keeps its opacity; only its pail responds to the pointer.
  if (!owned_) fade_.retarget(1.0f, 0.2f);
  pail_fill_.retarget(1.0f, 0.1f);
}

void WellShopItem::on_deactivate() {
  if (!owned_) fade_.retarget(0.5f, 1.0f);
  pail_fill_.retarget(0.0f, 0.5f);
}

void WellShopItem::buy() {
  // Money equal to the price is enough.
  if (owned_ || well_name_.empty() || game()->get_money() < price()) return;
  lumora::play_sound("data/sounds/well_buy", false, true);
  game()->add_money(-price());
  // The inventory receives a copy, and the entry keeps its own item for the price and later
  // counts.
  game()->add_item(well_item_.clone());
  // If a further well is already allowed, the entry stays on sale and refreshes on the next
  // update; otherwise it is marked as held and its button is disabled right here.
  owned_ = !can_buy_next();
  fade_ = FloatTween(1.0f);
  refresh_pending_ = !owned_;
  if (owned_) disable_buy_button();
}

}  // namespace green_vale
}  // namespace zorel
