/*
 * Turns every ridge of the current farm into a shop entry's clickable node and keeps three
 * floating buttons bound to those nodes. refresh() computes the ridge price and rebuilds the
 * nodes, and create_controls() then builds the buttons, so it must come after a refresh() that
 * found ridges. Pointer movement goes through hit_test(), which selects a node and moves the
 * matching button to it, and on_activate() then sets the button visibility. A click goes through
 * on_select(), which chooses a pop-up by the state of the selected ridge. Nodes are replaced on
 * each rebuild, while buttons remember the Ridge itself, and that is how they find their new node.
 */
#include "game/shop/RidgesShopItem.h"

#include <cmath>

#include "core/lumora/gui/TextSpot.h"
#include "core/lumora/gui/text/StringButton.h"
#include "core/lumora/gui/text/TextSpotProp.h"
#include "core/lumora/properties/LumoraPropertyHolder.h"
#include "core/lumora/skins/Skin.h"
#include "core/lumora/skins/SkinSetup.h"
#include "core/lumora/xml/Document.h"
#include "core/lumora/xml/Node.h"
#include "engine/gfx/Graphics.h"
#include "engine/gfx/Image.h"
#include "game/app/GameResourceManager.h"
#include "game/state/DifficultParams.h"
#include "game/farm/Farm.h"
#include "game/farm/Obstacle.h"
#include "game/farm/Ridge.h"
#include "game/farm/Vegetation.h"
#include "game/items/ItemPrices.h"
#include "game/session/GameRoot.h"
#include "game/shop/BuyVegetationControl.h"
#include "game/shop/ShopButtonCtrl.h"
#include "game/shop/ShopControl.h"
#include "game/shop/ShopHost.h"
#include "game/shop/ShopText.h"

namespace zorel {
namespace green_vale {

namespace {

// A node is under the pointer closer than this to its centre.
const int hit_radius = 15;
// A ridge for sale stands translucent until it is hovered: this alpha of 255.
const int ridge_for_sale_alpha = 153;
// A ridge's buttons stand this far below its centre.
const int ridge_button_drop = 20;
// Where the buttons of a ridge kept for one plant wait, off the screen.
const math::Point2I parked_ridge_button(-100, -100);

// The picture's top left corner is the obstacle's position plus the image offset, and half the
// picture size is added to that. With x 200, offset -10 and width 61 the centre is 200 - 10 + 30 =
// 220, the half pixel being dropped.
math::Point2I node_center(const Ridge& ridge) {
  const Obstacle* obstacle = ridge.obstacle().get();
  if (!obstacle || !obstacle->image()) return math::Point2I(0, 0);
  Nimb::Image* image = obstacle->image();
  return math::Point2I(obstacle->position().x() + obstacle->image_offset().x() + image->GetWidth() / 2,
                       obstacle->position().y() + obstacle->image_offset().y() + image->GetHeight() / 2);
}

// A location without a node, or a node without a price attribute, gives 0, which refresh() turns
// into a ridge price of 0.
int ridge_base_price(const std::string& location) {
  lumora::xml::NodePtr node = items_config().find_node("items/ridges/" + location);
  const lumora::xml::Attribute* price = node ? node->attribute("price") : nullptr;
  return price ? price->as_int() : 0;
}

}  // namespace

// Starting last_money_ at the present money keeps the first update() from resetting button
// backgrounds when nothing has changed.
RidgesShopItem::RidgesShopItem(Game* game) : game_(game), last_money_(game->get_money()) {}

RidgesShopItem::~RidgesShopItem() {
  // Pop-ups and buttons go first: their actions name this entry.
  popup_.reset();
  vegetation_balloon_.reset();
  vegetation_control_.reset();
}

// Only the game is carried over. The copy has no nodes, buttons or prices until its own refresh()
// and create_controls() run.
std::shared_ptr<ShopItem> RidgesShopItem::clone() const { return std::make_shared<RidgesShopItem>(game_); }

// The wrapper holds a weak reference to alive_, so it does not prolong the entry's life and turns
// into a no-op once the entry is destroyed. It guards the entry only: a node pointer captured
// inside f has to be kept current by binding the button again.
std::function<void()> RidgesShopItem::guarded_(std::function<void()> f) const {
  std::weak_ptr<bool> alive = alive_;
  return [alive, f] {
    if (!alive.expired()) f();
  };
}

Farm* RidgesShopItem::farm_() const { return game_->get_current_farm().get(); }

std::string RidgesShopItem::buttons_path() const { return click_obj_buttons_path(*game_, "ridges") + "/"; }

std::wstring RidgesShopItem::price_label_text_(int price) const {
  return shop_price_text("root/shop_screen_farm/price/@text", shop_price_digits(price));
}

int RidgesShopItem::shown_sell_price(const Vegetation& plant) const {
  return get_sell_price(plant, game_->get_skills());
}

// Both raw node pointers are dropped first because build_nodes_() releases the nodes they point
// into. offered_node_ may be set again there, but the selection stays empty until the next
// hit_test().
void RidgesShopItem::refresh() {
  selected_node_ = nullptr;
  offered_node_ = nullptr;
  Farm* farm = farm_();
  lumora::Skin* skin = lumora::skin();
  item_name_ = skin ? skin->text("root/item_names/@ridge") : std::wstring();
  description_ = skin ? skin->text("root/shop_screen_farm/desc/@ridge") : std::wstring();
  const DifficultParams* params = DifficultParams::current();
  const double k = params ? params->get_buy_price_k() : 1.0;
  const int base = farm ? ridge_base_price(farm->location()) : 0;
  // Adding 0.5 before the cast rounds a positive price to the nearest integer. With k 1.5, a
  // factor of 0.75 and a base of 100, the sum is 112.5 + 0.5 and the price is 113.
  ridge_price_ = static_cast<int>(k * (static_cast<double>(game_->get_skills().get_factor("buy_goods")) * base) + 0.5);
  item_image_ = skin ? skin->find_image("root/obstacles/ridge_00") : nullptr;
  build_nodes_();
}

// Installed ridges go into the list before those for sale. The order matters, since hit_test() and
// the first_..._node() searches take the first match.
void RidgesShopItem::build_nodes_() {
  nodes_.clear();
  Farm* farm = farm_();
  if (!farm) return;
  for (const std::shared_ptr<Ridge>& ridge : farm->installed_ridges()) {
    auto node = std::make_shared<ShopRidgeNode>();
    node->ridge = ridge;
    node->installed = true;
    node->price = ridge->vegetation() ? get_sell_price(*ridge->vegetation(), game_->get_skills()) : ridge_price_;
    node->center = node_center(*ridge);
    nodes_.push_back(node);
    // The node is a new object even when the ridge is the same, so a handler that captured the old
    // node must be replaced. The Ridge pointer is the identity that survives the rebuild.
    if (ridge.get() == buy_veg_.target) bind_button_(ButtonKind::buy_vegetation, node.get());
    if (ridge.get() == sell_veg_.target) bind_button_(ButtonKind::sell_vegetation, node.get());
  }
  // Without this mark the ridges for sale get no nodes at all, so they are neither drawn nor hit,
  // and first_offered_node() finds nothing.
  if (!game_->has_mark("shop_ridges")) return;
  const std::string& location = game_->get_current_location().name;
  if (!location.empty()) game_->get_tutorial_manager().queue("shop_" + location, "new_ridge");
  for (const std::shared_ptr<Ridge>& ridge : farm->not_installed_ridges()) {
    auto node = std::make_shared<ShopRidgeNode>();
    node->ridge = ridge;
    node->installed = false;
    node->price = ridge_price_;
    node->center = node_center(*ridge);
    nodes_.push_back(node);
    // Restoring offered_node_ is enough here, because the buy-ridge click handler captures no
    // node.
    if (ridge.get() == buy_ridge_.target) offered_node_ = node.get();
  }
}

// The result belongs to nodes_ and is good only until the next rebuild. A null result makes
// show_button_() unbind and hide its button, and the two searches below work the same way.
ShopRidgeNode* RidgesShopItem::first_empty_node() const {
  for (const auto& node : nodes_)
    if (node->installed && !node->ridge->vegetation()) return node.get();
  return nullptr;
}

ShopRidgeNode* RidgesShopItem::first_planted_node() const {
  for (const auto& node : nodes_)
    if (node->installed && node->ridge->vegetation()) return node.get();
  return nullptr;
}

ShopRidgeNode* RidgesShopItem::first_offered_node() const {
  for (const auto& node : nodes_)
    if (!node->installed) return node.get();
  return nullptr;
}

// Plants are drawn in a second pass over the nodes, so a ridge later in the list cannot cover the
// plant of an earlier one. The controllers come last, on top of both.
void RidgesShopItem::draw(Nimb::Graphics& g) {
  for (const auto& node : nodes_) {
    Obstacle* obstacle = node->ridge->obstacle().get();
    if (!obstacle) continue;
    if (node->installed || node->highlighted) {
      obstacle->draw(&g);
    } else if (Nimb::Image* picture = obstacle->image()) {
      // A ridge for sale stands translucent until it is hovered.
      g.PushState();
      // White leaves the picture's own colours alone and only the alpha takes effect, 153 of 255
      // or 60 percent. The surrounding PushState() and PopState() keep these settings from
      // reaching whatever is drawn next.
      g.SetColorizeImages(true);
      g.SetColor(Nimb::Color(255, 255, 255, ridge_for_sale_alpha));
      g.SetDrawMode(0);
      g.DrawImage(picture, obstacle->position().x() + obstacle->image_offset().x(),
                  obstacle->position().y() + obstacle->image_offset().y());
      g.PopState();
    }
  }
  for (const auto& node : nodes_)
    if (const std::shared_ptr<Vegetation>& plant = node->ridge->vegetation()) plant->draw(&g);
  draw_controllers(controllers_, g);
}

bool RidgesShopItem::hit_test(const math::Point2I& point) {
  ShopRidgeNode* hit = nullptr;
  for (const auto& node : nodes_) {
    const double dx = point.x() - node->center.x(), dy = point.y() - node->center.y();
    // Truncating does not widen the circle: offsets 10 and 11 give 14.87, cut to 14, a hit, while
    // 9 and 12 give exactly 15, a miss.
    if (static_cast<int>(std::sqrt(dx * dx + dy * dy)) < hit_radius) {
      hit = node.get();
      break;
    }
  }
  // A miss leaves the selection and the buttons as they were; on_deactivate() is what clears the
  // selection.
  if (!hit) return false;
  // This has to run before the new node is stored, since on_deactivate() removes the highlight
  // from selected_node_ and then sets it to null.
  if (hit != selected_node_) on_deactivate();
  selected_node_ = hit;
  if (hit->installed && !hit->ridge->vegetation()) {
    // The holder is null until create_controls() has made it. bind_button_() is called regardless,
    // because it records the target ridge even without a button.
    if (buy_veg_.holder) place_button_at_node_(*buy_veg_.holder, *hit, false);
    bind_button_(ButtonKind::buy_vegetation, hit);
  } else if (hit->installed) {
    if (sell_veg_.holder) place_button_at_node_(*sell_veg_.holder, *hit, false);
    bind_button_(ButtonKind::sell_vegetation, hit);
  } else {
    offered_node_ = hit;
    if (buy_ridge_.holder) place_button_at_node_(*buy_ridge_.holder, *hit, false);
    bind_button_(ButtonKind::buy_ridge, hit);
  }
  return true;
}

// On an installed ridge at most one of the two plant buttons shows, as one needs a plant and the
// other needs none. A ridge with a veg_name is kept for one plant and shows neither. For a ridge
// for sale only the highlight changes, which makes draw() paint it opaque.
void RidgesShopItem::on_activate() {
  if (!selected_node_) return;
  selected_node_->highlighted = true;
  if (!selected_node_->installed) return;
  const Ridge& ridge = *selected_node_->ridge;
  const bool reserved = !ridge.veg_name().empty();
  const bool planted = ridge.vegetation() != nullptr;
  if (sell_veg_.holder) sell_veg_.holder->set_visible(game_->has_mark("shop_vegetation") && !reserved && planted);
  if (buy_veg_.holder) buy_veg_.holder->set_visible(!reserved && !planted);
}

void RidgesShopItem::on_deactivate() {
  if (selected_node_) selected_node_->highlighted = false;
  selected_node_ = nullptr;
}

// An installed ridge that has a veg_name gives 1 whether planted or not: the buy test requires an
// empty name, and the next test returns 1 for a name that is set.
int RidgesShopItem::cursor_mode() const {
  if (!selected_node_) return 1;
  if (!selected_node_->installed) return 7;
  const Ridge& ridge = *selected_node_->ridge;
  Farm* farm = farm_();
  if (farm && !farm->buy_vegetation_set().empty() && ridge.veg_name().empty()) return 7;
  if (!game_->has_mark("shop_vegetation") || !ridge.veg_name().empty() || !ridge.vegetation()) return 1;
  return 8;
}

// The branches follow the same three ridge states as hit_test(). An empty ridge opens nothing when
// the farm has no plants to buy, and the call still returns true.
bool RidgesShopItem::on_select(ShopControl& shop) {
  if (!selected_node_) return true;
  ShopRidgeNode* node = selected_node_;
  const math::Point2I p = shop_host().cursor_position();
  lumora::Control* parent = &shop;
  if (!node->installed) {
    open_buy_ridge_popup(node, p, parent);
  } else if (node->ridge->vegetation()) {
    open_sell_popup(node, p, parent);
  } else if (farm_() && !farm_()->buy_vegetation_set().empty()) {
    open_vegetation_balloon(p);
  }
  // Only the highlight goes; selected_node_ stays set. A ridge for sale therefore turns
  // translucent again once it has been clicked.
  node->highlighted = false;
  return true;
}

// Each name in the buy set is priced through a temporary plant of that kind, with the player's
// skills applied. A missing farm or an empty set gives false.
bool RidgesShopItem::can_afford_any_vegetation() const {
  Farm* farm = farm_();
  if (!farm) return false;
  const int money = game_->get_money();
  for (const std::string& name : farm->buy_vegetation_set()) {
    Vegetation plant;
    plant.set_kind(name);
    if (money >= get_buy_price(plant, game_->get_skills())) return true;
  }
  return false;
}

// The result reports only what the vegetation control returned. Changes to the buttons or
// controllers are not part of it.
bool RidgesShopItem::update(float dt) {
  const bool changed = vegetation_control_ ? vegetation_control_->update(dt) : false;
  update_controllers(controllers_, dt);
  if (buy_veg_.holder && sell_veg_.holder && buy_ridge_.holder) {
    buy_veg_.holder->update(dt);
    sell_veg_.holder->update(dt);
    buy_ridge_.holder->update(dt);
  }
  const int money = game_->get_money();
  // The two buy backgrounds depend on whether the money suffices, so they are chosen again only
  // when the amount differs from the last one seen. The sell background does not depend on money.
  if (money != last_money_) {
    if (buy_veg_.holder && button_properties_) set_button_background_(ButtonKind::buy_vegetation);
    if (buy_ridge_.holder && button_properties_) set_button_background_(ButtonKind::buy_ridge);
    last_money_ = money;
  }
  return changed;
}

bool RidgesShopItem::buy_vegetation_target_position(math::Point2I& out) const {
  if (!buy_veg_.target) return false;
  out = buy_veg_.target->position();
  return true;
}

// ---- click-object buttons

RidgesShopItem::ClickButton& RidgesShopItem::button_(ButtonKind kind) {
  switch (kind) {
    case ButtonKind::buy_vegetation:
      return buy_veg_;
    case ButtonKind::sell_vegetation:
      return sell_veg_;
    case ButtonKind::buy_ridge:
    default:
      return buy_ridge_;
  }
}

// Needs both the holder of this kind and button_properties_ to exist, as neither is checked here.
// create_button_() makes both before calling, and update() tests them first.
void RidgesShopItem::set_button_background_(ButtonKind kind) {
  std::string name;
  if (kind == ButtonKind::buy_vegetation)
    name = can_afford_any_vegetation() ? "buy_veg_img" : "cant_buy_veg_img";
  else if (kind == ButtonKind::sell_vegetation)
    name = "sell_veg_img";
  else
    name = game_->get_money() >= ridge_price_ ? "buy_rig_img" : "cant_buy_rig_img";
  button_(kind).holder->set_background(
      ResourceManager::instance().get_image("shop", button_properties_->get_value(name, "")));
}

// The target and offered_node_ are recorded before the check for a button, so binding also works
// before create_controls(). A null node clears the target and removes the click handler.
void RidgesShopItem::bind_button_(ButtonKind kind, ShopRidgeNode* node) {
  ClickButton& button = button_(kind);
  button.target = node ? node->ridge.get() : nullptr;
  if (kind == ButtonKind::buy_ridge) offered_node_ = node;
  if (!button.button) return;
  if (!node) {
    button.button->set_on_click(nullptr);
    return;
  }
  switch (kind) {
    case ButtonKind::buy_vegetation:
      button.button->set_on_click(guarded_([this, node] { on_buy_vegetation_button(node); }));
      break;
    case ButtonKind::sell_vegetation:
      button.button->set_on_click(guarded_([this, node] { on_sell_button(node); }));
      // The label is priced anew at each binding instead of using node->price, which was computed
      // when the nodes were built.
      if (button.price && node->ridge->vegetation())
        button.price->spot()->set_text(price_label_text_(shown_sell_price(*node->ridge->vegetation())));
      break;
    case ButtonKind::buy_ridge:
      button.button->set_on_click(guarded_([this] { on_buy_ridge_button(); }));
      if (button.price) button.price->spot()->set_text(price_label_text_(ridge_price_));
      break;
  }
}

// Centres the holder under the node: centre (300, 200) and width 80 give (260, 220). A ridge with
// a veg_name sends it to the parked place instead. A new holder is set in place, while an existing
// one goes through move_to().
void RidgesShopItem::place_button_at_node_(ShopButtonCtrl& holder, const ShopRidgeNode& node, bool first_time) {
  math::Point2I at(node.center.x() - holder.dimensions().width() / 2, node.center.y() + ridge_button_drop);
  if (!node.ridge->veg_name().empty()) at = parked_ridge_button;
  if (first_time)
    holder.set_position(at);
  else
    holder.move_to(at);
}

void RidgesShopItem::create_button_(ButtonKind kind, lumora::Control* parent) {
  ClickButton& button = button_(kind);
  // Indexed by the enum's value, so these names must stay in the order of ButtonKind.
  static const char* const names[] = {"buy_veg", "sell_veg", "buy_ridge"};
  const std::string name = names[static_cast<int>(kind)];
  const std::string path = buttons_path();
  button.holder = std::make_shared<ShopButtonCtrl>();
  // The parent is given a raw pointer; ownership stays with the ClickButton.
  parent->add_child(button.holder.get());
  // One property holder serves all three buttons and is made with the first. Its path is
  // buttons_path() without the trailing slash. It must exist before set_button_background_() reads
  // from it.
  if (!button_properties_)
    button_properties_ = std::make_shared<lumora::LumoraPropertyHolder>(path.substr(0, path.size() - 1),
                                                                        lumora::Control::lang_manager_id);
  set_button_background_(kind);
  button.button = std::make_shared<lumora::StringButton>(button.holder.get(), path + name, "root/button_styles/shop");
  if (lumora::Skin* skin = lumora::skin()) button.button->set_text(skin->text("root/button/" + name + "/@label"));
  button.button->update_layout();
  button.holder->add_control(button.button);
  // The buy-vegetation button stands for the whole buy set, so there is no single price for it to
  // show.
  if (kind != ButtonKind::buy_vegetation) {
    button.price = std::make_shared<lumora::TextSpotProp>(button.holder.get(), path + name + "_price", "",
                                                          lumora::Control::lang_manager_id,
                                                          lumora::Control::lang_manager_id);
    button.price->spot()->set_rect_alignment_hor(1);
    // This shared pointer addresses the spot inside the label but shares ownership of the label
    // itself, so the spot cannot outlive the object that contains it.
    button.holder->add_spot(std::shared_ptr<lumora::BasicSpot>(button.price, button.price->spot()));
  }
  fit_to_background(*button.holder);
}

void RidgesShopItem::show_button_(ButtonKind kind, lumora::Control* parent) {
  ClickButton& button = button_(kind);
  // Taken before create_button_() fills the holder; asked afterwards it would always be false and
  // the new button would not be set directly in place.
  const bool first_time = !button.holder;
  if (first_time) create_button_(kind, parent);
  ShopRidgeNode* node = kind == ButtonKind::buy_vegetation    ? first_empty_node()
                        : kind == ButtonKind::sell_vegetation ? first_planted_node()
                                                              : first_offered_node();
  bind_button_(kind, node);
  if (node) place_button_at_node_(*button.holder, *node, first_time);
  bool visible = node != nullptr;
  Farm* farm = farm_();
  // Having a matching node is not enough: buying also needs plants in the farm's buy set, and
  // selling needs the shop_vegetation mark.
  if (kind == ButtonKind::buy_vegetation) visible = visible && farm && !farm->buy_vegetation_set().empty();
  if (kind == ButtonKind::sell_vegetation) visible = visible && game_->has_mark("shop_vegetation");
  button.holder->set_visible(visible);
}

// With no nodes nothing is created and the holders stay null, which is why other methods test them
// before use.
void RidgesShopItem::create_controls(lumora::Control& parent) {
  if (nodes_.empty()) return;
  parent_ = &parent;
  show_button_(ButtonKind::buy_vegetation, parent_);
  show_button_(ButtonKind::sell_vegetation, parent_);
  show_button_(ButtonKind::buy_ridge, parent_);
}

}  // namespace green_vale
}  // namespace zorel
